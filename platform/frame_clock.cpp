#include "platform/frame_clock.h"

#include "platform/engine.h"

namespace eng {

namespace {
constexpr double kStepMs = 1000.0 / Engine::kTicksPerSecond;
// After this many quiet ticks the screen counts as still.
constexpr int kStillAfter = 30;
}  // namespace

void FrameClock::start(double nowMs) {
  next_ = nowMs;
  quiet_ = 0;
}

FrameClock::Step FrameClock::step(Engine& e, double nowMs) {
  Step s;
  // A quiet screen is ticked in batches when the loop wakes (input wakes it
  // at once), so an idle phone is not woken 60 times a second.
  const bool still = quiet_ >= kStillAfter;
  const int cap = still ? 20 : 5;
  while (nowMs >= next_ && s.ticks < cap) {
    uint64_t v = e.visualVersion();
    e.tick();
    next_ += kStepMs;
    ++s.ticks;
    quiet_ = e.visualVersion() == v && e.lastInputTick() + 1 < e.ticks() ? quiet_ + 1 : 0;
  }
  if (nowMs - next_ > kStallMs) next_ = nowMs;  // after a stall, do not race to catch up
  // Ambient animation (slow clouds, pulses that flip every 20 ticks) is
  // drawn at 15 frames a second; while the player touches the screen, and
  // for half a second after, every frame is drawn.
  bool touching = e.pointerHeld() || e.ticks() < e.lastInputTick() + 30;
  s.draw = touching || e.ticks() % 4 == 0;
  if (quiet_ >= kStillAfter) {
    s.waitForInput = true;
    s.wakeAtMs = next_ + 14 * kStepMs;
  } else {
    s.wakeAtMs = next_;
  }
  return s;
}

}  // namespace eng
