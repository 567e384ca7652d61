#pragma once
// Prizes outside the levels: the map prize box and the prize chest.
#include <string>

#include "platform/engine.h"

namespace game {

// Amount of the map prize box for the record's level: fish when `fish`.
// `b` is the draw from [15, 20); 0 means a fresh draw is due.
int prizzAmount(bool fish, int b, int level);
// Amount of the prize chest: the draw plus twice the level.
int prizAmount(int draw, int level);

// The map prize box. The pulsing object is the box itself: it empties, flies
// to the matching counter, pays and hides.
class prizz : public eng::Behaviour {
 public:
  // box the box that empties, flies and hides; nag shows the reward's kind; tprizz
  // "+N"; sp_rib fish, sp_gem gems, sp_pusto empty, sp_box the closed box.
  eng::Object* box = nullptr;
  eng::Object* nag = nullptr;
  eng::Object* tprizz = nullptr;
  const eng::Sprite *sp_rib = nullptr, *sp_gem = nullptr, *sp_pusto = nullptr, *sp_box = nullptr;

  void start() override;
  void update() override;
  void onTap() override;
  int ticksSinceTap() const { return pause; }
  int amount() const { return kol; }
  bool fish() const { return hu != 0; }

 private:
  // hu the kind (0 gems, else fish), kol the amount, pause ticks since the tap (-1
  // idle; pays at 100), vek where the box stood, clickOk 1 while a reward is under
  // way, ttt / key_ttt the pulse timer and its direction.
  int hu = 0, kol = 0, pause = -1;
  eng::Vec3 vek{};
  int clickOk = 0;
  float ttt = 1;
  int key_ttt = 1;
};

// The prize chest: one tap pays at once, plays its opening and removes it.
class priz : public eng::Behaviour {
 public:
  const eng::Clip* hitSound = nullptr;
  // r / g  the fish / gem picture shown on grgr.
  const eng::Sprite *r = nullptr, *g = nullptr;
  eng::Object* box = nullptr;    // grows when the chest opens
  eng::Object* prizz = nullptr;  // shown when the chest opens; carries the animation
  std::string clip;              // the opening animation, by name
  eng::Object* grgr = nullptr;   // shows the kind of the reward
  // nagrada  the "+N" label.
  eng::Object* nagrada = nullptr;
  eng::Object* next = nullptr;   // shown at the end

  void onTap() override;
  bool opened() const { return key != 0; }
  int amount() const { return rrrrr; }

 private:
  // rrrrr the amount paid; key 0 until the chest was opened, then 1.
  int rrrrr = 0, key = 0;
};

}  // namespace game
