// The second map's page of level buttons on the map scene.
#include <gtest/gtest.h>

#include <climits>

#include "map2/knopka2mapLvl.h"
#include "tests/map2_fixture.h"

using game::knopka2mapLvl;

namespace {
struct Page {
  test::Game g;
  // `stored` < 0: the save has a record but no "levelMap2" key, which
  // reads as its first-run value, 1.
  explicit Page(int stored) {
    game::resetMap2Statics();
    game::param::gde = 2;  // the map camera looks at the second map
    g.store().setInt("level", 1);
    if (stored >= 0) g.store().setInt("levelMap2", stored);
    g.engine().loadSceneNow("main");
    g.run("tick 1");
  }
  eng::Object* button(int k) { return g.engine().findAny("knopka2mapLvl" + std::to_string(k)); }
  knopka2mapLvl* handler(int k) { return button(k)->get<knopka2mapLvl>(); }
  std::string label(int k) {
    std::string s = g.run("text knopka2mapLvl" + std::to_string(k) + "/tknoplvl");
    return s.substr(s.find(": ") + 2, s.size() - s.find(": ") - 3);
  }
};
}  // namespace

TEST(Map2Page, ButtonsShowThePageOfTheStoredLevel) {
  struct Case {
    int stored;
    int first;    // number on button 1
    int current;  // button that pulses, 0 for none
    int won;      // buttons 1..won show the won picture
  };
  const Case cases[] = {{1, 1, 1, 0}, {10, 1, 10, 9}, {11, 11, 1, 0}, {20, 11, 10, 9}, {23, 21, 3, 2}, {-1, 1, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Page p(c.stored);
    for (int k = 1; k <= 10; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(p.label(k), std::to_string(c.first + k - 1));
      EXPECT_EQ(p.handler(k)->lvl, c.first + k - 1);
      EXPECT_EQ(p.handler(k)->current(), k == c.current);
      EXPECT_EQ(p.button(k)->sprite()->name, k <= c.won ? "lvl_won" : "pm2_lvl_normal");
    }
  }
}

TEST(Map2Page, ANewPlayerFindsLevelOnePulsingAndPlayable) {
  // Nothing stored at all: the record's keys are written before any button
  // reads the store.
  test::Game g;
  game::resetMap2Statics();
  game::param::gde = 2;
  g.engine().loadSceneNow("main");
  g.run("tick 1");
  auto* b1 = g.engine().findAny("knopka2mapLvl1")->get<knopka2mapLvl>();
  ASSERT_TRUE(b1->current());
  g.run("tick 25");
  EXPECT_EQ(g.run("object knopka2mapLvl1").find("sprite=lvl_current") != std::string::npos, true);
  g.run("tap knopka2mapLvl1\ntick 1");
  EXPECT_EQ(g.engine().sceneName(), "playMap2");
  g.run("tick 1");
  EXPECT_EQ(g.field("pm2.lvl"), "1");
}

TEST(Map2Page, TheCurrentButtonPulsesTwentyTicksAPhase) {
  Page p(4);
  eng::Object* b = p.button(4);
  eng::Object* other = p.button(5);
  // The tick of `Page` ran the starts and the first growth; 19 stay below 1.
  p.g.run("tick 18");
  EXPECT_EQ(b->sprite()->name, "pm2_lvl_normal");
  p.g.run("tick 1");
  EXPECT_EQ(b->sprite()->name, "lvl_current");
  EXPECT_FLOAT_EQ(b->localScale().x, 1.2f);
  EXPECT_FLOAT_EQ(b->localScale().y, 1.2f);
  p.g.run("tick 20");
  EXPECT_EQ(b->sprite()->name, "pm2_lvl_normal");
  EXPECT_FLOAT_EQ(b->localScale().x, 1.0f);
  // Many phases later the scale has not drifted.
  p.g.run("tick 4000");
  EXPECT_FLOAT_EQ(b->localScale().x, 1.0f);
  EXPECT_EQ(other->localScale().x, 1.0f);
  EXPECT_EQ(other->sprite()->name, "pm2_lvl_normal");
}

TEST(Map2Page, OnlyTheCurrentButtonReactsToThePlayer) {
  Page p(3);
  // Not yet reached, and already won: presses and taps do nothing.
  for (int k : {2, 7}) {
    SCOPED_TRACE(k);
    std::string before = p.button(k)->sprite()->name;
    p.g.run("press knopka2mapLvl" + std::to_string(k) + "\ntick 1");
    EXPECT_EQ(p.button(k)->sprite()->name, before);
    p.g.run("release\ntick 1");
    EXPECT_EQ(p.g.engine().sceneName(), "main");
  }
  p.g.run("press knopka2mapLvl3\ntick 1");
  EXPECT_EQ(p.button(3)->sprite()->name, "pm2_lvl_pressed");
  p.g.run("move 20,4.8\ntick 1\nrelease\ntick 1");  // slid off: no tap
  EXPECT_EQ(p.button(3)->sprite()->name, "pm2_lvl_normal");
  EXPECT_EQ(p.g.engine().sceneName(), "main");
  p.g.run("tap knopka2mapLvl3\ntick 1");
  EXPECT_EQ(p.g.engine().sceneName(), "playMap2");
}

TEST(Map2Page, PageNumbersNeverOverflow) {
  EXPECT_EQ(knopka2mapLvl::fun_pageLevel(1, 10), 1);
  EXPECT_EQ(knopka2mapLvl::fun_pageLevel(10, 11), 20);
  EXPECT_EQ(knopka2mapLvl::fun_pageLevel(1, 30), 21);
  EXPECT_EQ(knopka2mapLvl::fun_pageLevel(10, INT_MAX), INT_MAX);
  EXPECT_EQ(knopka2mapLvl::fun_pageLevel(7, INT_MAX), INT_MAX);
  EXPECT_EQ(knopka2mapLvl::fun_pageLevel(1, INT_MAX), INT_MAX - 6);
  EXPECT_EQ(knopka2mapLvl::fun_pageLevel(3, -40), 3);
}
