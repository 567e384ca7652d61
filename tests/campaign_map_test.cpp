// The campaign map: level buttons, scrolling, portal and decorations.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "maps/map.h"
#include "progress/param.h"
#include "tests/harness.h"

using game::knopkaLevel;
using game::param;

namespace {

// Enters the map twice, so the intro overlay (first visit only) is gone.
void enterMap(test::Game& g) {
  g.engine().loadSceneNow("main");
  g.run("tick 1\nload main\ntick 2");
}

knopkaLevel* button(test::Game& g, int k) {
  eng::Object* o = g.engine().findAny("knopkaLevel" + std::to_string(k));
  return o ? o->get<knopkaLevel>() : nullptr;
}

float layerY(test::Game& g) { return g.engine().findAny("7777")->position().y; }

TEST(MapButtons, RenumberingLooksAndLayerHeightByStoredLevel) {
  struct Case {
    int stored;
    int current;      // button that pulses, 0 for none
    float layer;      // y of the layer
    std::vector<std::pair<int, int>> numbers;  // button -> level it stands for
  } cases[] = {
      {7, 7, 15.0f, {{1, 1}, {6, 6}, {7, 7}, {8, 8}, {50, 50}}},
      {57, 7, 15.0f, {{1, 51}, {6, 56}, {7, 57}, {12, 62}, {50, 100}}},
      {100, 50, -15.4f, {{1, 51}, {7, 57}, {49, 99}, {50, 100}}},
      {13, 13, 9.4f, {{13, 13}}},
      {29, 29, 2.28f, {{29, 29}}},
      {38, 38, -4.61f, {{38, 38}}},
      {45, 45, -11.5f, {{45, 45}}},
      {46, 46, -15.4f, {{46, 46}}},
      {50, 50, -15.4f, {{50, 50}}},
      {150, 50, -15.4f, {{1, 101}, {50, 150}}},
      {151, 1, 15.0f, {{1, 151}, {2, 152}}},
  };
  for (const Case& c : cases) {
    test::Game g;
    g.store().setInt("level", c.stored);
    enterMap(g);
    for (auto [k, want] : c.numbers) {
      knopkaLevel* b = button(g, k);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->lvl, want) << "stored " << c.stored << " button " << k;
      EXPECT_EQ(g.run("text tknoplvl" + std::to_string(k)),
                "text tknoplvl" + std::to_string(k) + ": " + std::to_string(want) + "\n");
    }
    for (int k = 1; k <= 50; ++k) {
      knopkaLevel* b = button(g, k);
      EXPECT_EQ(b->current(), k == c.current) << "stored " << c.stored << " button " << k;
      // Won levels show their own look; current and locked share the normal one
      // (the current one only between its pulses).
      const std::string spr = b->object()->sprite()->name;
      if (b->lvl < c.stored) {
        EXPECT_EQ(spr, "lvl_won") << c.stored << " " << k;
      } else if (k != c.current) {
        EXPECT_EQ(spr, "lvl_normal") << c.stored << " " << k;
      }
    }
    EXPECT_FLOAT_EQ(layerY(g), c.layer) << "stored " << c.stored;
  }
}

TEST(MapButtons, RenumberingLogsTheCurrentButtonOnly) {
  test::Game g;
  g.store().setInt("level", 57);
  g.engine().loadSceneNow("main");
  g.run("tick 1");
  std::vector<std::string> lines;
  for (auto& l : g.log())
    if (l.rfind("111LVL", 0) == 0) lines.push_back(l);
  EXPECT_EQ(lines, std::vector<std::string>{"111LVL = 57level = 57"});
}

TEST(MapButtons, AbsurdStoredLevelsSaturateInsteadOfOverflowing) {
  test::Game g;
  g.store().setInt("level", INT_MAX);  // 2147483647 = 50 * 42949672 + 47
  enterMap(g);
  EXPECT_EQ(button(g, 47)->lvl, INT_MAX);
  EXPECT_TRUE(button(g, 47)->current());
  EXPECT_EQ(button(g, 50)->lvl, INT_MAX) << "clamped, not wrapped";
  EXPECT_EQ(button(g, 1)->lvl, INT_MAX - 46);
  EXPECT_FLOAT_EQ(layerY(g), -15.4f);
}

