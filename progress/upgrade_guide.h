#pragma once
// Leading a new player to the cat screen: long chains are half of what wins
// the early levels, stronger cats the other half. A hand points at the way
// there (the map's cats button, the defeat card's upgrade button) while an
// upgrade is affordable, until the player's first upgrade. The hand only
// shows: it draws no random numbers and writes no stored value; the first
// upgrade writes the one key that ends it.
#include <string>

#include "platform/engine.h"

namespace game::upgrades {

// The stored key that ends the hand for good: 1 once the player bought a
// cat level (written once, by the cat screen).
inline constexpr const char* kDoneKey = "catUpgraded";

// The cat screen accepts an upgrade of this kind now: both balances cover
// the price after the VIP discount.
bool affordable(int kind);
// The first affordable kind, -1 when none is.
int firstAffordable();
// Of the goal kinds of the board being played (slot 1, then slot 2), the
// one with more still to collect whose upgrade is affordable; on a tie the
// first goal. -1 when neither goal cat can be upgraded now.
int goalCatToUpgrade(int goal1Kind, int goal1Left, int goal2Kind, int goal2Left);
// The hand still has something to say: no upgrade bought yet and one
// affordable.
bool handWanted();
// Called by the cat screen after a purchase: the hand is done.
void upgradeMade();

// Not stored. retryLevel: the campaign level a defeat card sent the player
// to the cat screen from (0 when the cat screen was opened otherwise);
// mapVisits: map scenes loaded in this run (the first is the run's start,
// not a return).
extern int retryLevel, mapVisits;
void resetStatics();

// A hand that taps at `target` with a line of text beside it: a few rounds
// of taps, then it rests still (a waiting phone draws nothing). Shown while
// `wanted` holds when it starts; a press anywhere ends it for this screen.
class pointHand : public eng::Behaviour {
 public:
  eng::Object* target = nullptr;
  eng::Object* caption = nullptr;  // optional: the line beside the hand
  // Optional: a notice that takes the caption's place while it shows (the
  // caption waits under it instead of being covered).
  eng::Object* yieldTo = nullptr;
  eng::Vec3 offset{0.16f, -0.3f, -0.4f};  // the fingertip on the target's centre
  bool (*wanted)() = nullptr;
  void start() override;
  void update() override;
  bool shown() const { return on_; }

 private:
  void place(float dip);
  int t_ = 0;
  bool on_ = false;
  uint64_t presses_ = 0;
};

}  // namespace game::upgrades
