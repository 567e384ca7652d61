// Scene "main": the campaign map with the player record, the cats, the VIP
// panel and the prize box; the second map's page lies 20 units to the right.
#include <string>
#include <tuple>

#include "maps/map.h"
#include "maps/save_notice.h"
#include "progress/cats.h"
#include "progress/param.h"
#include "progress/prizes.h"
#include "progress/upgrade_guide.h"
#include "progress/vip_panel.h"
#include "scenes/build.h"
#include "scenes/game.h"
#include "scenes/guide_ui.h"
#include "scenes/scenes.h"
#include "scenes/widgets.h"

namespace game {

using namespace build;

namespace {

// The 50 points of the path in map_bg.svg (580 x 3000), from button 1 at the
// bottom to button 50 at the top (art/map_path.txt).
constexpr int kPath[50][2] = {
    {359, 2925}, {460, 2877}, {452, 2793}, {350, 2746}, {245, 2707}, {142, 2662}, {116, 2578}, {215, 2526},
    {320, 2486}, {423, 2441}, {460, 2357}, {363, 2301}, {259, 2259}, {158, 2210}, {138, 2123}, {236, 2068},
    {339, 2023}, {435, 1967}, {412, 1879}, {312, 1828}, {210, 1781}, {130, 1708}, {206, 1632}, {307, 1584},
    {407, 1533}, {435, 1445}, {339, 1387}, {236, 1342}, {140, 1286}, {165, 1198}, {266, 1149}, {369, 1105},
    {462, 1045}, {409, 963},  {306, 919},  {201, 877},  {107, 818},  {162, 738},  {266, 695},  {371, 656},
    {470, 604},  {438, 520},  {335, 476},  {230, 438},  {128, 391},  {120, 307},  {221, 259},  {326, 220},
    {430, 177},  {473, 95}};

// The picture is drawn at 1.19 world units per 100 of its pixels, centred
// 1.76 below the layer's origin: with the layer heights the level buttons
// set, every current level then sits between the top and bottom bars.
constexpr float kMapScale = 1.19f;
constexpr float kMapY = -1.76f;
constexpr float kLayerStartY = 15.0f;  // the first levels in view

eng::Vec3 onMap(float px, float py) {
  return {(px - 290.0f) * 0.01f * kMapScale, kMapY + (1500.0f - py) * 0.01f * kMapScale, 0};
}

// Places a new object at a position relative to its parent.
eng::Object* at(eng::Object* o, eng::Vec3 local) {
  o->setLocalPosition(local);
  return o;
}

eng::Object* darkLabel(std::string_view name, std::string_view text, eng::Vec3 pos, float size, eng::Align align,
                       eng::Color color = kDark) {
  eng::Object* o = label(name, text, pos, size, color, align, 12);
  eng::TextStyle st = o->textStyle();
  st.outline = false;
  o->setTextStyle(st);
  return o;
}

void buildLayer(eng::Object* layer, lockedNote* note) {
  auto& e = eng::E();
  // The picture, with sky above the peaks and meadow below the first level,
  // so that the layer shows no edge anywhere within its scroll bounds.
  eng::Object* pic = at(e.create("mapPicture", layer), {0, kMapY, 10});
  pic->setLocalScale({kMapScale, kMapScale, 1});
  eng::Object* bg = at(e.create("mapBg", pic), {0, 0, 0});
  for (int i = 0; i < 10; ++i)
    at(sprite("mapBg" + std::to_string(i), "map_bg_" + std::to_string(i), {}, 1.0f, -50, bg),
       {0, 15.0f - 1.5f - 3.0f * static_cast<float>(i), 0});
  at(sprite("mapTop", "map_top", {}, 1.0f, -51, pic), {0, 15.0f + 4.0f - 0.02f, 0});
  // The highest peak reaches the picture's top edge: a bank of mist over the
  // seam lets it rise into cloud instead of ending flat.
  at(sprite("mapSeamMist", "map_seam_mist", {}, 1.0f, -48, pic), {0, 15.0f, -0.02f});
  // The meadow overlaps the picture's bottom edge by 0.6 and fades in there.
  at(sprite("mapBottom", "map_bottom", {}, 1.0f, -49, pic), {0, -15.0f + 0.6f - 2.3f, -0.01f});

  for (int k = 1; k <= 50; ++k) {
    std::string n = std::to_string(k);
    eng::Object* b = at(sprite("knopkaLevel" + n, "lvl_normal", {}, 1.0f, 5, layer), onMap(kPath[k - 1][0], kPath[k - 1][1]));
    b->setCollider(0.8f, 0.8f);
    auto* kl = b->add<knopkaLevel>();
    kl->lvl = k;
    kl->rknop = spr("lvl_normal");
    kl->gknop = spr("lvl_won");
    kl->bknop = spr("lvl_pressed");
    kl->yknop = spr("lvl_current");
    kl->hitSound = clip("click");
    kl->tknoplvl = at(label("tknoplvl" + n, n, {}, 0.3f, kCream, eng::Align::Center, 7, b), {0, 0.03f, -0.05f});
    kl->lockIcon = at(sprite("lockIcon" + n, "lock", {}, 1.0f, 8, b), {0.27f, -0.24f, -0.06f});
    kl->note = note;
  }

  // A pinwheel in the meadow that spins when tapped.
  eng::Vec3 w = onMap(85, 2440);
  at(sprite("povorotStick", "pinwheel_stick", {}, 0.9f, 3, layer), {w.x, w.y - 0.34f, 0.02f});
  eng::Object* pw = at(sprite("povorot", "pinwheel", {}, 0.75f, 4, layer), {w.x, w.y, 0});
  pw->setCollider(0.8f, 0.8f);
  pw->add<povorot>()->hitSound = clip("spin");
}

eng::Object* buildTopBar(param* p) {
  at(sprite("topBar", "hud_bar_solid", {}, 1.0f, 20), {0, 4.66f, -1});

  eng::Object* badge = sprite("knopVipClose", "vip_badge", {-2.47f, 4.64f, -1.1f}, 0.72f, 22);
  badge->setCollider(0.8f, 0.8f);
  badge->add<pressLook>();
  p->tvip = label("tvip", "", {-2.18f, 4.4f, -1.2f}, 0.26f, kGold, eng::Align::Center, 24);

  sprite("fishIcon", "fish", {-1.85f, 4.51f, -1.1f}, 0.9f, 22);
  // Balances start after their icons, so four or five digits never cover them
  // nor reach the level.
  p->trib = label("trib", "", {-1.57f, 4.51f, -1.2f}, 0.29f, kCream, eng::Align::Left, 24);
  label("levelCaption", "LEVEL", {-0.2f, 4.8f, -1.2f}, 0.15f, kCream, eng::Align::Center, 24);
  p->tlevel = label("tlevel", "", {-0.2f, 4.5f, -1.2f}, 0.32f, kGold, eng::Align::Center, 24);
  sprite("gemIcon", "gem", {0.64f, 4.5f, -1.1f}, 0.9f, 22);
  p->tgem = label("tgem", "", {0.92f, 4.5f, -1.2f}, 0.29f, kCream, eng::Align::Left, 24);

  // The cats button, with its arrow when some upgrade is affordable.
  eng::Object* cats = sprite("catLevel", "cats_button", {2.45f, 4.62f, -1.1f}, 0.72f, 22);
  cats->setCollider(0.9f, 0.9f);
  cats->add<pressLook>();
  auto* cl = cats->add<catLevel>();
  cl->clip = clip("click");
  cl->strelkaUp = sprite("catLevelArrow", "arrow_up", {2.72f, 4.86f, -1.2f}, 0.8f, 24, cats);
  // Back on the map with an upgrade affordable and none bought yet, a hand
  // taps at the cats button.
  // The hand points up-right, so it leaves the gear below the button free.
  eng::Object* caption = sprite("catsHandNote", "locked_note", {0.55f, 3.72f, -1.3f}, 0.8f, 26);
  label("catsHandText", "Stronger cats hit harder", {0.55f, 3.74f, -1.35f}, 0.21f, kCream, eng::Align::Center, 27,
        caption);
  eng::Object* hand = sprite("catsHand", "hand_left", {2.1f, 4.2f, -1.4f}, 0.9f, 28);
  auto* ph = hand->add<upgrades::pointHand>();
  ph->target = cats;
  ph->caption = caption;
  ph->offset = {-0.33f, -0.4f, -0.3f};
  ph->wanted = [] { return upgrades::mapVisits > 1 && upgrades::handWanted(); };
  return badge;
}

void buildBottomBar(eng::Object* cam) {
  at(sprite("bottomBar", "hud_bar_solid", {}, 1.0f, 20), {0, -4.66f, -1})->setRotation(180);

  // The practice button shows only in builds that have the practice board.
  eng::Object* st = sprite("start", "play_button", {-2.45f, -4.56f, -1.1f}, 1.0f, 22);
  st->setCollider(0.6f, 0.6f);
  st->add<start>();
  st->add<pressLook>();
  label("startText", "PRACTICE", {-2.45f, -5.0f, -1.2f}, 0.13f, kCream, eng::Align::Center, 24, st);
  st->setActive(eng::E().hasScene("play"));

  // Cat portraits: each opens the cat screen for its cat; an arrow marks a
  // cat whose next level is affordable.
  buildCatBar({});
  // The goal cats of the level to play next.
  auto* marks = eng::E().create("goalCatMarks")->add<goalCatMarks>();
  for (int k = 0; k < 5; ++k) {
    const float x = -1.24f + 0.62f * static_cast<float>(k);
    eng::Object* m = sprite("goalCatMark" + std::to_string(k), "halo", {x, -4.6f, -1.05f}, 0.62f, 21);
    m->setColor({1.0f, 0.8f, 0.2f, 1.0f});
    label("goalCatMarkText", "GOAL", {x, -4.99f, -1.2f}, 0.14f, kGold, eng::Align::Center, 24, m);
    marks->mark[k] = m;
  }

  // The portal rides on the camera, so it stands in the same corner of both
  // maps and leads to the other one.
  eng::Object* po = eng::E().create("portal", cam);
  po->setLocalPosition({2.45f, -4.56f, 9});
  po->setCollider(0.8f, 0.8f);
  auto* pt = po->add<portal>();
  pt->cam = cam;
  pt->hitSound = clip("portal");
  pt->port = at(sprite("portalPicture", "portal", {}, 0.8f, 22, po), {0, 0, -0.1f});
  pt->tname = at(label("portalText", "MAP 2", {}, 0.14f, kCream, eng::Align::Center, 24, po), {0, -0.44f, -0.2f});
}

void buildPrizeBox(param* p) {
  // Halfway up the right side: close enough to both counters for its flight.
  eng::Object* box = sprite("prizz", "box", {2.05f, -0.6f, -1.5f}, 1.0f, 30);
  box->setCollider(0.8f, 0.8f);
  auto* pr = box->add<prizz>();
  pr->box = box;
  pr->nag = at(sprite("prizzIcon", "pusto", {}, 1.2f, 31, box), {0, 0.08f, -0.05f});
  pr->tprizz = at(label("tprizz", "", {}, 0.3f, kGold, eng::Align::Center, 32, box), {0, -0.42f, -0.06f});
  pr->sp_rib = spr("fish");
  pr->sp_gem = spr("gem");
  pr->sp_pusto = spr("pusto");
  pr->sp_box = spr("box");
  box->setActive(false);
  p->boxPrizz = box;
}

void buildVipPanel(eng::Object* opener) {
  // The dim backdrop is the panel object: it keeps presses off the map and
  // a tap on it, beside the card, closes the panel.
  eng::Object* panel = sprite("vip", "dim", {0, 0, -6}, 1.0f, 60);
  panel->setColor({1, 1, 1, 0.62f});
  panel->setCollider(6.2f, 10.8f);
  auto* v = panel->add<vip>();
  panel->add<eventNag>()->mmm = panel;

  eng::Object* card = sprite("vipCard", "card", {0, 0.15f, -6.1f}, 1.15f, 61, panel);
  card->setCollider(4.4f, 5.6f);
  label("vipTitle", "VIP CLUB", {0, 2.92f, -6.2f}, 0.4f, kCream, eng::Align::Center, 63, panel);
  eng::Object* close = sprite("knopVipClose", "close", {2.22f, 3.12f, -6.3f}, 0.85f, 64, panel);
  close->setCollider(0.6f, 0.6f);
  close->add<pressLook>();
  auto* kc = close->add<knopVipClose>();
  kc->ok = 0;
  kc->fonVip = panel;
  kc->clip = clip("click");

  sprite("vipPanelBadge", "vip_badge", {-1.55f, 1.62f, -6.2f}, 1.15f, 63, panel);
  v->tvipLvl = label("tvipLvl", "", {0.45f, 1.92f, -6.2f}, 0.5f, kGold, eng::Align::Center, 64, panel);
  eng::Object* bar = sprite("vipXpBar", "bar_bg", {0.45f, 1.36f, -6.2f}, 0.8f, 63, panel);
  v->xpFill = at(sprite("vipXpFill", "bar_fill", {}, 1.0f, 64, bar), {0, 0, -0.01f});
  v->xpFillWidth = 2.9f;
  v->tvipXp = label("tvipXp", "", {0.45f, 1.36f, -6.3f}, 0.2f, kCream, eng::Align::Center, 66, panel);

  struct Row {
    const char* icon;
    float iconScale;
    float iconTurn;
    const char* text;
    eng::Object** value;
    const char* name;
  } rows[] = {
      {"paw", 0.8f, 0, "Extra moves", &v->tDopHod, "tDopHod"},
      {"elem0", 0.8f, 0, "Dog damage", &v->tUvelAt, "tUvelAt"},
      {"chest", 0.5f, 0, "Loot bonus", &v->tUvelDob, "tUvelDob"},
      {"bomb0", 1.2f, 0, "Bombs sooner", &v->tBombPadBis, "tBombPadBis"},
      {"burst", 0.62f, 0, "Multiplier luck", &v->tUvelMnojBlok, "tUvelMnojBlok"},
      {"arrow_up", 0.9f, 180, "Upgrade discount", &v->tUmenKolRes, "tUmenKolRes"},
  };
  float y = 0.76f;
  for (auto& r : rows) {
    eng::Object* plate = sprite(std::string("vipRow_") + r.name, "row_plate", {0, y, -6.2f}, 1.0f, 62, panel);
    plate->setLocalScale({1.06f, 0.9f, 1});
    sprite(std::string("vipIcon_") + r.name, r.icon, {-1.78f, y, -6.25f}, r.iconScale, 63, panel)->setRotation(r.iconTurn);
    darkLabel(std::string("vipText_") + r.name, r.text, {-1.42f, y, -6.3f}, 0.22f, eng::Align::Left)->setParent(panel);
    *r.value = darkLabel(r.name, "", {1.95f, y, -6.3f}, 0.28f, eng::Align::Right, {0.52f, 0.22f, 0.68f, 1});
    (*r.value)->setParent(panel);
    y -= 0.56f;
  }
  // How points are earned and what the next level brings, set by the panel.
  v->thint = darkLabel("vipHint", "", {0, -2.6f, -6.3f}, 0.16f, eng::Align::Center);
  v->thint->setParent(panel);
  {
    eng::TextStyle st = v->thint->textStyle();
    st.boxWidth = 4.3f;
    v->thint->setTextStyle(st);
  }
  panel->setActive(false);

  auto* open = opener->add<knopVipClose>();
  open->ok = 1;
  open->fonVip = panel;
  open->clip = clip("click");
}

}  // namespace

void buildMainScene() {
  auto& e = eng::E();
  // A return to the map (not the run's start) may bring the upgrade hand; a
  // retry offered by the cat screen belongs to the defeat that led there.
  ++upgrades::mapVisits;
  upgrades::retryLevel = 0;
  // The record comes first: starts run in creation order, so its save (which
  // writes every missing key) runs before any button reads the store.
  eng::Object* rec = e.create("param");
  param* p = rec->add<param>();
  e.create("endParam")->add<endParam>();

  eng::Object* cam = camera({0, 0, -10}, 5.15f);
  p->cam = cam;

  // The note a locked level button shows, on the camera below the top bar.
  eng::Object* noteObj = sprite("lockedNote", "locked_note", {}, 1.0f, 40, cam);
  noteObj->setLocalPosition({0, 3.55f, 8});
  auto* note = noteObj->add<lockedNote>();
  note->text = at(label("lockedNoteText", "", {}, 0.24f, kCream, eng::Align::Center, 41, noteObj), {0, 0.04f, -0.05f});
  noteObj->setActive(false);
  e.pinToEdge(noteObj, eng::Engine::Edge::Top);

  // The background takes the drags that scroll the map layer.
  eng::Object* bg = e.create("fon");
  bg->setPosition({0, 0, 30});
  bg->setCollider(5.8f, 10.3f);
  auto* f = bg->add<fon>();

  // The map layer: the level buttons find it by this name to set its height.
  eng::Object* layer = e.create("7777");
  layer->setPosition({0, kLayerStartY, 0});
  f->zona = layer;
  buildLayer(layer, note);

  // Clouds drifting across the first map, behind the buttons.
  for (auto [x, y, s] : {std::tuple{-1.8f, 2.6f, 0.9f}, std::tuple{3.8f, -1.6f, 0.7f}}) {
    eng::Object* c = sprite("clouds", "cloud", {x, y, 0}, s, 2);
    c->setColor({1, 1, 1, 0.85f});
    c->add<clouds>();
  }

  eng::Object* vipOpener = buildTopBar(p);
  buildBottomBar(cam);
  buildPrizeBox(p);

  // The second map's page, 20 units to the right.
  buildMap2Page(p);

  buildVipPanel(vipOpener);
  // The notice sits just under the top bar, so it keeps to the top edge too.
  eng::Object* notice = buildSaveNotice(cam)->child("saveNotice");
  e.pinToEdge(notice, eng::Engine::Edge::Top);
  // The cats hand's line sits in the same place: it waits while a notice shows.
  if (eng::Object* hand = e.find("catsHand"))
    if (auto* ph = hand->get<upgrades::pointHand>()) ph->yieldTo = notice;

  // Title card shown for two seconds on the first visit in a run. Its
  // collider keeps taps off the buttons below while it is up.
  eng::Object* intro = sprite("fon3", "title", {0, 0, -5}, 1.0f, 100);
  intro->setCollider(5.8f, 10.3f);
  limitBleed(intro, false, true);  // its lettering would read backwards beside it
  eng::TextStyle st;
  st.size = 0.3f;
  st.color = kCream;
  st.boxWidth = 4.6f;
  eng::Object* teach = label("fon3Text", "", {0, -2.6f, -5.1f}, 0.3f, kCream, eng::Align::Center, 101, intro);
  teach->setTextStyle(st);
  teach->setText("Drag through 3 or more matching cats to attack the dogs!");
  label("fon3Tap", "Tap to play", {0, -4.05f, -5.1f}, 0.24f, kCream, eng::Align::Center, 101, intro);
  intro->add<guideui::hideOnPress>();
  intro->setActive(false);
  p->fon3 = intro;

  // Settings: the gear rides on the camera, below the cats button on both maps.
  eng::Object* settingsPanel = guideui::buildSettingsPanel();
  eng::Object* gear = guideui::buildGear("settingsGear", {2.5f, 3.8f, -1.1f}, 0.8f, 22, settingsPanel);
  gear->setParent(cam);
  e.pinToEdge(gear, eng::Engine::Edge::Top);
  guideui::buildBackKey({{"settings", "settingsClose"}, {"vip", "vip/knopVipClose"}, {"fon3", "fon3"}});
}

}  // namespace game