TEST(MapButtons, FirstRunLevelOnePulsesAndStartsTheBoard) {
  // On a new install the record writes its keys before any button reads them.
  test::Game g;
  g.engine().loadSceneNow("main");
  g.run("tick 1");
  EXPECT_TRUE(button(g, 1)->current());
  EXPECT_EQ(button(g, 1)->storedLevel(), 1);
  EXPECT_FLOAT_EQ(layerY(g), 15.0f);
  // The upgrade arrows read the balances from the store too: 100 fish and 50
  // gems are more than a level-1 cat's 28 and 22.
  EXPECT_EQ(g.engine().findAny("strelkaUp0")->sprite()->name, "arrow_up");
  // The intro overlay takes the first tap (it goes); the next one plays.
  g.run("tap knopkaLevel1\ntick 1");
  EXPECT_EQ(g.engine().sceneName(), "main");
  g.run("tap knopkaLevel1\ntick 1");
  EXPECT_EQ(g.engine().sceneName(), "play333");
}

TEST(MapButtons, WithoutAStoredLevelNoButtonReacts) {
  // The class on its own, before any record has been saved.
  test::Game g;
  auto& e = g.engine();
  e.registerScene("bare", [] {
    eng::Object* layer = eng::E().create("7777");
    layer->setPosition({0, 3, 0});
    eng::Object* o = eng::E().create("b");
    o->setCollider(1, 1);
    o->add<knopkaLevel>()->lvl = 1;
  });
  e.loadSceneNow("bare");
  g.run("tick 1");
  auto* b = e.findAny("b")->get<knopkaLevel>();
  EXPECT_EQ(b->storedLevel(), 0);
  EXPECT_FALSE(b->current());
  EXPECT_FLOAT_EQ(layerY(g), 3.0f) << "the layer stays where the scene put it";
  g.run("tap b\ntick 40");
  EXPECT_EQ(e.sceneName(), "bare");
  EXPECT_EQ(e.soundsPlayed(), 0);
}

TEST(MapButtons, CurrentButtonPulsesEveryTwentyTicks) {
  test::Game g;
  g.store().setInt("level", 3);
  enterMap(g);
  eng::Object* b = button(g, 3)->object();
  eng::Object* locked = button(g, 4)->object();
  std::vector<int> switches;
  float last = b->localScale().x;
  for (int t = 1; t <= 100; ++t) {
    g.run("tick 1");
    // The current level keeps its own look all through the pulse: it never
    // fades to the look of the levels still to come.
    EXPECT_EQ(b->sprite()->name, "lvl_current") << t;
    if (b->localScale().x != last) {
      last = b->localScale().x;
      switches.push_back(t);
      EXPECT_TRUE(std::abs(last - 1.2f) < 1e-5 || std::abs(last - 1.0f) < 1e-5) << t;
    }
  }
  ASSERT_GE(switches.size(), 4u);
  for (size_t i = 1; i < switches.size(); ++i) EXPECT_EQ(switches[i] - switches[i - 1], 20) << i;
  EXPECT_EQ(locked->localScale().x, 1.0f) << "other buttons do nothing per tick";
}

TEST(MapButtons, OnlyTheCurrentButtonAnswersPresses) {
  test::Game g;
  g.store().setInt("level", 2);
  enterMap(g);
  int sounds = g.engine().soundsPlayed();
  g.run("press knopkaLevel5\ntick 1\nrelease\ntick 1");
  EXPECT_EQ(g.engine().soundsPlayed(), sounds) << "a locked level";
  EXPECT_EQ(g.engine().sceneName(), "main");
  g.run("press knopkaLevel1\ntick 1\nrelease\ntick 1");
  EXPECT_EQ(g.engine().sceneName(), "main") << "a won level";
  EXPECT_EQ(button(g, 1)->object()->sprite()->name, "lvl_won");

  g.run("press knopkaLevel2\ntick 1");
  EXPECT_EQ(g.engine().soundsPlayed(), sounds + 1);
  EXPECT_EQ(button(g, 2)->object()->sprite()->name, "lvl_pressed");
  g.run("release\ntick 1");
  EXPECT_EQ(g.engine().sceneName(), "play333");
}

TEST(MapButtons, PressSlidingOffRestoresTheLookWithoutStarting) {
  test::Game g;
  enterMap(g);
  g.run("press knopkaLevel1\ntick 1\nmove knopkaLevel5\ntick 1\nrelease\ntick 2");
  EXPECT_EQ(g.engine().sceneName(), "main");
  EXPECT_EQ(button(g, 1)->object()->sprite()->name, "lvl_current");
}

TEST(PracticeButton, ShownAndLoadsPlayOnlyOnceThatSceneExists) {
  {
    // The game now has the practice board, so the button shows from the start.
    test::Game g;
    enterMap(g);
    EXPECT_NE(g.run("object start").find("active=1"), std::string::npos);
  }
  test::Game g;
  g.engine().registerScene("play", [] { eng::E().create("practiceBoard"); });
  enterMap(g);
  g.run("tap start\ntick 1");
  EXPECT_EQ(g.engine().sceneName(), "play");
}

