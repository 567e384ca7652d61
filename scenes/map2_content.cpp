// The second map: its page on the map scene and its board scene.
#include <string>

#include "map2/knopka2mapLvl.h"
#include "map2/pm2.h"
#include "maps/map.h"
#include "progress/cats.h"
#include "progress/param.h"
#include "scenes/build.h"
#include "scenes/scenes.h"
#include "scenes/widgets.h"

namespace game {

void buildPlayMap2Scene();  // scenes/playmap2_scene.cpp

using namespace build;

void payOwedRewards();  // scenes/owed_rewards.cpp

namespace {
// Steps of the map scene's record object, once it has loaded the record,
// that reach the boards and their screens (registered with param below).
void onMapEntered() {
  pm2::pm2ClickTable = true;
  payOwedRewards();
}
}  // namespace

void resetMap2Statics() { pm2::resetStatics(); }

namespace {

// A balance on the second map's bar, kept in step with the record.
class balanceLabel : public eng::Behaviour {
 public:
  const int* value = nullptr;
  void update() override {
    if (!value || *value == last_) return;
    last_ = *value;
    object()->setText(last_);
  }

 private:
  int last_ = -1;
};

// The bars of the first map on the second one too: balances at the top, the
// cats at the bottom (the portal rides on the camera in the right corner).
void buildMap2Bars() {
  const float x0 = 20;
  sprite("map2TopBar", "hud_bar_solid", {x0, 4.66f, -1}, 1.0f, 20);
  sprite("map2FishIcon", "fish", {x0 - 1.55f, 4.51f, -1.1f}, 0.9f, 22);
  // Balances start after their icons, so long ones never cover them.
  label("map2Rib", "", {x0 - 1.27f, 4.51f, -1.2f}, 0.32f, kCream, eng::Align::Left, 24)
      ->add<balanceLabel>()->value = &param::rib;
  sprite("map2GemIcon", "gem", {x0 + 0.45f, 4.5f, -1.1f}, 0.9f, 22);
  label("map2Gem", "", {x0 + 0.73f, 4.5f, -1.2f}, 0.32f, kCream, eng::Align::Left, 24)
      ->add<balanceLabel>()->value = &param::gem;
  eng::Object* bottom = sprite("map2BottomBar", "hud_bar_solid", {x0, -4.66f, -1}, 1.0f, 20);
  bottom->setRotation(180);
  buildCatBar({.prefix = "map2", .firstX = x0 - 1.36f});
}

}  // namespace

void buildMap2Page(param*) {
  buildMap2Bars();
  eng::Object* noteObj = eng::E().findAny("lockedNote");  // built with the first map
  lockedNote* note = noteObj ? noteObj->get<lockedNote>() : nullptr;
  // The page is seen through the map camera at (20, 0); level 1 at the
  // bottom, the path winding up to level 10 under the lanterns.
  sprite("fon2", "map2_bg", {20, 0, 20}, 1.0f, -100);
  static const float kPos[10][2] = {{-1.05f, -4.05f}, {0.55f, -3.55f}, {1.55f, -2.6f}, {0.2f, -1.95f},
                                    {-1.6f, -1.75f},  {-0.45f, -0.35f}, {1.05f, 0.2f},  {1.75f, 1.3f},
                                    {0.3f, 1.9f},     {-1.3f, 2.65f}};
  for (int k = 0; k < 10; ++k) {
    const std::string n = std::to_string(k + 1);
    // Drawn a little closer together than laid out, clear of the bars.
    const float y = 0.2f + (kPos[k][1] - 0.2f) * 0.85f;
    eng::Object* b = sprite("knopka2mapLvl" + n, "pm2_lvl_normal", {20 + kPos[k][0], y, 0}, 1.0f, 5);
    b->setCollider(0.8f, 0.8f);
    auto* h = b->add<knopka2mapLvl>();
    h->lvl = k + 1;
    h->rknop = spr("pm2_lvl_normal");
    h->gknop = spr("lvl_won");
    h->bknop = spr("pm2_lvl_pressed");
    h->yknop = spr("lvl_current");
    h->tknoplvl = label("tknoplvl", n, {20 + kPos[k][0], y + 0.02f, -0.1f}, 0.3f, kCream,
                        eng::Align::Center, 6, b);
    h->lockIcon = sprite("lockIcon", "lock", {20 + kPos[k][0] + 0.27f, y - 0.24f, -0.12f}, 1.0f, 7, b);
    h->note = note;
  }
}

void registerMap2Content(eng::Engine& e) {
  param::addMapEnteredHook(&onMapEntered);
  // Cells are 0.64 x 0.7; marks cover a cell, tiles sit at 0.62.
  eng::defineSprite("pm2_mark", "pm2_mark.svg", 0.7f, 0.7f);
  eng::defineSprite("pm2_blast", "pm2_blast.svg", 0.72f, 0.72f);
  eng::defineSprite("pm2_dim", "pm2_dim.svg", 5.8f, 10.3f);
  eng::defineSprite("pm2_bg", "pm2_bg.svg", 5.8f, 10.3f);
  eng::defineSprite("pm2_board", "pm2_board.svg", 4.7f, 5.1f);
  eng::defineSprite("pm2_card", "pm2_card.svg", 3.8f, 4.4f);
  eng::defineSprite("pm2_lvl_normal", "pm2_lvl_normal.svg", 0.8f, 0.8f);
  eng::defineSprite("pm2_lvl_pressed", "pm2_lvl_pressed.svg", 0.8f, 0.8f);
  eng::defineSprite("pm2_tile_bg", "pm2_tile_bg.svg", 0.62f, 0.62f);
  pm2::registerFields();
  e.registerScene("playMap2", fitted<buildPlayMap2Scene>);
}

}  // namespace game
