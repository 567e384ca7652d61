// The practice board's defeat and victory screens, buttons and dog picture.
#include "practice/screens.h"
#include "tests/practice_fixture.h"

using namespace practicetest;
using game::tab;

namespace {

std::string spriteName(const char* path) {
  eng::Object* o = eng::E().findAny(path);
  return o && o->sprite() ? o->sprite()->name : "none";
}

void showDefeat(test::Game& g) {
  eng::Object* s = eng::E().findAny("gameover");
  ASSERT_NE(s, nullptr);
  s->setActive(true);
  g.run("tick 1");
}

}  // namespace

TEST(PracticeDefeat, GoalCountsAsTwoDigits) {
  struct Case {
    int count;
    const char *tens, *ones;
  } cases[] = {{7, "digit0", "digit7"}, {12, "digit1", "digit2"}, {-3, "digit0", "digit0"},
               {0, "digit0", "digit0"}, {60, "digit6", "digit0"}, {250, "digit9", "digit9"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    test::Game g(1);
    load(g, 4);
    tab::cat1 = c.count;
    tab::cat2 = 12;
    tab::dog1 = 3;
    showDefeat(g);
    EXPECT_EQ(spriteName("gameover/cat10num"), c.tens);
    EXPECT_EQ(spriteName("gameover/cat1num"), c.ones);
    EXPECT_EQ(spriteName("gameover/cat20num"), "digit1");
    EXPECT_EQ(spriteName("gameover/cat2num"), "digit2");
    EXPECT_EQ(spriteName("gameover/dog1num"), "digit3");
    EXPECT_EQ(spriteName("gameover/cat1morda"), "cat0");
    EXPECT_EQ(spriteName("gameover/cat2morda"), "cat1");
  }
}

TEST(PracticeDefeat, SameKindInBothSlotsWritesOnlyTheFirstPair) {
  test::Game g(1);
  load(g, 4);
  tab::cat2who = tab::cat1who;
  tab::cat1 = 45;
  tab::cat2 = 7;
  eng::E().findAny("gameover/cat2num")->setSprite(eng::findSprite("digit5"));
  showDefeat(g);
  EXPECT_EQ(spriteName("gameover/cat10num"), "digit4");
  EXPECT_EQ(spriteName("gameover/cat2num"), "digit5");
}

TEST(PracticeDefeat, ExtraMoveOneTimeInThreeTouchingNoOtherKey) {
  int granted = 0;
  const int games = 60;
  for (int seed = 1; seed <= games; ++seed) {
    test::Game g(static_cast<uint64_t>(seed));
    load(g, 4);
    for (const char* k : {"posledPlusHod", "vipPriProigrish", "vipXp"}) g.store().setInt(k, 1);
    game::param::plusHod = 2;
    game::param::posledPlusHod = game::param::vipPriProigrish = game::param::vipXp = 1;
    showDefeat(g);
    const bool got = countLog(g, "param.plusHod=3") == 1;
    granted += got;
    EXPECT_EQ(game::param::plusHod, got ? 3 : 2);
    EXPECT_EQ(g.store().hasKey("plusHod"), got);
    if (got) {
      EXPECT_EQ(g.store().getInt("plusHod"), 3);
    }
    EXPECT_EQ(eng::E().findAny("gameover/tplusHod")->activeSelf(), got);
    for (const char* k : {"posledPlusHod", "vipPriProigrish", "vipXp"}) EXPECT_EQ(g.store().getInt(k), 1) << k;
    EXPECT_EQ(game::param::posledPlusHod, 1);
    EXPECT_EQ(game::param::vipXp, 1);
  }
  EXPECT_GT(granted, games / 6);
  EXPECT_LT(granted, games / 2);
}

TEST(PracticeDog, PressFlipsThePictureAndTurnsTheCanvas) {
  test::Game g(1);
  load(g, 4);
  g.run("tick 1");
  eng::Object* dog = eng::E().find("animation_dog");
  eng::Object* canvas = eng::E().find("dogCanvas");
  ASSERT_NE(dog, nullptr);
  EXPECT_EQ(dog->turnY(), 0);
  g.run("press animation_dog\nrelease\ntick 1");
  EXPECT_EQ(dog->turnY(), 180);
  EXPECT_EQ(canvas->turnY(), 180);
  g.run("press animation_dog\nrelease\ntick 1");
  EXPECT_EQ(dog->turnY(), 0);
  EXPECT_EQ(canvas->turnY(), 180);
  EXPECT_NE(dog->sprite()->name, "pusto");
  tab::dog1 = 0;
  g.run("tick 1");
  EXPECT_EQ(dog->sprite()->name, "pusto");
}

TEST(PracticeButtons, PauseContinueRestartExit) {
  test::Game g(1);
  load(g, 4);
  g.run("tick 1");
  eng::Object* panel = eng::E().findAny("pausePanel");
  g.run("press pause\ntick 1");
  EXPECT_EQ(eng::E().find("pause")->sprite()->name, "pause_down");
  g.run("release\ntick 1");
  EXPECT_EQ(eng::E().find("pause")->sprite()->name, "pause");
  EXPECT_TRUE(panel->activeSelf());
  g.run("tap continue111\ntick 1");
  EXPECT_FALSE(panel->activeSelf());
  g.run("tap pause\ntick 1\ntap pausePanel/restart111\ntick 1");
  EXPECT_EQ(eng::E().sceneName(), "play");
  g.run("tap pause\ntick 1\ntap pausePanel/exit111\ntick 1");
  EXPECT_EQ(eng::E().sceneName(), "main");
}

TEST(PracticeVictory, ShownAfterTheTimerPaysNothingAndTapReturnsToTheMap) {
  test::Game g(1);
  load(g, 4);
  g.run("tick 1");
  tab::cat1 = tab::cat2 = tab::dog1 = 0;
  tab::hod = 5;
  T().next1();
  EXPECT_EQ(game::param::level, 4);
  eng::Object* win = eng::E().findAny("youwin");
  // Started outside a tick, the timer needs 151 additions to reach 3.
  g.run("tick 150");
  EXPECT_FALSE(win->activeSelf());
  g.run("tick 1");
  EXPECT_TRUE(win->activeSelf());
  g.run("tick 1");
  // Practice is practice: no reward, no level, nothing stored.
  EXPECT_TRUE(g.store().all().empty());
  EXPECT_EQ(g.run("text youwinMoves"), "text youwinMoves: 4 moves to spare\n");
  g.run("tap youwin\ntick 1");
  EXPECT_EQ(eng::E().sceneName(), "main");
}