// ---------------------------------------------------------------- scrolling

// A point of the screen where only the background takes presses.
struct Drag {
  test::Game& g;
  float x, y;
  explicit Drag(test::Game& game) : g(game), x(2.75f), y(-3.3f) {
    eng::Object* hit = g.engine().hitTest({x, y, 0});
    EXPECT_TRUE(hit && hit->name() == "fon") << (hit ? hit->name() : "nothing");
  }
  std::string at(float dy) const { return std::to_string(x) + "," + std::to_string(y + dy); }
  void start() { g.run("move " + at(0) + "\ntick 1\npress " + at(0) + "\ntick 1"); }
  // One tick with the pointer moved to y + dy.
  float step(float dy) {
    float before = layerY(g);
    g.run("move " + at(dy) + "\ntick 1");
    return layerY(g) - before;
  }
};

TEST(MapScroll, StepsGrowByAHundredthAndTurnBackWithTheSpeedUp) {
  test::Game g;
  enterMap(g);
  g.engine().findAny("7777")->setPosition({0, 0, 0});
  Drag d(g);
  d.start();
  EXPECT_FLOAT_EQ(layerY(g), 0.0f) << "a press alone moves nothing";
  EXPECT_NEAR(d.step(0.5f), 0.15f, 1e-5);
  EXPECT_NEAR(d.step(0.6f), 0.16f, 1e-5) << "how far the pointer moved does not matter";
  EXPECT_NEAR(d.step(2.0f), 0.17f, 1e-5);
  EXPECT_NEAR(d.step(2.0f), 0.0f, 1e-6) << "held still";
  // Turning back: the first step is the base minus the speed-up gathered.
  EXPECT_NEAR(d.step(1.9f), -0.12f, 1e-5);
  EXPECT_NEAR(d.step(1.8f), -0.16f, 1e-5);
  EXPECT_NEAR(d.step(1.7f), -0.17f, 1e-5);
  // Releasing and pressing again starts from the base step.
  g.run("release\ntick 1");
  EXPECT_NEAR(d.step(3.0f), 0.0f, 1e-6) << "no press, no scroll";
  d.start();
  EXPECT_NEAR(d.step(0.3f), 0.15f, 1e-5);
}

TEST(MapScroll, BoundsAreTestedBeforeTheMove) {
  struct Case {
    float from, dy, first, second;
  } cases[] = {
      {15.45f, 0.5f, 15.60f, 15.60f},   // one more step beyond 15.5, then none
      {15.5f, 0.5f, 15.5f, 15.5f},
      {-15.75f, -0.5f, -15.90f, -15.90f},
      {-15.8f, -0.5f, -15.8f, -15.8f},
  };
  for (const Case& c : cases) {
    test::Game g;
    enterMap(g);
    g.engine().findAny("7777")->setPosition({0, c.from, 0});
    Drag d(g);
    d.start();
    d.step(c.dy);
    EXPECT_NEAR(layerY(g), c.first, 1e-4) << c.from;
    d.step(c.dy * 2);
    EXPECT_NEAR(layerY(g), c.second, 1e-4) << c.from;
    d.step(c.dy);  // back the other way: it always moves back in
    EXPECT_NE(layerY(g), c.second) << c.from;
  }
}

TEST(MapScroll, APressOnALevelButtonDoesNotScroll) {
  test::Game g;
  enterMap(g);
  float y0 = layerY(g);
  g.run("press knopkaLevel3\ntick 1\nmove 0,3\ntick 1\nmove 0,4\ntick 1\nrelease\ntick 1");
  EXPECT_FLOAT_EQ(layerY(g), y0);
}

// ---------------------------------------------------------------- portal and decorations

TEST(MapPortal, TwoTapsReturnToTheFirstMap) {
  test::Game g;
  enterMap(g);
  auto cam = [&] { return g.engine().findAny("cam")->position(); };
  EXPECT_EQ(param::gde, 1);
  g.run("tap portal\ntick 1");
  EXPECT_EQ(cam().x, 20.0f);
  EXPECT_EQ(cam().z, -10.0f);
  EXPECT_EQ(param::gde, 2);
  EXPECT_EQ(g.run("text portalText"), "text portalText: MAP 1\n");
  g.run("tap portal\ntick 1");
  EXPECT_EQ(cam().x, 0.0f);
  EXPECT_EQ(param::gde, 1);
  // The map shown last is shown again when the map scene is entered.
  g.run("tap portal\ntick 1\nload main\ntick 2");
  EXPECT_EQ(cam().x, 20.0f);
  EXPECT_EQ(param::gde, 2);
}

