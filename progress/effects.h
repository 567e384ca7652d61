#pragma once
// Small visual effects shared by the screens around the board. They live in
// the lowest folder that plays them (the prize chest opens with a clip).
#include <string_view>

#include "platform/engine.h"

namespace game {

// A burst that grows and fades, then removes itself.
class fxBurst : public eng::Behaviour {
 public:
  int life = 18;  // ticks
  void update() override;

 private:
  int t_ = 0;
};

// Template of the burst above, for buttons that celebrate a purchase.
eng::Object* makeBurst();

// Plays named clips on its object: scale, turn and fade over a few ticks.
class animation : public eng::Behaviour {
 public:
  // False when no clip has that name.
  bool play(std::string_view name);
  bool playing() const { return clip_ != nullptr; }
  void update() override;

  struct Clip {
    const char* name;
    int ticks;
    float scaleFrom, scaleTo;
    float turn;  // degrees over the clip
    float alphaFrom, alphaTo;
  };

 private:
  const Clip* clip_ = nullptr;
  int t_ = 0;
  eng::Vec3 base_{1, 1, 1};
};

}  // namespace game
