/*
 * Works out which cat upgrade the player can pay for, and animates a hand that points the way to
 * it. The checks rest on affordable(), which reads the balances anew at each call. pointHand asks
 * its wanted callback once, in start(); after that update() taps, rests or ends the hand.
 */
#include "progress/upgrade_guide.h"

#include <cmath>

#include "platform/store.h"
#include "progress/cats.h"
#include "progress/param.h"

namespace game::upgrades {

int retryLevel = 0, mapVisits = 0;

void resetStatics() { retryLevel = mapVisits = 0; }

bool affordable(int kind) {
  // Out-of-range kinds, such as -1, get false before any price is asked.
  if (kind < 0 || kind >= kCatKinds) return false;
  return param::rib >= catCostToPay(kind, 1) && param::gem >= catCostToPay(kind, 2);
}

int firstAffordable() {
  for (int k = 0; k < kCatKinds; ++k)
    if (affordable(k)) return k;
  return -1;
}

int goalCatToUpgrade(int goal1Kind, int goal1Left, int goal2Kind, int goal2Left) {
  // With 4 left of goal 1 and 7 of goal 2, goal 2 is tried first.
  const bool secondFirst = goal2Left > goal1Left;
  const int order[2] = {secondFirst ? goal2Kind : goal1Kind, secondFirst ? goal1Kind : goal2Kind};
  for (int k : order)
    if (affordable(k)) return k;
  return -1;
}

bool handWanted() { return !eng::store().hasKey(kDoneKey) && firstAffordable() >= 0; }

void upgradeMade() {
  if (!eng::store().hasKey(kDoneKey)) eng::store().setInt(kDoneKey, 1);
}

// ---------------------------------------------------------------- pointHand

namespace {
constexpr int kTapTicks = 50;   // one tap: down and up again
constexpr int kRounds = 8;      // then the hand rests on the target
}  // namespace

void pointHand::start() {
  on_ = target && wanted && wanted();
  // Presses counted before the start do not end the hand.
  presses_ = eng::E().pressCount();
  t_ = 0;
  if (caption) caption->setActive(on_);
  object()->setActive(on_);
  if (on_) place(0);
}

void pointHand::place(float dip) {
  const eng::Vec3 at = target->position();
  // The offset shrinks with the picture: dip 0 gives scale 1, dip 1 gives 0.88.
  const float k = 1.0f - 0.12f * dip;
  object()->setPosition({at.x + offset.x * k, at.y + offset.y * k - 0.12f * (1 - dip), at.z + offset.z});
  object()->setLocalScale({k, k, 1});
}

void pointHand::update() {
  if (!on_) return;
  if (eng::E().pressCount() != presses_) {
    // The player acts: the hand has done its work on this screen.
    on_ = false;
    object()->setActive(false);
    if (caption) caption->setActive(false);
    return;
  }
  if (caption && yieldTo) {
    const bool room = !yieldTo->activeInHierarchy();
    if (caption->activeSelf() != room) caption->setActive(room);
  }
  if (t_ >= kTapTicks * kRounds) return;  // resting: nothing changes
  ++t_;
  // Tick 25 of 50 gives phase 0.5 and dip 1; tick 50 is back at dip 0.
  const float ph = static_cast<float>(t_ % kTapTicks) / kTapTicks;
  place(t_ >= kTapTicks * kRounds ? 0.0f : 0.5f - 0.5f * std::cos(ph * 6.2831853f));
}

}  // namespace game::upgrades
