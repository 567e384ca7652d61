#include "platform/frame_clock.h"

#include "platform/engine.h"

namespace eng {

namespace {
constexpr double kStepMs = 1000.0 / Engine::kTicksPerSecond;
// After this many quiet ticks the screen counts as still.
constexpr int kStillAfter = 30;
// Ambient animation is drawn on every fourth tick: 15 frames a second.
constexpr uint64_t kAmbientEvery = 4;
constexpr double kEarlyMs = 1.0;
}  // namespace

void FrameClock::start(double nowMs) {
  origin_ = nowMs;
  due_ = 0;
  quiet_ = 0;
  visualAtDraw_ = ~uint64_t{0};
}

// Due times are counted from an origin rather than summed, so a wake-up
// time computed ahead is exactly the time its tick becomes due.
double FrameClock::dueAt(uint64_t n) const { return origin_ + static_cast<double>(n) * kStepMs; }

int FrameClock::stillBatch() const {
  int grown = quiet_ / 8;
  return grown < 15 ? 15 : grown > longestStill_ ? longestStill_ : grown;
}

FrameClock::Step FrameClock::step(Engine& e, double nowMs) {
  Step s;
  // A quiet screen is ticked in batches when the loop wakes (input wakes it
  // at once), so an idle phone is not woken 60 times a second.
  const bool still = quiet_ >= kStillAfter;
  const int cap = still ? stillBatch() + 5 : 5;
  // A tick due within kEarlyMs counts as due: sleeps end on whole
  // milliseconds (and animation frame times jitter), and waking again for
  // the last fraction would double the wake-ups.
  while (nowMs + kEarlyMs >= dueAt(due_) && s.ticks < cap) {
    uint64_t v = e.visualVersion(), a = e.ambientVersion();
    e.tick();
    ++due_;
    ++s.ticks;
    quiet_ = !e.changedSince(v, a) && e.lastInputTick() + 1 < e.ticks() ? quiet_ + 1 : 0;
  }
  if (nowMs - dueAt(due_) > kStallMs) {  // after a stall, do not race to catch up
    origin_ = nowMs;
    due_ = 0;
  }
  // Ambient animation (slow clouds, pulses that flip every 20 ticks) is
  // drawn at 15 frames a second; while the player touches the screen, and
  // for half a second after, every frame that shows more than ambient
  // animation is drawn (a scroll follows the finger at the full rate, but
  // a finger resting on the map does not redraw the clouds 60 times a
  // second: on a phone each frame composites the whole canvas).
  bool touching = e.pointerHeld() || e.ticks() < e.lastInputTick() + 30;
  s.draw = e.ticks() % kAmbientEvery == 0 || (touching && e.visualVersion() != visualAtDraw_);
  if (s.draw) visualAtDraw_ = e.visualVersion();
  if (quiet_ >= kStillAfter) {
    s.waitForInput = true;
    s.wakeAtMs = dueAt(due_ + static_cast<uint64_t>(stillBatch()) - 1);
  } else if (!touching) {
    // Only ambient animation: the ticks between two drawn frames change
    // nothing anyone sees before that frame, so they run together when it
    // is due (input still wakes the loop at once) and the loop sleeps in
    // between instead of waking 60 times a second.
    s.waitForInput = true;
    uint64_t drawnIn = (kAmbientEvery - (e.ticks() + 1) % kAmbientEvery) % kAmbientEvery;
    s.wakeAtMs = dueAt(due_ + drawnIn);
  } else {
    s.wakeAtMs = dueAt(due_);
  }
  return s;
}

}  // namespace eng
