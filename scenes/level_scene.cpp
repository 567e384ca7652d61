// Scene "level": the cat screen, where a cat is levelled up with fish and gems.
#include <string>

#include "progress/cats.h"
#include "progress/param.h"
#include "progress/upgrade_guide.h"
#include "scenes/build.h"
#include "progress/effects.h"
#include "scenes/guide_ui.h"
#include "scenes/scenes.h"
#include "scenes/widgets.h"

namespace game {

using namespace build;

namespace {

// Rows the screen is laid out on: the balances in the top bar, the cost
// line on the info plate.
constexpr float kBalanceY = 4.55f;
constexpr float kCostY = -1.55f;

// Top bar: the way back to the map and the balances.
void buildTopBar(loadlevel* ll) {
  sprite("topBar", "hud_bar", {0, 4.66f, -1}, 1.0f, 20);
  eng::Object* back = sprite("backMap", "back", {-2.45f, 4.6f, -1.1f}, 0.95f, 22);
  back->setCollider(0.6f, 0.6f);
  back->add<pressLook>();
  auto* lb = back->add<loadButton>();
  lb->scene = "main";
  lb->clip = clip("click");
  guideui::buildBackKey({{"", "backMap"}});
  sprite("fishIcon", "fish", {-1.05f, kBalanceY, -1.1f}, 0.9f, 22);
  // Balances start after their icons, so long ones never cover them.
  ll->riba = label("riba", "", {-0.77f, kBalanceY, -1.2f}, 0.32f, kCream, eng::Align::Left, 24);
  sprite("gemIcon", "gem", {0.8f, kBalanceY, -1.1f}, 0.9f, 22);
  ll->gem = label("gem", "", {1.08f, kBalanceY, -1.2f}, 0.32f, kCream, eng::Align::Left, 24);
}

// The cat.
void buildPortrait(loadlevel* ll) {
  ll->tname = label("catName", "", {0, 3.55f, -0.2f}, 0.52f, kGold, eng::Align::Center, 12);
  sprite("catHalo", "halo", {0, 1.95f, 1}, 2.8f, 1);
  sprite("cat", "cat0", {0, 1.95f, 0}, 5.4f, 3);
  for (int k = 0; k < 5; ++k) {
    ll->cat[k] = spr("cat" + std::to_string(k));
    ll->sp_stih[k] = spr("elem" + std::to_string(k));
  }
  ll->elem = sprite("catElem", "elem0", {0.92f, 1.22f, -0.1f}, 1.05f, 5);
}

// Level, next level, attack and what the next level costs.
void buildInfoPlate(loadlevel* ll) {
  sprite("infoPlate", "panel", {0, -0.17f, 1}, 1.0f, 2)->setLocalScale({3.2f, 3.9f, 1});
  ll->catLvl = label("catLvl", "", {0, 0.5f, -0.2f}, 0.42f, kCream, eng::Align::Center, 12);
  ll->nextCatLvl = label("nextCatLvl", "", {0, 0.02f, -0.2f}, 0.28f, kGold, eng::Align::Center, 12);
  ll->tattack = label("tattack", "", {0, -0.36f, -0.2f}, 0.3f, kCream, eng::Align::Center, 12);
  // What the next level changes, in the player's terms.
  ll->tvalue = label("tupgradeValue", "", {0, -0.8f, -0.2f}, 0.17f, kCream, eng::Align::Center, 12);
  {
    eng::TextStyle st = ll->tvalue->textStyle();
    st.boxWidth = 3.4f;
    ll->tvalue->setTextStyle(st);
  }
  sprite("costPlate", "row_plate", {0, kCostY, 0.5f}, 1.0f, 3)->setLocalScale({1.0f, 1.05f, 1});
  sprite("costFish", "fish", {-1.35f, kCostY, 0}, 1.0f, 5);
  ll->needRib = label("needRib", "", {-0.98f, kCostY, -0.2f}, 0.36f, kDark, eng::Align::Left, 12);
  sprite("costGem", "gem", {0.45f, kCostY, 0}, 1.0f, 5);
  ll->needGem = label("needGem", "", {0.82f, kCostY, -0.2f}, 0.36f, kDark, eng::Align::Left, 12);
  for (eng::Object* o : {ll->needRib, ll->needGem}) {
    eng::TextStyle st = o->textStyle();
    st.outline = false;
    o->setTextStyle(st);
  }
  ll->tskidka = label("tskidka", "", {1.62f, -1.11f, -0.3f}, 0.2f, {0.86f, 0.72f, 1.0f, 1}, eng::Align::Center, 14);
}

// The upgrade button.
void buildUpgradeButton(loadlevel* ll) {
  auto& e = eng::E();
  eng::Object* up = sprite("levelup", "button", {0, -2.55f, 0}, 1.0f, 6);
  up->setCollider(2.4f, 0.88f);
  label("levelupText", "LEVEL UP", {0, -2.53f, -0.2f}, 0.36f, kCream, eng::Align::Center, 12, up);
  const eng::Sprite* looks[3] = {spr("button"), spr("button_down"), spr("button_grey")};
  auto* lu = up->add<levelup>();
  lu->levelup1 = up;
  for (int i = 0; i < 3; ++i) {
    lu->sp_lvl[i] = looks[i];
    ll->sp_lvl[i] = looks[i];
  }
  lu->riba = ll->riba;
  lu->gem = ll->gem;
  lu->catLvl = ll->catLvl;
  lu->nextCatLvl = ll->nextCatLvl;
  lu->needRib = ll->needRib;
  lu->needGem = ll->needGem;
  lu->tattack = ll->tattack;
  lu->hitSound = clip("coin");
  lu->effect1 = makeBurst;
  // Which balance falls short when the button is greyed, and the cheer of a
  // level-up above the cat.
  lu->shortNote = label("levelupShort", "", {0, -3.2f, -0.2f}, 0.24f, {0.82f, 0.2f, 0.18f, 1}, eng::Align::Center,
                        12);
  eng::TextStyle plain = lu->shortNote->textStyle();
  plain.outline = false;
  lu->shortNote->setTextStyle(plain);
  lu->portrait = e.find("cat");
  lu->cheer = label("levelupCheer", "", {0, 2.9f, -0.4f}, 0.44f, kGold, eng::Align::Center, 14);
  lu->tvalue = ll->tvalue;
  // After an upgrade, the way back to the board a defeat card came from.
  if (upgrades::retryLevel > 0) {
    eng::Object* retry = sprite("retryLevel", "button_green", {0, -3.7f, 0}, 0.76f, 6);
    retry->setCollider(2.4f, 0.88f);
    retry->add<pressLook>();
    retry->add<retryFromCats>()->clip = clip("click");
    label("retryLevelText", "Retry level " + std::to_string(upgrades::retryLevel), {0, -3.68f, -0.2f}, 0.27f,
          kCream, eng::Align::Center, 12, retry);
    lu->retry = retry;
  }
}

// The five cats, to switch to another one; an arrow marks an affordable
// upgrade, a glow the cat shown.
void buildCatSwitch() {
  sprite("bottomBar", "hud_bar", {0, -4.55f, -1}, 1.0f, 20)->setRotation(180);
  buildCatBar({.prefix = "",
               .firstX = -2.2f,
               .stepX = 1.1f,
               .y = -4.5f,
               .catScale = 2.1f,
               .arrowDx = 0.3f,
               .arrowY = -4.22f,
               .arrowScale = 0.6f,
               .haloFor = param::clickCat});
}

}  // namespace

// The cat screen, top to bottom.
void buildLevelScene() {
  auto& e = eng::E();
  camera({0, 0, -10}, 5.15f);
  sprite("fon", "cats_bg", {0, 0, 20}, 1.0f, -100);

  eng::Object* ctl = e.create("loadlevel");
  auto* ll = ctl->add<loadlevel>();
  buildTopBar(ll);
  buildPortrait(ll);
  buildInfoPlate(ll);
  buildUpgradeButton(ll);
  buildCatSwitch();
}

}  // namespace game