TEST(MapPortal, StartOnTheSecondMapAndAnUnknownMapValue) {
  test::Game g;
  enterMap(g);
  param::gde = 7;  // neither map: the camera stays, the portal does nothing
  g.run("load main\ntick 2\ntap portal\ntick 1");
  EXPECT_EQ(g.engine().findAny("cam")->position().x, 0.0f);
  EXPECT_EQ(param::gde, 7);
}

TEST(MapPortal, PicturePulsesByAFiftiethEachWay) {
  test::Game g;
  enterMap(g);
  eng::Object* pic = g.engine().findAny("portalPicture");
  float lo = 1e9f, hi = -1e9f;
  for (int t = 0; t < 120; ++t) {
    g.run("tick 1");
    lo = std::min(lo, pic->localScale().x);
    hi = std::max(hi, pic->localScale().x);
  }
  EXPECT_NEAR(hi - lo, 0.021f, 0.0015f);
}

TEST(MapClouds, DriftOnTheFixedStepAndWrapToTheMiddleHeight) {
  test::Game g;
  enterMap(g);
  eng::Object* c = g.engine().findAny("clouds");
  auto steps = [&] { return g.engine().fixedSteps(); };
  c->setPosition({5.995f, 2.5f, 0});
  uint64_t s0 = steps();
  while (steps() == s0) g.run("tick 1");
  EXPECT_EQ(c->position(), (eng::Vec3{-6, 0, 0})) << "5.995 -> 6.005 wraps in the same step";
  s0 = steps();
  g.run("tick 6");  // exactly 5 fixed steps
  EXPECT_EQ(steps() - s0, 5u);
  EXPECT_NEAR(c->position().x, -5.95f, 1e-4);
  EXPECT_EQ(c->position().y, 0.0f);
}

TEST(MapPinwheel, OneTapTurnsOnceInThirtySevenFrames) {
  for (uint64_t seed : {1, 2, 3, 4}) {
    test::Game g(seed);
    enterMap(g);
    auto* p = g.engine().findAny("povorot")->get<game::povorot>();
    eng::Object* o = p->object();
    int sounds = g.engine().soundsPlayed();
    g.run("tap povorot\ntick 1");
    EXPECT_EQ(g.engine().soundsPlayed(), sounds + 1);
    float dir = o->rotation() > 0 ? 1.0f : -1.0f;
    EXPECT_FLOAT_EQ(o->rotation(), 10 * dir) << "one step at the end of the tap's frame";
    g.run("tick 34");
    EXPECT_FLOAT_EQ(o->rotation(), 350 * dir);
    EXPECT_EQ(p->turning(), 1);
    g.run("tick 1");
    EXPECT_FLOAT_EQ(o->rotation(), 360 * dir);
    EXPECT_EQ(p->turning(), 0);
    g.run("tick 5");
    EXPECT_FLOAT_EQ(o->rotation(), 360 * dir) << "the turn ends where a full turn brings it";
  }
}

TEST(MapPinwheel, BothDirectionsOccur) {
  bool cw = false, ccw = false;
  for (uint64_t seed = 1; seed <= 20 && !(cw && ccw); ++seed) {
    test::Game g(seed);
    enterMap(g);
    g.run("tap povorot\ntick 1");
    (g.engine().findAny("povorot")->rotation() < 0 ? cw : ccw) = true;
  }
  EXPECT_TRUE(cw && ccw);
}

// ---------------------------------------------------------------- the loop around the board

TEST(CampaignLoop, WinningLevelOneReturnsToAMapWithLevelTwoPulsing) {
  test::Game g;
  enterMap(g);
  g.run("tap knopkaLevel1\ntick 1");
  ASSERT_EQ(g.engine().sceneName(), "play333");
  // The board's win raises and stores the level; then its victory screen shows.
  param::level = 2;
  g.store().setInt("level", 2);
  int gems = param::gem, fish = param::rib;
  g.engine().findAny("youwin")->setActive(true);
  g.run("tick 1");
  EXPECT_GT(param::gem, gems);
  EXPECT_GT(param::rib, fish);
  g.run("tap youwin\ntick 2");
  ASSERT_EQ(g.engine().sceneName(), "main");
  EXPECT_EQ(button(g, 1)->object()->sprite()->name, "lvl_won");
  EXPECT_TRUE(button(g, 2)->current());
  EXPECT_EQ(g.store().getInt("gem"), param::gem);
}

}  // namespace
