// The campaign board's result screens, long-chain reward, cat icons and
// in-level buttons.
#include <string>

#include "board/tab3.h"
#include "progress/param.h"
#include "progress/prizes.h"
#include "progress/upgrade_guide.h"
#include "scenes/board_ui.h"
#include "scenes/build.h"
#include "progress/effects.h"
#include "scenes/scenes.h"
#include "scenes/widgets.h"
#include "screens/controls.h"
#include "screens/feedback.h"
#include "screens/results.h"

namespace game {

using namespace build;
using namespace boardui;

namespace {

constexpr eng::Color kVipLilac{0.86f, 0.72f, 1.0f, 1};
constexpr eng::Color kInk{0.42f, 0.2f, 0.5f, 1};

eng::Object* at(eng::Object* o, eng::Vec3 local) {
  o->setLocalPosition(local);
  return o;
}

// The chest's caption goes as soon as the chest is tapped, so it never shows
// beside the reward.
class chestCaption : public eng::Behaviour {
 public:
  const priz* chest = nullptr;
  void update() override {
    if (chest && chest->opened()) object()->setActive(false);
  }
};

void pop(eng::Object* o, int delay, float from = 0.55f) {
  if (!o) return;
  auto* p = o->add<popIn>();
  p->delay = delay;
  p->from = from;
}

void buildPause(tab3*) {
  eng::Object* panel = overlay("pausePanel", -6, 300, 0.6f);
  sprite("pauseCard", "card", {kCx, 0.0f, -6.1f}, 0.82f, 301, panel);
  label("pauseTitle", "PAUSED", {kCx, 1.9f, -6.2f}, 0.4f, kCream, eng::Align::Center, 303, panel);
  eng::Object* c = wideButton("continue333", "button_green", "CONTINUE", {kCx, 0.75f, -6.2f}, 0.9f, 304, panel);
  auto* co = c->add<continue333>();
  co->www = panel;
  co->clip = clip("click");
  wideButton("restart333", "button_blue", "RESTART", {kCx, -0.35f, -6.2f}, 0.9f, 304, panel)
      ->add<restart333>()->clip = clip("click");
  wideButton("exit333", "button", "MAP", {kCx, -1.45f, -6.2f}, 0.9f, 304, panel)->add<exit333>()->clip =
      clip("click");
  panel->setActive(false);

  eng::Object* p = sprite("pause333", "pause", {-2.42f, 4.45f, -1}, 0.9f, 40);
  p->setCollider(0.6f, 0.6f);
  auto* pb = p->add<pause333>();
  pb->www = panel;
  pb->sp1 = spr("pause");
  pb->sp2 = spr("pause_down");
  pb->clip = clip("click");
}

eng::Object* buildChest(eng::Object* screen, eng::Object* hint) {
  eng::Object* chest = eng::E().create("priz", screen);
  chest->setPosition({kCx, -3.15f, -4.4f});
  chest->setCollider(1.3f, 1.1f);
  auto* pz = chest->add<priz>();
  pz->hitSound = clip("coin");
  pz->r = spr("fish");
  pz->g = spr("gem");
  eng::Object* glow = sprite("prizzGlow", "rays", {kCx, -3.15f, -4.35f}, 1.0f, 204, chest);
  glow->add<animation>();
  glow->setActive(false);
  pz->prizz = glow;
  pz->clip = "chestOpen";
  pz->box = sprite("box0", "chest", {kCx, -3.15f, -4.4f}, 1.25f, 205, chest);
  // The reward shows below the chest, where its caption was.
  pz->grgr = sprite("grgr", "pusto", {kCx - 0.6f, -4.0f, -4.5f}, 1.25f, 207, chest);
  pz->nagrada = label("prizAmount", "", {kCx + 0.4f, -4.0f, -4.5f}, 0.44f, kGold, eng::Align::Center, 208, chest);
  label("prizCaption", "Bonus chest! Tap to open", {kCx, -3.98f, -4.5f}, 0.22f, kCream, eng::Align::Center, 208,
        pz->box)->add<chestCaption>()->chest = pz;
  // Pops in with the card: it takes taps at once, so it is never unseen.
  pop(pz->box, 0);
  pz->next = hint;
  hint->setActive(false);
  return chest;
}

void buildVictory(tab3* t) {
  eng::Object* win = overlay("youwin", -4, 200, 0.66f);
  resultCard(win, "result_win_plain", "ribbon_win", "YOU WIN!");
  auto* yw = win->add<youwin333>();
  // The card pops in, its ribbon a moment later.
  pop(win->child("youwinCard"), 0);
  pop(win->child("youwinRibbon"), 5, 0.3f);
  pop(win->child("youwinText"), 5, 0.3f);
  sprite("youwinMovesPlate", "moves_plate", {kCx, 0.76f, -4.25f}, 1.0f, 203, win);
  yw->tmoves = plainLabel("youwinMoves", "", {kCx, 0.76f, -4.3f}, 0.22f, kDark, eng::Align::Center, 204, win);
  // The screen is built for the level being played; winning it raises the
  // record's level by one before the screen shows.
  plainLabel("youwinLevel", "Level " + std::to_string(param::level) + " complete!", {kCx, 0.0f, -4.3f}, 0.26f, kDark,
             eng::Align::Center, 204, win);
  struct Row {
    const char* icon;
    float y;
    const char* name;
    eng::Object** amount;
    eng::Object** extra;
  } rows[] = {{"gem", -0.62f, "tgem", &yw->tgem, &yw->tgemVip}, {"fish", -1.4f, "trib", &yw->trib, &yw->tribVip}};
  for (auto& r : rows) {
    sprite(std::string("youwinIcon_") + r.name, r.icon, {kCx - 0.9f, r.y, -4.3f}, 1.15f, 204, win);
    *r.amount = label(std::string("youwin_") + r.name, "", {kCx - 0.5f, r.y, -4.35f}, 0.44f, kGold, eng::Align::Left,
                      205, win);
    *r.extra = label(std::string("youwinVip_") + r.name, "", {kCx + 0.85f, r.y - 0.02f, -4.35f}, 0.24f, kVipLilac,
                     eng::Align::Left, 205, win);
    (*r.extra)->setActive(false);
    // The amount counts up from 0 in a stand-in; the label keeps the real text.
    const int delay = r.y > -1.0f ? 14 : 22;
    eng::Object* count = label(std::string("youwinCount_") + r.name, "", {kCx - 0.5f, r.y, -4.36f}, 0.44f, kGold,
                               eng::Align::Left, 206, win);
    auto* cu = count->add<countUp>();
    cu->twin = *r.amount;
    cu->delay = delay;
    pop(*r.extra, delay + 40, 0.3f);
  }
  eng::Object* hint = label("youwinHint", "Tap to continue", {kCx, -4.75f, -4.3f}, 0.26f, kCream,
                            eng::Align::Center, 205, win);
  // Every fifth level hides a bonus chest on its victory screen: each level
  // is won once, so each chest opens once.
  if (param::level > 0 && param::level % 5 == 0) buildChest(win, hint);
  win->setActive(false);
  t->youwin = win;
}

void buildDefeat(tab3* t) {
  eng::Object* lose = overlay("gameover", -4, 200, 0.66f);
  resultCard(lose, "result_lose_plain", "ribbon_lose", "OUT OF MOVES");
  auto* go = lose->add<gameover333>();
  for (int k = 0; k < 5; ++k) go->cat_sp[k] = spr("cat" + std::to_string(k));
  // The dog that won: the card takes the board's picture when it shows.
  go->dogPicture = sprite("gameoverDog", "dog0", {kCx - 0.16f, 2.02f, -4.25f}, 1.07f, 203, lose);
  go->boardDog = t->dogs;
  // How close it was: the hit points still to deal, as the board's bar.
  const float barY = 0.86f;
  sprite("gameoverHpPlate", "dog_hp", {kCx, barY - 0.013f, -4.25f}, 1.3f, 203, lose);
  go->hpBar = sprite("gameoverHpBar", "dog_hp_fill", {kCx, barY, -4.28f}, 1.3f, 204, lose);
  go->barWidth = 1.2267f * 1.3f;
  go->barLeft = kCx - 1.3f * 0.8f + 1.3f * 0.28f;
  go->tdogLeft = plainLabel("tdogLeft", "", {kCx, 0.5f, -4.3f}, 0.19f, kInk, eng::Align::Center, 204, lose);
  plainLabel("gameoverLeft", "Still to do", {kCx, -0.02f, -4.3f}, 0.26f, kDark, eng::Align::Center, 204, lose);
  // Room for two-digit counts before the next icon.
  const float y = -0.72f;
  sprite("gameoverDogIcon", "paw", {kCx - 1.5f, y, -4.3f}, 0.8f, 204, lose);
  go->tdog111 = label("tdog111", "", {kCx - 1.24f, y, -4.35f}, 0.38f, kGold, eng::Align::Left, 205, lose);
  sprite("cat1morda", "cat0", {kCx - 0.6f, y, -4.3f}, 1.3f, 204, lose);
  go->tcat111 = label("tcat111", "", {kCx - 0.33f, y, -4.35f}, 0.38f, kGold, eng::Align::Left, 205, lose);
  sprite("cat2morda", "cat1", {kCx + 0.62f, y, -4.3f}, 1.3f, 204, lose);
  go->tcat222 = label("tcat222", "", {kCx + 0.89f, y, -4.35f}, 0.38f, kGold, eng::Align::Left, 205, lose);
  pop(lose->child("gameoverCard"), 0);
  pop(lose->child("gameoverRibbon"), 5, 0.3f);
  pop(lose->child("gameoverText"), 5, 0.3f);
  go->tplusHod = plainLabel("tplusHod", "+1 move on your next try!", {kCx, -1.48f, -4.35f}, 0.21f, kInk,
                            eng::Align::Center, 205, lose);
  go->tplusHod->setActive(false);
  // No button of its own: the in-level restart and exit lead on.
  wideButton("restart333", "button_green", "RETRY", {kCx - 1.2f, -3.1f, -4.4f}, 0.82f, 206, lose)
      ->add<restart333>()->clip = clip("click");
  wideButton("exit333", "button", "MAP", {kCx + 1.2f, -3.1f, -4.4f}, 0.82f, 206, lose)->add<exit333>()->clip =
      clip("click");
  // The third way on, when a goal cat can be made stronger now: to the cat
  // screen for that cat. The hand points at it until the first upgrade.
  eng::Object* up = wideButton("upgrade333", "button_blue", "", {kCx, -4.15f, -4.4f}, 0.9f, 206, lose);
  up->add<upgrade333>()->clip = clip("click");
  if (eng::Object* text = up->child("upgrade333Text")) {
    text->setText("UPGRADE");
    text->setPosition({kCx + 0.26f, -4.13f, -4.45f});
    eng::TextStyle st = text->textStyle();
    st.size = 0.3f;
    text->setTextStyle(st);
  }
  go->upgradeButton = up;
  go->upgradePortrait = sprite("upgrade333Cat", "cat0", {kCx - 0.68f, -4.15f, -4.46f}, 1.1f, 207, up);
  eng::Object* caption = plainLabel("upgradeHandText", "Stronger cats hit harder", {kCx, -3.68f, -4.5f}, 0.2f,
                                    kCream, eng::Align::Center, 209, lose);
  eng::Object* hand = sprite("upgradeHand", "hand", {kCx, -4.2f, -4.6f}, 1.0f, 210, lose);
  auto* ph = hand->add<upgrades::pointHand>();
  ph->target = up;
  ph->caption = caption;
  ph->offset = {1.08f, -0.3f, -0.2f};
  ph->wanted = [] {
    return upgrades::handWanted() &&
           upgrades::goalCatToUpgrade(tab3::cat1who, tab3::cat1, tab3::cat2who, tab3::cat2) >= 0;
  };
  lose->setActive(false);
  t->gameover = lose;
}

void buildReward(tab3* t) {
  // Hidden until the board shows it for a long chain.
  eng::Object* nag = sprite("nagrada", "pusto", {0, 0, -3}, 1.0f, 60);
  auto* n = nag->add<nagrada333>();
  n->nag = nag;
  n->nag1 = at(sprite("nagradaIcon", "fish", {}, 1.3f, 61, nag), {0, 0, -0.01f});
  n->tprizz = at(label("nagradaText", "", {}, 0.3f, kGold, eng::Align::Center, 62, nag), {0, -0.42f, -0.02f});
  n->sp_rib = spr("fish");
  n->sp_gem = spr("gem");
  n->sp_pusto = spr("pusto");
  n->tcoin = t->trib;
  n->tgem = t->tgem;
  nag->setActive(false);
  t->nagrada = nag;
}

void buildCatIcons() {
  const float xs[4] = {-2.28f, -1.42f, 1.54f, 2.4f};
  for (int i = 0; i < 4; ++i) {
    std::string n = "ca333_" + std::to_string(i);
    eng::Object* icon = eng::E().create(n);
    icon->setPosition({xs[i], 1.2f, -0.5f});
    auto* c = icon->add<ca333>();
    c->numberIcon = i;
    for (int k = 0; k < 5; ++k) {
      c->sp_cat[k] = spr("cat" + std::to_string(k));
      c->sp_stih[k] = spr("elem" + std::to_string(k));
    }
    c->ca_m = at(sprite("ca_m", "cat0", {}, 1.55f, 8, icon), {0, 0, 0});
    c->ca_s = at(sprite("ca_s", "elem0", {}, 0.46f, 9, icon), {-0.23f, 0.19f, -0.05f});
    // The cat's level on a plum badge: not to be taken for a tile's gold
    // multiplier.
    at(sprite("tcaBadge", "level_badge", {}, 1.0f, 10, icon), {0.22f, -0.2f, -0.055f});
    c->tca = at(plainLabel("tca", "", {}, 0.16f, {1, 0.97f, 1, 1}, eng::Align::Center, 11, icon), {0.22f, -0.19f, -0.06f});
    c->badgeText =
        at(plainLabel("tcaLevel", "", {}, 0.15f, {1, 0.97f, 1, 1}, eng::Align::Center, 11, icon), {0.22f, -0.19f, -0.065f});
  }
}

}  // namespace

void buildCampaignScreens(tab3* t) {
  buildCatIcons();
  buildReward(t);
  buildVictory(t);
  buildDefeat(t);
  buildPause(t);
}

}  // namespace game
