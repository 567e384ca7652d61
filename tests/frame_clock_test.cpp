// Pacing of the real-time loop: 60 ticks a second whatever the display's
// rate, bounded catch-up, stalls dropped, still screens left asleep.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/engine.h"
#include "platform/frame_clock.h"

namespace {

// Something on screen changes every tick while `moving` is set.
struct Mover : eng::Behaviour {
  bool* moving;
  explicit Mover(bool* m) : moving(m) {}
  void update() override {
    if (*moving) object()->setPosition({static_cast<float>(eng::E().ticks() % 7), 0, 0});
  }
};

// Drifts every tick as ambient animation (like the map's clouds).
struct Drifter : eng::Behaviour {
  void update() override {
    eng::AmbientScope ambient(eng::E());
    object()->setPosition({static_cast<float>(eng::E().ticks() % 500) * 0.01f, 1, 0});
  }
};

class Clock : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::setEngine(&e);
    e.registerScene("t", [this] {
      e.create("cam")->setCamera(5);
      e.create("mover")->add<Mover>(&moving);
    });
    e.loadSceneNow("t");
  }
  void TearDown() override { eng::setEngine(nullptr); }
  // Calls step() every `everyMs` for `forMs`; returns the ticks run.
  uint64_t run(double& now, double everyMs, double forMs) {
    uint64_t t0 = e.ticks();
    for (double end = now + forMs; now < end - 1e-9;) {
      now += everyMs;
      clock.step(e, now);
    }
    return e.ticks() - t0;
  }
  eng::Engine e;
  eng::FrameClock clock;
  bool moving = true;
};

TEST_F(Clock, SixtyTicksASecondAtAnyDisplayRate) {
  const double rates[] = {60, 59.94, 75, 90, 120, 144, 30, 24};
  for (double hz : rates) {
    SCOPED_TRACE(std::to_string(hz) + " Hz");
    double now = 1000;
    clock.start(now);
    clock.step(e, now);  // the tick due at the start
    uint64_t n = run(now, 1000.0 / hz, 10000);
    EXPECT_NEAR(static_cast<double>(n), 600.0, 1.0);
  }
}

TEST_F(Clock, CatchUpIsBoundedAndStallsAreDropped) {
  double now = 0;
  clock.start(now);
  run(now, 1000.0 / 60, 1000);
  // A frame 110 ms late runs at most 5 ticks at once; the rest follow.
  now += 110;
  EXPECT_EQ(clock.step(e, now).ticks, 5);
  int rest = clock.step(e, now).ticks;
  EXPECT_GE(rest, 1);
  EXPECT_LE(rest, 2);
  EXPECT_EQ(clock.step(e, now).ticks, 0) << "ran a tick before it was due";
  // A 3 s stall (debugger, page in the background): the game does not race
  // through 180 ticks afterwards.
  uint64_t before = e.ticks();
  now += 3000;
  clock.step(e, now);
  run(now, 1000.0 / 60, 1000);
  uint64_t n = e.ticks() - before;
  EXPECT_LE(n, 70u);
  EXPECT_GE(n, 60u);
}

TEST_F(Clock, AmbientFramesAndStillScreens) {
  double now = 0;
  clock.start(now);
  run(now, 1000.0 / 60, 1000);  // past the start, which counts as input
  // Ambient animation: frames are due every fourth tick only, and a loop
  // that sleeps until wakeAtMs wakes once per drawn frame.
  int draws = 0, wakes = 0;
  uint64_t t0 = e.ticks();
  for (double end = now + 2000; now < end;) {
    auto s = clock.step(e, now);
    ++wakes;
    draws += s.draw;
    EXPECT_TRUE(s.waitForInput);
    EXPECT_GT(s.wakeAtMs, now);
    now = s.wakeAtMs;
  }
  EXPECT_NEAR(static_cast<double>(e.ticks() - t0), 120, 1);
  EXPECT_NEAR(draws, 30, 1);
  EXPECT_NEAR(wakes, 30, 1);
  EXPECT_EQ(e.ticks() % 4, 0u) << "woke for a tick that draws";
  // While the player touches the screen, every frame.
  e.pointerDown(270, 480);
  draws = 0;
  for (int i = 0; i < 60; ++i) {
    now += 1000.0 / 60;
    draws += clock.step(e, now).draw;
  }
  EXPECT_EQ(draws, 60);
  e.pointerUp(270, 480);
  // Nothing moving: after half a second the loop may sleep until input,
  // a quarter of a second at a time.
  moving = false;
  eng::FrameClock::Step s;
  for (int i = 0; i < 60; ++i) {
    now += 1000.0 / 60;
    s = clock.step(e, now);
  }
  EXPECT_TRUE(s.waitForInput);
  EXPECT_GE(clock.quietTicks(), 30);
  EXPECT_NEAR(s.wakeAtMs - now, 15 * 1000.0 / 60, 1000.0 / 60);
  // Asleep for that long, it wakes to a batch of ticks and keeps time.
  t0 = e.ticks();
  now += 260;
  s = clock.step(e, now);
  EXPECT_EQ(e.ticks() - t0, 15u);
  // Input wakes it.
  e.pointerDown(100, 100);
  now += 1000.0 / 60;
  s = clock.step(e, now);
  EXPECT_FALSE(s.waitForInput);
  EXPECT_TRUE(s.draw);
}

