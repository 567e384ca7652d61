#include "practice/screens.h"

#include <string>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/store.h"
#include "practice/tab.h"
#include "progress/param.h"
#include "progress/sat.h"
#include "platform/strings.h"

namespace game {

eng::Object* gameover::byName(const char* name) const {
  // The screen's own objects first: the board's portraits share the names.
  if (eng::Object* o = object()->descendant(name)) return o;
  return eng::E().find(name);
}

void gameover::showCount(int count, eng::Object* ones, eng::Object* tens) const {
  int o = 0, t = 0;
  if (count >= 10) {
    // Two pictures: a count past 99 shows 99 rather than no picture.
    const int c = count > 99 ? 99 : count;
    t = c / 10;
    o = c % 10;
  } else if (count >= 0) {
    o = count;
  }
  if (ones) ones->setSprite(num[o]);
  if (tens) tens->setSprite(num[t]);
}

void gameover::cat_fun(int kind) {
  if (kind == tab::cat1who) showCount(tab::cat1, cat1num, cat10num);
  else if (kind == tab::cat2who) showCount(tab::cat2, cat2num, cat20num);
}

void gameover::start() {
  // One digit for the dogs: the practice formula gives 0 to 9.
  const int d = tab::dog1 < 0 ? 0 : tab::dog1 > 9 ? 9 : tab::dog1;
  if (eng::Object* o = byName("dog1num")) o->setSprite(num[d]);
  auto portrait = [this](int kind) { return kind >= 0 && kind < 5 ? cat_sp[kind] : nullptr; };
  if (eng::Object* m = byName("cat1morda"))
    if (const eng::Sprite* s = portrait(tab::cat1who)) m->setSprite(s);
  if (eng::Object* m = byName("cat2morda"))
    if (const eng::Sprite* s = portrait(tab::cat2who)) m->setSprite(s);
  cat_fun(tab::cat1who);
  cat_fun(tab::cat2who);
  const bool granted = eng::rng().range(0, 3) == 0;
  if (granted) {
    param::plusHod = satAdd(param::plusHod, 1);
    eng::log("param.plusHod=" + std::to_string(param::plusHod));
    eng::store().setInt("plusHod", param::plusHod);
  }
  if (tplusHod) tplusHod->setActive(granted);
}

void youwin::start() {
  if (!tmoves) return;
  tmoves->setText(tab::hod == 1 ? std::string("1 move to spare") : eng::numbered("", tab::hod, " moves to spare"));
}

void youwin::onTap() { eng::E().loadScene("main"); }

void pause::onPress() { object()->setSprite(sp2); }
void pause::onRelease() { object()->setSprite(sp1); }
void pause::onTap() {
  if (www) www->setActive(true);
}

void continue111::onTap() {
  if (www) www->setActive(false);
}

void restart111::onTap() { eng::E().loadScene("play"); }
void exit111::onTap() { eng::E().loadScene("main"); }

void animation_dog::update() { object()->setSprite(tab::dog1 != 0 ? sp_dog : sp_pusto); }

void animation_dog::onPress() {
  if (cnvs) cnvs->setTurnY(180);
  object()->setTurnY(object()->turnY() == 0 ? 180 : 0);
}

}  // namespace game

namespace game {

void autoPlay::onTap() { tab::pause000 = 0; }

}  // namespace game
