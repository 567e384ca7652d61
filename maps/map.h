#pragma once
// The campaign map: level buttons, scrolling, portal and decorations.
#include "platform/engine.h"

namespace game {

// The short note a tap on a locked level button shows: which level to win
// first. Rides on the camera; fades out by itself.
class lockedNote : public eng::Behaviour {
 public:
  eng::Object* text = nullptr;
  static constexpr int kTicks = 100;
  void show(int levelToWin);
  void update() override;
  int left() const { return left_; }

 private:
  int left_ = 0;
  float cameraX_ = 0;  // a switch to the other map takes the note away
};

// A numbered level button on the map. Only the button of the current level
// (the level to be played next) pulses and starts the board.
class knopkaLevel : public eng::Behaviour {
 public:
  int lvl = 0;  // 1..50 in the scene; the level it stands for after start
  // tknoplvl  the number label; hitSound plays on a press of the current button.
  eng::Object* tknoplvl = nullptr;
  const eng::Clip* hitSound = nullptr;
  const eng::Sprite* rknop = nullptr;  // normal: levels not yet won nor current
  const eng::Sprite* gknop = nullptr;  // a won level
  const eng::Sprite* bknop = nullptr;  // pressed
  const eng::Sprite* yknop = nullptr;  // the current level, all through its pulse
  eng::Object* lockIcon = nullptr;     // optional: shown on a locked level, shakes when tapped
  lockedNote* note = nullptr;          // optional: says why a locked level does not open

  bool locked() const { return lvl1 > 0 && lvl > lvl1; }

  void start() override;
  void update() override;
  void onPress() override;
  void onRelease() override;
  void onTap() override;

  bool current() const { return lvl == lvl1; }
  int storedLevel() const { return lvl1; }
  // Height of the map layer that shows level L of a block of 50 (L taken mod
  // 50 past 50 by the caller).
  static float layerHeight(int L);

 private:
  // lvl1 the stored "level" (0 when absent); ttt, key_ttt the pulse timer and its
  // direction (+0.05 / -0.05 a tick, flipping past 1 and below 0).
  int lvl1 = 0;
  float ttt = 0;
  int key_ttt = 1;
  int shake_ = 0;  // ticks of the lock's shake still to run
};

// Marks the goal cats of the level to play next on the map's cat bar, so
// the player knows which cats to make stronger: mark[k] (with its caption)
// shows under cat k when k is a goal of that level.
class goalCatMarks : public eng::Behaviour {
 public:
  eng::Object* mark[5] = {};
  void start() override;
};

// The practice button.
class start : public eng::Behaviour {
 public:
  void onTap() override;
};

// The map's background: dragging on it scrolls the map layer.
class fon : public eng::Behaviour {
 public:
  eng::Object* zona = nullptr;  // the layer "7777"
  // ok 1 while a press on the map is held; pos / pos1 the pointer now / last tick.
  int ok = 0;
  eng::Vec3 pos{}, pos1{};
  // yyy the base step of a scroll tick; vek the speed-up, +0.01 a tick in one direction.
  float yyy = 0.15f;
  float vek = 0;

  void onPress() override;
  void onRelease() override;
  void update() override;
};

// Switches the map scene between the two maps by moving the camera.
class portal : public eng::Behaviour {
 public:
  // cam  the map camera: x 0 shows the first map, x 20 the second.
  eng::Object* cam = nullptr;
  eng::Object* port = nullptr;   // the picture that pulses
  eng::Object* tname = nullptr;  // optional caption naming where the portal leads
  const eng::Clip* hitSound = nullptr;
  // ttt, key_ttt  the pulse timer and its direction.
  float ttt = 0;
  int key_ttt = 1;

  void start() override;
  void update() override;
  void onTap() override;

 private:
  void showCaption();
};

// A cloud drifting across the first map on the fixed step.
class clouds : public eng::Behaviour {
 public:
  void fixedUpdate() override;
};

// A decoration that spins once when tapped.
class povorot : public eng::Behaviour {
 public:
  const eng::Clip* hitSound = nullptr;
  void onTap() override;
  int turning() const { return turning_; }

 private:
  int turning_ = 0;  // routines under way
};

}  // namespace game