// Ambient animation is drawn for 10 s after a press, then rests: the loop
// sleeps as on a still screen and no frame is due, while the animation
// itself goes on (the game and its scripts do not change); the next press
// wakes it.
TEST_F(Clock, AmbientAnimationRestsTenSecondsAfterAPress) {
  moving = false;
  eng::Object* cloud = e.create("cloud");
  cloud->add<Drifter>();
  double now = 0;
  clock.start(now);
  e.pointerDown(100, 100);
  e.pointerUp(100, 100);
  auto after = [&](double ms) {
    int draws = 0;
    for (double end = now + ms; now < end;) {
      now += 1000.0 / 60;
      draws += clock.step(e, now).draw;
    }
    return draws;
  };
  after(1000);
  uint64_t v = e.visualVersion(), a = e.ambientVersion();
  after(1000);
  EXPECT_TRUE(e.changedSince(v, a)) << "drawn while the player is about";
  EXPECT_EQ(e.visualVersion(), v) << "ambient changes are counted apart";
  EXPECT_LT(clock.quietTicks(), 30);
  after(8500);  // 10.5 s after the press
  EXPECT_FALSE(e.ambientAwake());
  v = e.visualVersion();
  a = e.ambientVersion();
  float x = cloud->position().x;
  after(1000);
  EXPECT_FALSE(e.changedSince(v, a)) << "no frame is due once it rests";
  EXPECT_NE(cloud->position().x, x) << "the animation itself goes on";
  EXPECT_GE(clock.quietTicks(), 30);
  auto s = clock.step(e, now += 1000.0 / 60);
  EXPECT_TRUE(s.waitForInput);
  EXPECT_GT(s.wakeAtMs - now, 200) << "sleeps as on a still screen";
  // The next press wakes it: the frame shows the clouds where they are now.
  e.pointerDown(100, 100);
  clock.step(e, now += 1000.0 / 60);
  EXPECT_TRUE(e.ambientAwake());
  EXPECT_TRUE(e.changedSince(v, a));
}

// While a finger is down, a frame is due on every tick that changed more
// than ambient animation (a scroll follows the finger), but clouds alone
// stay at 15 frames a second; a change made by the input itself, between
// ticks, is drawn on the next tick, not the next ambient one.
TEST_F(Clock, TouchedScreenDrawsEveryChangeButAmbientAtFifteen) {
  e.create("cloud")->add<Drifter>();
  double now = 0;
  clock.start(now);
  e.pointerDown(100, 100);
  auto draws = [&](int steps) {
    int n = 0;
    for (int i = 0; i < steps; ++i) n += clock.step(e, now += 1000.0 / 60).draw;
    return n;
  };
  struct Case { const char* what; bool moving; int draws; };
  const Case cases[] = {{"something else moves", true, 60}, {"only the clouds move", false, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    moving = c.moving;
    draws(3);
    EXPECT_EQ(draws(60), c.draws);
  }
  // The clouds alone, and then a change made between ticks.
  while (e.ticks() % 4 != 1) clock.step(e, now += 1000.0 / 60);
  e.create("pressed")->setPosition({1, 1, 0});
  EXPECT_TRUE(clock.step(e, now += 1000.0 / 60).draw);
  EXPECT_FALSE(clock.step(e, now += 1000.0 / 60).draw);
}

// A clock allowed longer sleeps (the browser's): a still screen's sleep grows
// with its stillness up to the most, each wake-up runs every tick that came
// due (game time stays exact), and the default clock keeps its quarter second.
TEST_F(Clock, LongerStillSleepsGrowAndKeepEveryTick) {
  moving = false;
  for (int longest : {15, 60, 120}) {
    SCOPED_TRACE("longest " + std::to_string(longest));
    clock.setLongestStillSleep(longest);
    double now = 1000;
    clock.start(now);
    e.pointerDown(100, 100);
    e.pointerUp(100, 100);
    run(now, 1000.0 / 60, 1000);
    uint64_t t0 = e.ticks();
    double begin = now, slept = 0;
    int wakes = 0;
    // Still long enough for the sleep to reach its most (an eighth of the
    // still time), and some.
    const double stillMs = std::max(10000.0, longest * 8 * 1000.0 / 60 + 4000);
    for (double end = now + stillMs; now < end;) {
      auto s = clock.step(e, now);
      ASSERT_TRUE(s.waitForInput);
      slept = s.wakeAtMs - now;
      now = s.wakeAtMs;
      ++wakes;
    }
    clock.step(e, now);  // the last wake-up
    EXPECT_NEAR(static_cast<double>(e.ticks() - t0), (now - begin) * 60 / 1000, 1.0) << "a tick was lost";
    EXPECT_NEAR(slept, longest * 1000.0 / 60, 1000.0 / 60);
    if (longest > 15) {
      EXPECT_LT(wakes, stillMs / 1000 * 4 * 2 / 3) << "fewer wake-ups than the default clock's four a second";
    }
    // Input wakes it: every frame again.
    e.pointerDown(100, 100);
    auto s = clock.step(e, now += 1000.0 / 60);
    EXPECT_FALSE(s.waitForInput);
    e.pointerUp(100, 100);
  }
}

}  // namespace
