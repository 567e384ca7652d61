#pragma once
// Visual feedback around the boards: the dog's draining hit-point bar, the
// beaten dog, and the victory card popping in with its rewards counting up.
// All of it only moves, scales and fades pictures: no game state, no draw
// from the random generator, and the labels scripts read keep their text.
#include <string>

#include "platform/engine.h"

namespace game {

// The bar inside a dog's hit-point plate: full when a dog comes on, drained
// with the damage dealt. `B` is the board controller whose statics hold the
// dog's hit points (dogH of dogH1) and the dogs left (dog1).
template <class B>
class dogHpBar : public eng::Behaviour {
 public:
  float width = 1.0f;  // world width of the full bar; the bar keeps its left edge
  float left = 0;      // world x of that edge
  // Optional: the plate, when it can be turned about its vertical axis; a
  // turned plate has its trough on the other side, so the bar follows it.
  eng::Object* plate = nullptr;

  void update() override {
    float want = 0;
    if (B::dog1 > 0 && B::dogH1 > 0)
      want = static_cast<float>(B::dogH > B::dogH1 ? B::dogH1 : (B::dogH < 0 ? 0 : B::dogH)) /
             static_cast<float>(B::dogH1);
    // A new dog refills at once; damage drains over a few ticks.
    if (want > shown_ + 0.001f || shown_ < 0) shown_ = want;
    else if (shown_ - want > 0.001f) shown_ -= (shown_ - want) * 0.18f + 0.004f;
    if (shown_ < want) shown_ = want;
    const bool turned = plate && plate->turnY() != 0;
    if (shown_ == drawn_ && turned == turned_) return;
    drawn_ = shown_;
    turned_ = turned;
    eng::Object* o = object();
    eng::Vec3 p = o->position();
    o->setLocalScale({shown_ > 0.02f ? shown_ : 0.02f, 1, 1});
    float edge = left;
    if (turned) edge = 2 * plate->position().x - left - width;
    o->setPosition({edge + width * shown_ * 0.5f, p.y, p.z});
    o->setColor({1, 1, 1, shown_ > 0 ? 1.0f : 0.0f});
  }
  float shown() const { return shown_; }

 private:
  float shown_ = -1, drawn_ = -1;
  bool turned_ = false;
};

// Grows its object in from a smaller size with a small overshoot and fades it
// in, once, `delay` ticks after it first shows.
class popIn : public eng::Behaviour {
 public:
  int delay = 0;
  int ticks = 16;
  float from = 0.55f;
  void start() override;
  void update() override;
  bool done() const { return t_ > delay + ticks; }

 private:
  eng::Vec3 base_{1, 1, 1};
  eng::Color color_{1, 1, 1, 1};
  int t_ = 0;
};

// Counts "+0" up to the amount its twin label shows. The twin keeps its text
// all along (scripts and tests read it) and stays invisible until the count
// ends, then takes over.
class countUp : public eng::Behaviour {
 public:
  eng::Object* twin = nullptr;
  int delay = 0;
  int ticks = 40;
  void start() override;
  void update() override;

 private:
  int t_ = 0, target_ = 0, last_ = -1;
  eng::Color color_{1, 1, 1, 1};
};

// Shows that the dog was beaten in the ticks between the winning move and
// the victory screen: a stand-in of the board's dog picture flinches, turns
// over and sinks away with stars circling, while the real one is hidden.
class beatenDog : public eng::Behaviour {
 public:
  eng::Object* dog = nullptr;     // the board's dog picture
  eng::Object* standIn = nullptr; // shown in its place, hidden until the win
  eng::Object* stars[3] = {};     // circle the head
  void update() override;
  int tick() const { return t_; }

 private:
  int t_ = -1;
  eng::Vec3 at_{};
};

}  // namespace game
