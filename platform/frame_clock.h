#pragma once
// The real-time loop's pacing, shared by every main loop (the desktop's
// sleeping loop, the browser's requestAnimationFrame callback).
//
// Game logic runs at exactly Engine::kTicksPerSecond ticks per second of
// real time, whatever the display's rate: each call of step() runs the ticks
// that came due since the last one (none on a 120 Hz display's in-between
// frames), at most a few at once, and after a stall (a debugger, a page in
// the background) it drops the backlog instead of racing through it.
//
// A loop:
//   FrameClock clock;  clock.start(nowMs());  draw the first frame;
//   each wake-up: feed input to the engine, then
//     FrameClock::Step s = clock.step(engine, nowMs());
//     if (s.draw) draw (only if something visible changed);
//     desktop: sleep until s.wakeAtMs, waking on input when s.waitForInput;
//     browser: nothing (the next animation frame calls again).
#include <cstdint>

namespace eng {

class Engine;

class FrameClock {
 public:
  static constexpr double kStallMs = 250;  // further behind than this: skip ahead

  struct Step {
    int ticks = 0;              // ticks run by this step
    bool draw = false;          // a frame is due (drawn only if something changed)
    bool waitForInput = false;  // nothing is touched: sleep until input or wakeAtMs
    double wakeAtMs = 0;        // when the next step has work
  };

  void start(double nowMs);
  Step step(Engine& e, double nowMs);

  // Ticks in a row that changed nothing visible.
  int quietTicks() const { return quiet_; }

  // A still screen sleeps 15 ticks at a time. With a longer most, the sleep
  // grows with the time the screen has been still (an eighth of it), up to
  // `ticks`: a screen still for 8 s sleeps a second at a time. Every tick
  // still runs, in the batch at the wake-up; only a change that comes after
  // a long stillness is shown later (by at most one sleep).
  void setLongestStillSleep(int ticks) { longestStill_ = ticks < 15 ? 15 : ticks; }

 private:
  double dueAt(uint64_t n) const;
  int stillBatch() const;  // ticks a still screen sleeps at once
  double origin_ = 0;  // when tick 0 of this run was due
  uint64_t due_ = 0;   // ticks run since the origin
  int quiet_ = 0;
  int longestStill_ = 15;
  uint64_t visualAtDraw_ = ~uint64_t{0};  // visual version when a frame was last due
};

}  // namespace eng
