// Scene "main": the map scene with the player record.
#include "progress/param.h"
#include "scenes/build.h"
#include "scenes/game.h"
#include "scenes/scenes.h"
#include "scenes/widgets.h"

namespace game {

using namespace build;

void buildMainScene() {
  auto& e = eng::E();
  // The record comes first: its start (which writes every missing key) then
  // runs before anything else in the scene reads the store.
  eng::Object* rec = e.create("param");
  param* p = rec->add<param>();
  e.create("endParam")->add<endParam>();

  eng::Object* cam = camera({0, 0, -10}, 5.15f);
  p->cam = cam;

  sprite("fon", "board_bg", {0, 0, 20}, 1.0f, -100);

  // Currencies, level and VIP at the top.
  sprite("fishIcon", "fish", {-1.78f, 4.51f, 0}, 1.0f, 5);
  p->trib = label("trib", "", {-1.23f, 4.51f, 0}, 0.34f, kCream);
  sprite("gemIcon", "gem", {0.64f, 4.5f, 0}, 1.0f, 5);
  p->tgem = label("tgem", "", {1.19f, 4.5f, 0}, 0.34f, kCream);
  sprite("vipBadge", "vip_badge", {-2.2f, 3.55f, 0}, 0.9f, 5);
  label("vipCaption", "VIP", {-2.2f, 3.0f, 0}, 0.22f, kGold);
  p->tvip = label("tvip", "", {-2.2f, 3.55f, -0.1f}, 0.3f, kCream);

  label("levelCaption", "LEVEL", {0, 1.6f, 0}, 0.3f, kCream);
  p->tlevel = label("tlevel", "", {0, 0.85f, 0}, 0.9f, kGold);

  // Play the current campaign level.
  eng::Object* play = sprite("playButton", "button", {0, -0.6f, 0}, 1.0f, 5);
  play->setCollider(2.4f, 0.88f);
  auto* lb = play->add<loadButton>();
  lb->scene = "play333";
  lb->clip = clip("click");
  play->add<pressLook>();
  label("playText", "PLAY", {0, -0.6f, -0.1f}, 0.42f, kCream, eng::Align::Center, 6, play);

  // The map prize box, shown by the record's lottery.
  eng::Object* box = sprite("prizz", "box", {1.9f, -3.2f, 0}, 1.0f, 6);
  box->setCollider(0.8f, 0.8f);
  box->setActive(false);
  p->boxPrizz = box;

  if (config().dev) {
    eng::Object* r = sprite("reset", "button", {-1.5f, -4.5f, 0}, 0.55f, 5);
    r->setCollider(2.4f, 0.88f);
    r->add<reset>();
    r->add<pressLook>();
    label("resetText", "RESET", {-1.5f, -4.5f, -0.1f}, 0.22f, kCream, eng::Align::Center, 6, r);
    for (int k : {-1, 1}) {
      float x = k < 0 ? 0.4f : 1.9f;
      eng::Object* b = sprite(k < 0 ? "upDownDown" : "upDownUp", "button", {x, -4.5f, 0}, 0.5f, 5);
      b->setCollider(2.4f, 0.88f);
      auto* u = b->add<upDown>();
      u->kuda = k;
      b->add<pressLook>();
      label(k < 0 ? "upDownDownText" : "upDownUpText", k < 0 ? "LVL -" : "LVL +", {x, -4.5f, -0.1f}, 0.22f,
            kCream, eng::Align::Center, 6, b);
      u->tlvl = label(k < 0 ? "tlvlDown" : "tlvlUp", "", {x, -3.95f, 0}, 0.26f, kGold);
    }
  }

  // The second map's page, 20 units to the right.
  buildMap2Page(p);

  // Title card shown for two seconds on the first visit in a run. Its
  // collider keeps taps off the buttons below while it is up.
  eng::Object* intro = sprite("fon3", "title", {0, 0, -5}, 1.0f, 100);
  intro->setCollider(5.8f, 10.3f);
  eng::TextStyle st;
  st.size = 0.3f;
  st.color = kCream;
  st.boxWidth = 4.6f;
  eng::Object* teach = label("fon3Text", "", {0, -2.6f, -5.1f}, 0.3f, kCream, eng::Align::Center, 101, intro);
  teach->setTextStyle(st);
  teach->setText("Drag through 3 or more matching cats to attack the dogs!");
  intro->setActive(false);
  p->fon3 = intro;
}

}  // namespace game
