/*
 * Maps a button's page position to a real level once, at start, then lets the comparison with the
 * stored level decide its picture, pulse, lock and tap.
 */
#include "map2/knopka2mapLvl.h"

#include <cmath>
#include <cstdint>

#include "maps/map.h"
#include "platform/store.h"
#include "progress/sat.h"

namespace game {

// A full ten belongs to the page it ends: stored 23 and stored 30 both shift by 20, so position 3
// stands for level 23.
int knopka2mapLvl::fun_pageLevel(int lvl, int stored) {
  const int64_t a = stored;
  if (a < 11) return lvl;
  const int64_t r = a % 10;
  return sat(static_cast<int64_t>(lvl) + a - (r != 0 ? r : 10));
}

void knopka2mapLvl::start() {
  if (tknoplvl) tknoplvl->setText(lvl);
  if (eng::store().hasKey("levelMap2")) lvl1 = eng::store().getInt("levelMap2");
  // The result replaces the page position in lvl, so running start twice would shift the button
  // twice.
  const int moved = fun_pageLevel(lvl, lvl1);
  if (moved != lvl) {
    lvl = moved;
    if (tknoplvl) tknoplvl->setText(lvl);
  }
  object()->setSprite(lvl < lvl1 ? gknop : rknop);
  if (lockIcon) lockIcon->setActive(locked());
}

void knopka2mapLvl::update() {
  // Runs ahead of the current() return because a locked button is not the current one. The swing
  // shrinks with shake_, and the last tick sets the angle back to 0.
  if (shake_ > 0 && lockIcon) {
    --shake_;
    const float k = static_cast<float>(shake_);
    lockIcon->setRotation(shake_ > 0 ? 22.0f * std::sin(k * 1.2f) * k / 24.0f : 0.0f);
  }
  if (!current()) return;
  eng::AmbientScope ambient(eng::E());
  eng::Object* o = object();
  eng::Vec3 s = o->localScale();
  if (key_ttt == 1) {
    ttt += 0.05f;
    if (ttt > 1) {
      o->setLocalScale({s.x + 0.2f, s.y + 0.2f, s.z});
      o->setSprite(yknop);
      key_ttt = -1;
    }
  } else {
    ttt -= 0.05f;
    if (ttt < 0) {
      o->setLocalScale({s.x - 0.2f, s.y - 0.2f, s.z});
      o->setSprite(rknop);
      key_ttt = 1;
    }
  }
}

void knopka2mapLvl::onPress() {
  if (current()) object()->setSprite(bknop);
}

void knopka2mapLvl::onRelease() {
  if (current()) object()->setSprite(rknop);
}

void knopka2mapLvl::onTap() {
  if (locked()) {
    shake_ = 24;
    if (note) note->show(lvl1);
    return;
  }
  if (current()) eng::E().loadScene("playMap2");
}

}  // namespace game
