#pragma once
#include "platform/engine.h"

namespace game {

class lockedNote;

// One of the ten level buttons on the second map's page. At start it moves
// to the page of ten that holds the stored "levelMap2"; only the button of
// that level pulses and starts the board.
class knopka2mapLvl : public eng::Behaviour {
 public:
  int lvl = 0;  // 1 to 10 as built; after start, the level it stands for
  eng::Object* tknoplvl = nullptr;
  const eng::Sprite* rknop = nullptr;  // current level and levels not yet reached
  const eng::Sprite* gknop = nullptr;  // won
  const eng::Sprite* bknop = nullptr;  // pressed
  const eng::Sprite* yknop = nullptr;  // enlarged phase of the pulse
  eng::Object* lockIcon = nullptr;     // optional: shown on a locked level, shakes when tapped
  lockedNote* note = nullptr;          // optional: says why a locked level does not open

  // The level the button of page position `lvl` stands for when the stored
  // level is `stored` (pages of ten).
  static int fun_pageLevel(int lvl, int stored);

  void start() override;
  void update() override;
  void onPress() override;
  void onRelease() override;
  void onTap() override;

  bool current() const { return lvl == lvl1; }
  bool locked() const { return lvl1 > 0 && lvl > lvl1; }

 private:
  // lvl1 the stored "levelMap2" (0 when absent); ttt, key_ttt the pulse timer and
  // its direction (+0.05 / -0.05 a tick, flipping past 1 and below 0).
  int lvl1 = 0;
  float ttt = 0;
  int key_ttt = 1;
  int shake_ = 0;  // ticks of the lock's shake still to run
};

}  // namespace game
