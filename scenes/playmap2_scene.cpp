// Scene "playMap2": the second map's tap-to-pop board.
#include <string>

#include "map2/pm2.h"
#include "map2/pm2_click.h"
#include "map2/pm2_hint.h"
#include "map2/pm2_screens.h"
#include "progress/param.h"
#include "scenes/build.h"
#include "scenes/guide_ui.h"
#include "scenes/scenes.h"
#include "screens/results.h"

namespace game {

using namespace build;

namespace {

// Screen-filling layers: the pause panel below the result screens, both
// nearer the camera than every cell (z -1) so their colliders take the taps.
constexpr float kPanelZ = -5.0f;
constexpr float kResultZ = -6.0f;
constexpr eng::Vec3 kCentre{0.06f, -0.33f, 0};

eng::Object* makeTile() {
  auto& e = eng::E();
  eng::Object* o = e.create("Clon");
  o->setCollider(0.6f, 0.66f);
  eng::Object* pic = e.create("clon1000", o);
  pic->setSprite(spr("cat0"));
  pic->setLocalScale({1.8f, 1.8f, 1});
  pic->setOrder(1);
  eng::Object* mark = e.create("mark", o);
  mark->setSprite(spr("pm2_mark"));
  mark->setOrder(3);
  mark->setActive(false);
  auto* h = o->add<pm2_click>();
  h->mark = mark;
  h->pic = pic;
  h->markFlood = spr("pm2_mark");
  h->markBlast = spr("pm2_blast");
  h->tapClip = clip("up");
  return o;
}

eng::Object* makeDog() {
  auto& e = eng::E();
  eng::Object* o = e.create("Clon");
  o->setCollider(0.6f, 0.66f);
  eng::Object* pic = e.create("clon1000", o);
  pic->setSprite(spr("dog0"));
  pic->setLocalScale({0.45f, 0.45f, 1});
  pic->setOrder(2);
  o->add<pm2_click>();
  return o;
}

eng::Object* makeBomb() {
  auto& e = eng::E();
  eng::Object* o = e.create("Clon");
  o->setSprite(spr("bomb0"));
  o->setLocalScale({1.8f, 1.8f, 1});
  o->setOrder(1);
  o->setCollider(0.6f / 1.8f, 0.66f / 1.8f);
  eng::Object* mark = e.create("mark", o);
  mark->setSprite(spr("pm2_blast"));
  mark->setLocalScale({1 / 1.8f, 1 / 1.8f, 1});
  mark->setOrder(3);
  mark->setActive(false);
  auto* h = o->add<pm2_clickBomb>();
  h->mark = mark;
  h->tapClip = clip("up");
  return o;
}

eng::Object* makeBurst() {
  eng::Object* o = eng::E().create("pm2Burst");
  o->setSprite(spr("burst"));
  o->setOrder(20);
  o->add<pm2_burst>();
  return o;
}

eng::Object* button(const char* name, const char* text, eng::Vec3 pos, float scale, int order, eng::Object* parent,
                    const char* look = "button") {
  eng::Object* b = sprite(name, look, pos, scale, order, parent);
  b->setCollider(2.4f, 0.88f);
  label(std::string(name) + "Text", text, {pos.x, pos.y, pos.z - 0.05f}, 0.32f, kCream, eng::Align::Center, order + 1,
        b);
  return b;
}

// Copies the look of board objects (text and picture) into its card's own
// objects when the card shows: the defeat card's "still to do" row.
class copyLook : public eng::Behaviour {
 public:
  struct Pair {
    eng::Object *from, *to;
  };
  Pair pairs[8] = {};
  int count = 0;
  void start() override {
    for (int i = 0; i < count; ++i) {
      eng::Object* f = pairs[i].from;
      eng::Object* t = pairs[i].to;
      if (!f || !t) continue;
      if (t->sprite()) t->setSprite(f->sprite());
      else t->setText(f->text());
    }
  }
};

// The victory card's line of moves left, written when the card shows.
class movesLine : public eng::Behaviour {
 public:
  void start() override { object()->setText(movesLeftText(pm2::hod)); }
};

eng::Object* dimLayer(const char* name, float z, int order) {
  eng::Object* d = sprite(name, "pm2_dim", {kCentre.x, kCentre.y, z}, 1.0f, order);
  d->setCollider(5.8f, 10.3f);
  return d;
}

// The result screens dim twice as deep: the board's tiles stay in the scene
// under them and would read as part of the card.
eng::Object* resultLayer(const char* name, float z, int order) {
  eng::Object* d = dimLayer(name, z, order);
  sprite(std::string(name) + "Shade", "pm2_dim", {kCentre.x, kCentre.y, z - 0.01f}, 1.0f, order, d);
  return d;
}


// Anchors of the board's bar and panels (world units, the 9:16 screen): the
// top bar's row (pinned to the screen's top edge), the panels' centre row,
// their caption row, and the two panels' columns.
constexpr float kTopBarY = 4.35f;
constexpr float kPanelY = 2.3f, kCaptionY = 2.75f;
constexpr float kMovesX = -1.85f, kMovesNumberY = 2.15f;
constexpr float kGoalsX = 1.1f, kGoalIconY = 2.33f, kGoalCountY = 1.88f;

// What the playing field hands to the controller and the defeat card.
struct Field {
  eng::Object* game_fon = nullptr;
  eng::Object *trib = nullptr, *tgem = nullptr, *tlvl = nullptr, *thod = nullptr, *dogIcon = nullptr;
  eng::Object* icons[3] = {};   // the first three goals' cat icons
  eng::Object* counts[4] = {};  // their counts and the dogs' count
};

// Playing field: tray, cell slots and the counters. The cell objects stand
// outside it, at the top level.
Field buildField() {
  auto& e = eng::E();
  Field f;
  eng::Object* game_fon = f.game_fon = e.create("game_fon");
  sprite("tray", "pm2_board", {0.06f, -2.3f, 10}, 1.0f, -50, game_fon);
  for (int r = 1; r <= 7; ++r)
    for (int c = 1; c <= 7; ++c)
      sprite("slot" + std::to_string(r * 10 + c), "pm2_tile_bg",
             {static_cast<float>(c) * 0.64f - 2.5f, static_cast<float>(r) * -0.7f + 0.5f, 5}, 1.0f, -40, game_fon);

  eng::Object* fishIcon = sprite("fishIcon", "fish", {-1.3f, kTopBarY, 0}, 0.9f, 5, game_fon);
  eng::Object* trib = f.trib = label("trib", "", {-0.95f, kTopBarY, 0}, 0.3f, kCream, eng::Align::Left, 10, game_fon);
  eng::Object* gemIcon = sprite("gemIcon", "gem", {0.6f, kTopBarY, 0}, 0.9f, 5, game_fon);
  eng::Object* tgem = f.tgem = label("tgem", "", {0.95f, kTopBarY, 0}, 0.3f, kCream, eng::Align::Left, 10, game_fon);
  for (eng::Object* o : {fishIcon, trib, gemIcon, tgem}) e.pinToEdge(o, eng::Engine::Edge::Top);
  f.tlvl = label("tlvl", "", {0.06f, 3.55f, 0}, 0.36f, kGold, eng::Align::Center, 10, game_fon);

  sprite("movesPanel", "panel", {kMovesX, kPanelY, 1}, 1.0f, 2, game_fon)->setLocalScale({0.95f, 2.7f, 1});
  label("movesCaption", "MOVES", {kMovesX, kCaptionY, 0}, 0.2f, kCream, eng::Align::Center, 10, game_fon);
  f.thod =
      label("thod", "", {kMovesX, kMovesNumberY, 0}, 0.56f, kGold, eng::Align::Center, 10, game_fon);

  sprite("goalsPanel", "panel", {kGoalsX, kPanelY, 1}, 1.0f, 2, game_fon)->setLocalScale({2.35f, 2.7f, 1});
  label("goalsCaption", "GOALS", {kGoalsX, kCaptionY, 0}, 0.2f, kCream, eng::Align::Center, 10, game_fon);
  const float gx[4] = {-0.2f, 0.6f, 1.4f, 2.3f};
  eng::Object** icons = f.icons;
  eng::Object** counts = f.counts;
  for (int k = 0; k < 3; ++k) {
    icons[k] = sprite("cat" + std::to_string(k + 1), "cat0", {gx[k], kGoalIconY, 0}, 1.3f, 5, game_fon);
    counts[k] = label("tcat" + std::to_string(k + 1), "", {gx[k], kGoalCountY, 0}, 0.26f, kCream,
                      eng::Align::Center, 10, game_fon);
  }
  f.dogIcon = sprite("dog1", "dog0", {gx[3], kGoalIconY, 0}, 0.34f, 5, game_fon);
  counts[3] = label("tdog1", "", {gx[3], kGoalCountY, 0}, 0.26f, kCream, eng::Align::Center, 10, game_fon);

  return f;
}

// The pause panel (returned, hidden) and the bar's pause button that opens it.
eng::Object* buildPausePanel(eng::Object* game_fon) {
  auto& e = eng::E();
  eng::Object* www = dimLayer("www", kPanelZ, 150);
  // The same card, buttons and places as the other boards' pause panels.
  sprite("pauseCard", "card", {kCentre.x, 0.0f, kPanelZ - 0.05f}, 0.82f, 151, www);
  label("pauseText", "PAUSED", {kCentre.x, 1.9f, kPanelZ - 0.1f}, 0.4f, kCream, eng::Align::Center, 153, www);
  eng::Object* cont =
      button("continue", "CONTINUE", {kCentre.x, 0.75f, kPanelZ - 0.1f}, 0.9f, 153, www, "button_green");
  auto* pc = cont->add<pm2_continue>();
  pc->www = www;
  pc->clip = clip("click");
  eng::Object* rs = button("restart", "RESTART", {kCentre.x, -0.35f, kPanelZ - 0.1f}, 0.9f, 153, www, "button_blue");
  rs->add<pm2_restart>()->clip = clip("click");
  eng::Object* ex = button("exit", "MAP", {kCentre.x, -1.45f, kPanelZ - 0.1f}, 0.9f, 153, www);
  ex->add<pm2_exit>()->clip = clip("click");
  www->setActive(false);

  eng::Object* pauseBtn = sprite("pause", "pause", {-2.42f, kTopBarY, 0}, 1.0f, 6, game_fon);
  pauseBtn->setCollider(0.7f, 0.7f);
  e.pinToEdge(pauseBtn, eng::Engine::Edge::Top);
  auto* pp = pauseBtn->add<pm2_pause>();
  pp->www = www;
  pp->clip = clip("click");

  return www;
}

// Victory: pays at start, a tap anywhere returns to the map.
eng::Object* buildVictory() {
  eng::Object* gameWin = resultLayer("gameWin", kResultZ, 200);
  // Laid out as the campaign's victory card: title on the ribbon, the moves
  // to spare under the cats, the rewards on the plate.
  sprite("winCard", "result_win_plain", {kCentre.x, 0.55f, kResultZ - 0.05f}, 1.0f, 201, gameWin);
  sprite("winRibbon", "ribbon_win", {kCentre.x, 3.55f, kResultZ - 0.07f}, 0.95f, 202, gameWin);
  sprite("winMovesPlate", "moves_plate", {kCentre.x, 0.76f, kResultZ - 0.07f}, 1.0f, 202, gameWin);
  eng::Object* moves = label("winMoves", "", {kCentre.x, 0.76f, kResultZ - 0.1f}, 0.22f, kDark, eng::Align::Center,
                             203, gameWin);
  eng::TextStyle plainMoves = moves->textStyle();
  plainMoves.outline = false;
  moves->setTextStyle(plainMoves);
  moves->add<movesLine>();
  label("winText", "YOU WIN!", {kCentre.x, 3.6f, kResultZ - 0.12f}, 0.46f, kCream, eng::Align::Center, 203, gameWin);
  const eng::Color vipLilac{0.86f, 0.72f, 1.0f, 1};
  const float gy = -0.45f, fy = -1.25f, wz = kResultZ - 0.1f;
  sprite("winGemIcon", "gem", {kCentre.x - 0.9f, gy, wz}, 1.15f, 203, gameWin);
  eng::Object* wgem = label("winGem", "", {kCentre.x - 0.5f, gy, wz}, 0.44f, kGold, eng::Align::Left, 203, gameWin);
  eng::Object* wgemVip =
      label("winGemVip", "", {kCentre.x + 0.85f, gy - 0.02f, wz}, 0.24f, vipLilac, eng::Align::Left, 203, gameWin);
  sprite("winFishIcon", "fish", {kCentre.x - 0.9f, fy, wz}, 1.15f, 203, gameWin);
  eng::Object* wrib = label("winRib", "", {kCentre.x - 0.5f, fy, wz}, 0.44f, kGold, eng::Align::Left, 203, gameWin);
  eng::Object* wribVip =
      label("winRibVip", "", {kCentre.x + 0.85f, fy - 0.02f, wz}, 0.24f, vipLilac, eng::Align::Left, 203, gameWin);
  // Below the board's tray, where no tile shows through the dim sheet.
  label("winHint", "Tap to continue", {kCentre.x, -4.8f, wz}, 0.26f, kCream, eng::Align::Center, 203, gameWin);
  auto* yw = gameWin->add<pm2_youwin>();
  yw->tgem = wgem;
  yw->trib = wrib;
  yw->tgemVip = wgemVip;
  yw->tribVip = wribVip;
  yw->coinClip = clip("coin");
  gameWin->setActive(false);

  return gameWin;
}

eng::Object* buildDefeat(const Field& f) {
  eng::Object* const* icons = f.icons;
  eng::Object* const* counts = f.counts;
  // Defeat: the same card as the campaign's, with what was still to do, then
  // retry or back to the map.
  eng::Object* gameOver = resultLayer("gameOver", kResultZ, 200);
  const float cz = kResultZ - 0.05f, tz = kResultZ - 0.1f;
  sprite("loseCard", "result_lose_plain", {kCentre.x, 0.55f, cz}, 1.0f, 201, gameOver);
  sprite("loseDog", "dog0", {kCentre.x - 0.16f, 1.76f, tz}, 1.07f, 202, gameOver);
  sprite("loseRibbon", "ribbon_lose", {kCentre.x, 3.55f, tz}, 0.95f, 202, gameOver);
  label("loseText", "OUT OF MOVES", {kCentre.x, 3.6f, tz - 0.05f}, 0.36f, kCream, eng::Align::Center, 203, gameOver);
  eng::Object* left = label("loseLeft", "Still to do", {kCentre.x, 0.0f, tz}, 0.26f, kDark, eng::Align::Center, 204,
                            gameOver);
  eng::TextStyle plain = left->textStyle();
  plain.outline = false;
  left->setTextStyle(plain);
  auto* row = gameOver->add<copyLook>();
  // Four goals, each count under its icon as on the board's goals panel:
  // side by side, two-digit counts would run past the plate.
  const float rx[4] = {-1.2f, -0.4f, 0.4f, 1.2f};
  for (int k = 0; k < 4; ++k) {
    const std::string n = std::to_string(k + 1);
    const bool dog = k == 3;
    eng::Object* icon = sprite("loseIcon" + n, dog ? "dog0" : "cat0", {kCentre.x + rx[k], -0.55f, tz},
                               dog ? 0.38f : 1.35f, 204, gameOver);
    eng::Object* count = label("loseCount" + n, "", {kCentre.x + rx[k], -1.1f, tz}, 0.32f, kGold,
                               eng::Align::Center, 205, gameOver);
    if (!dog) row->pairs[row->count++] = {icons[k], icon};
    row->pairs[row->count++] = {counts[k], count};
  }
  eng::Object* lr = button("gameOverRestart", "RETRY", {kCentre.x - 1.2f, -3.1f, tz}, 0.82f, 206, gameOver,
                           "button_green");
  lr->add<pm2_restart>()->clip = clip("click");
  eng::Object* lx = button("gameOverExit", "MAP", {kCentre.x + 1.2f, -3.1f, tz}, 0.82f, 206, gameOver);
  lx->add<pm2_exit>()->clip = clip("click");
  gameOver->setActive(false);

  return gameOver;
}

// The controller, handed the field's labels and the result screens.
void buildController(const Field& f, eng::Object* gameWin, eng::Object* gameOver) {
  auto& e = eng::E();
  eng::Object* const* counts = f.counts;
  eng::Object* const* icons = f.icons;
  // The controller.
  eng::Object* ctl = e.create("pm2");
  pm2* t = ctl->add<pm2>();
  t->objects = makeTile;
  t->pre_dog1 = makeDog;
  t->pre_bomb = makeBomb;
  t->effect = makeBurst;
  t->game_fon = f.game_fon;
  t->gameWin = gameWin;
  t->gameOver = gameOver;
  for (int k = 0; k < 5; ++k) {
    t->cat[k] = spr("cat" + std::to_string(k));
    t->cat[k + 5] = spr("bomb" + std::to_string(k));
  }
  t->dog = spr("dog0");
  t->tlvl = f.tlvl;
  t->trib = f.trib;
  t->tgem = f.tgem;
  t->thod = f.thod;
  t->tcat1 = counts[0];
  t->tcat2 = counts[1];
  t->tcat3 = counts[2];
  t->tdog1 = counts[3];
  t->cat1 = icons[0];
  t->cat2 = icons[1];
  t->cat3 = icons[2];
  t->dog1 = f.dogIcon;
  t->udarClip = clip("udar");
  t->winClip = clip("win");
  t->loseClip = clip("lose");

}

}  // namespace

// The second map's board, screen by screen.
void buildPlayMap2Scene() {
  auto& e = eng::E();
  camera({kCentre.x, kCentre.y, -10}, 5.15f);
  sprite("fon", "pm2_bg", {kCentre.x, kCentre.y, 20}, 1.0f, -100);
  // The board uses the VIP level the record holds now.
  e.create("endParam")->add<endParam>();

  const Field field = buildField();
  eng::Object* www = buildPausePanel(field.game_fon);
  eng::Object* gameWin = buildVictory();
  eng::Object* gameOver = buildDefeat(field);
  buildController(field, gameWin, gameOver);

  // Settings, the idle hint, the first-visit note and the back action.
  eng::Object* settingsPanel = guideui::buildSettingsPanel();
  guideui::buildGear("pauseGear", {kCentre.x + 1.4f, 1.9f, kPanelZ - 0.15f}, 0.75f, 154, settingsPanel, www);
  auto* hint = e.create("pm2Hint")->add<pm2Hint>();
  for (int i = 0; i < pm2Hint::kRings; ++i) {
    hint->ring[i] = sprite("hintRing" + std::to_string(i), "hint_ring", {0, 0, -1.3f}, 1.0f, guideui::kRingOrder);
    hint->ring[i]->setActive(false);
  }
  hint->cover[0] = www;
  hint->cover[1] = settingsPanel;
  guideui::buildNote("map2Note",
                     "Here you tap, no dragging: tap a group of two or more touching cats of one kind to pop it.",
                     {0.06f, 0.95f, -1.5f}, 60, "map2NoteShown");
  guideui::buildBackKey({{"settings", "settingsClose"},
                         {"www", "continue"},
                         {"gameWin", "gameWin"},
                         {"gameOver", "gameOverExit"},
                         {"", "", [] { return guideui::wonAndWaiting<pm2>("pm2"); }},
                         {"", "pause"}});
}

}  // namespace game
