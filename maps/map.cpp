/*
 * Runs the campaign map scene: the level buttons with their locks, the scrolling layer, the portal
 * between the two maps and the decorations. At start each button works out from the stored "level"
 * which level it stands for, and the current one also moves layer "7777" so that its part of the
 * map is in view. After that the current button pulses and opens the board, while a locked one
 * shakes its lock and calls the shared note. The portal moves the camera and keeps param::gde in
 * step with it, and the note goes away when it sees the camera move.
 */
#include "maps/map.h"

#include <cmath>
#include <string>

#include "levels/catalog.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/store.h"
#include "platform/strings.h"
#include "progress/param.h"
#include "progress/sat.h"

namespace game {

// ---------------------------------------------------------------- knopkaLevel

float knopkaLevel::layerHeight(int L) {
  // Level 100 arrives as 0 and gets the same height as 50, the last button of its block.
  if (L < 0) return 0.0f;
  if (L >= 1 && L <= 12) return 15.0f;
  if (L >= 13 && L <= 19) return 9.4f;
  if (L >= 20 && L <= 29) return 2.28f;
  if (L >= 30 && L <= 38) return -4.61f;
  if (L >= 39 && L <= 45) return -11.5f;
  return -15.4f;  // 46..50 and 0
}

void goalCatMarks::start() {
  const LevelParams p = campaignLevel(param::level, 5, param::level, param::levelPlusHod, param::plusHod, vip::pDopHod);
  // Two goals of the same kind light a single mark.
  for (int k = 0; k < 5; ++k)
    if (mark[k]) mark[k]->setActive(k == p.cat1who || k == p.cat2who);
}

void knopkaLevel::start() {
  if (tknoplvl) tknoplvl->setText(lvl);
  auto& s = eng::store();
  // Without a stored level lvl1 stays 0: no button is then locked, won or current.
  if (s.hasKey("level")) lvl1 = s.getInt("level");
  int a = lvl1;
  if (a >= 51) {
    // Past 50 the same 50 buttons stand for the block of 50 holding level a.
    // Stored levels are unchecked, so the sums are taken wide and clamped.
    int m = a % 50;
    // A multiple of 50 is the last level of its block, not the first of the next: at level 100
    // button 1 becomes 51 and button 50 becomes 100.
    if (m == 0) {
      lvl = sat(static_cast<int64_t>(a) + lvl - 50);
    } else if (m == lvl) {
      lvl = a;
      eng::log("111LVL = " + std::to_string(lvl) + "level = " + std::to_string(lvl1));
    } else {
      // At level 73 m is 23, so button 10 becomes 60 and button 24 becomes 74.
      lvl = sat(static_cast<int64_t>(lvl) + a - m);
    }
    if (tknoplvl) tknoplvl->setText(lvl);
  }
  // The current level keeps its own look through the whole pulse, so it
  // never fades to the look of the locked levels.
  object()->setSprite(lvl < lvl1 ? gknop : (lvl == lvl1 && yknop ? yknop : rknop));
  if (lockIcon) lockIcon->setActive(locked());
  // Locked levels sit back a little; the lock says why.
  if (locked()) object()->setColor({0.86f, 0.86f, 0.9f, 1});
  // Only the current button moves the layer, so the other buttons do not compete over its height.
  if (lvl == lvl1) {
    int L = lvl1 >= 51 ? lvl1 % 50 : lvl1;
    if (eng::Object* layer = eng::E().find("7777")) {
      eng::Vec3 p = layer->position();
      layer->setPosition({p.x, layerHeight(L), p.z});
    }
  }
}

void knopkaLevel::update() {
  // Runs before the test for the current level, because the buttons that shake are locked ones.
  // The swing shrinks with shake_ and the last tick sets the angle to exactly 0.
  if (shake_ > 0 && lockIcon) {
    --shake_;
    lockIcon->setRotation(shake_ > 0 ? 22.0f * std::sin(static_cast<float>(shake_) * 1.2f) *
                                           static_cast<float>(shake_) / 24.0f
                                     : 0.0f);
  }
  if (lvl != lvl1) return;
  eng::AmbientScope ambient(eng::E());
  eng::Object* o = object();
  eng::Vec3 sc = o->localScale();
  // ttt swings between 0 and 1, and the size changes only at the turns: 0.2 larger past 1, 0.2
  // smaller below 0. The two steps must stay equal, or the button would grow or shrink with every
  // pulse.
  if (key_ttt == 1) {
    ttt += 0.05f;
    if (ttt > 1) {
      o->setLocalScale({sc.x + 0.2f, sc.y + 0.2f, sc.z});
      o->setSprite(yknop);
      key_ttt = -1;
    }
  } else {
    ttt -= 0.05f;
    if (ttt < 0) {
      o->setLocalScale({sc.x - 0.2f, sc.y - 0.2f, sc.z});
      o->setSprite(yknop ? yknop : rknop);
      key_ttt = 1;
    }
  }
}

void knopkaLevel::onPress() {
  if (lvl != lvl1) return;
  eng::E().playSound(hitSound);
  object()->setSprite(bknop);
}

void knopkaLevel::onRelease() {
  if (lvl != lvl1) return;
  object()->setSprite(yknop ? yknop : rknop);
}

void knopkaLevel::onTap() {
  if (locked()) {
    // No sound and no scene: the lock shakes and a note names the level to win.
    shake_ = 24;
    if (note) note->show(lvl1);
    return;
  }
  // Won levels end here without a sound, and so does every button when no level is stored.
  if (lvl != lvl1) return;
  eng::E().loadScene("play333");
}

// ---------------------------------------------------------------- lockedNote

void lockedNote::show(int levelToWin) {
  if (text) text->setText(eng::numbered("Locked: win level ", levelToWin, " first"));
  // A new tap while the note is up restarts the full time. Both colours go back to full alpha
  // because an earlier fade may have left them at 0.
  left_ = kTicks;
  if (eng::Object* cam = object()->parent()) cameraX_ = cam->position().x;
  object()->setActive(true);
  object()->setColor({1, 1, 1, 1});
  if (text) {
    eng::Color c = text->color();
    text->setColor({c.r, c.g, c.b, 1});
  }
}

void lockedNote::update() {
  if (left_ <= 0) return;
  --left_;
  // A camera move drops the count to 0, so the note gets alpha 0 and is switched off in this same
  // tick. Otherwise, at 10 ticks left, alpha is 0.5.
  if (eng::Object* cam = object()->parent())
    if (cam->position().x != cameraX_) left_ = 0;
  // Fades over its last 20 ticks.
  const float a = left_ >= 20 ? 1.0f : static_cast<float>(left_) / 20.0f;
  object()->setColor({1, 1, 1, a});
  if (text) {
    eng::Color c = text->color();
    text->setColor({c.r, c.g, c.b, a});
  }
  if (left_ == 0) object()->setActive(false);
}

// ---------------------------------------------------------------- start

void start::onTap() {
  // Builds without the practice board have no scene to go to.
  if (eng::E().hasScene("play")) eng::E().loadScene("play");
}

// ---------------------------------------------------------------- fon

void fon::onPress() {
  ok = 1;
  vek = 0;
}

void fon::onRelease() {
  ok = 0;
  vek = 0;
}

// Scrolls by the direction of the drag, not its length: the steps are 0.15, 0.16, 0.17 and so on
// while the pointer keeps moving one way. A pointer at rest moves nothing and keeps vek. The
// limits are tested before the step, so the layer can stop up to one step beyond them.
void fon::update() {
  pos = eng::E().pointerWorld();
  if (zona && ok == 1 && pos.y > pos1.y) {
    eng::Vec3 z = zona->position();
    if (z.y < 15.5f) zona->setPosition({z.x, z.y + yyy + vek, z.z});
    if (vek < 0) vek = 0;
    vek += 0.01f;
  }
  if (zona && ok == 1 && pos.y < pos1.y) {
    eng::Vec3 z = zona->position();
    if (z.y > -15.8f) zona->setPosition({z.x, z.y - (yyy - vek), z.z});
    if (vek > 0) vek = 0;
    vek -= 0.01f;
  }
  // Stored on ticks without a press too, so a new drag is compared with the previous tick and not
  // with the end of the last drag.
  pos1 = pos;
}

// ---------------------------------------------------------------- portal

void portal::start() {
  // Brings gde into line when the scene opens with the camera on the second map; otherwise gde
  // keeps its value. This must come before the caption, which reads it.
  if (cam && cam->position().x == 20.0f) param::gde = 2;
  showCaption();
}

void portal::update() {
  if (!port) return;
  eng::AmbientScope ambient(eng::E());
  eng::Vec3 s = port->localScale();
  if (key_ttt == 1) {
    ttt += 0.05f;
    port->setLocalScale({s.x + 0.001f, s.y + 0.001f, s.z});
    if (ttt > 1) key_ttt = -1;
  } else {
    ttt -= 0.05f;
    port->setLocalScale({s.x - 0.001f, s.y - 0.001f, s.z});
    if (ttt < 0) key_ttt = 1;
  }
}

void portal::onTap() {
  if (!cam) return;
  if (param::gde == 1) {
    cam->setPosition({20, 0, -10});
    param::gde = 2;
  } else if (param::gde == 2) {
    cam->setPosition({0, 0, -10});
    param::gde = 1;
  } else {
    // With another gde nothing moves and no sound plays.
    return;
  }
  eng::E().playSound(hitSound);
  showCaption();
}

void portal::showCaption() {
  // Names the destination, not the map in view.
  if (tname) tname->setText(param::gde == 2 ? "MAP 1" : "MAP 2");
}

// ---------------------------------------------------------------- clouds

void clouds::fixedUpdate() {
  eng::AmbientScope ambient(eng::E());
  eng::Vec3 p = object()->position();
  p.x += 0.01f;
  // Starts again at the left edge, with y and z set to 0 as well. A crossing of 12 units takes
  // about 1200 steps.
  if (p.x >= 6.0f) p = {-6.0f, 0.0f, 0.0f};
  object()->setPosition(p);
}

// ---------------------------------------------------------------- povorot

void povorot::onTap() {
  // Clockwise (negative angles) when the draw gives 1.
  float dir = eng::rng().range(0, 2) == 1 ? -1.0f : 1.0f;
  eng::Object* o = object();
  o->setRotation(0);
  // A count rather than a flag, since a second tap can start another turn before the first has
  // ended.
  ++turning_;
  int i = 1;
  // Each routine holds its own i, from 1 to 36 at 10 degrees a step, so the last step is 360 and
  // leaves the picture upright.
  eng::E().startRoutine(this, [this, o, dir, i]() mutable {
    o->setRotation(dir * 10.0f * static_cast<float>(i));
    if (++i <= 36) return true;
    --turning_;
    return false;
  });
  eng::E().playSound(hitSound);
}

}  // namespace game
