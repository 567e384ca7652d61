// The auto-player: delay after the tap, the two searches, the tie rule, the
// hand-over to the turn steps, the statistics line.
#include "board/twin.h"
#include "tests/practice_fixture.h"

using namespace practicetest;
using game::tab;

namespace {

class Auto : public ::testing::Test {
 protected:
  test::Game g{31};
  void SetUp() override {
    load(g, 30);  // no level walls
    settle(g);
    layKinds(deadKind);
    tab::dogH = tab::dogH1 = 1000000;
  }
  static size_t pos(int cell) { return static_cast<size_t>((cell / 10 - 1) * 7 + cell % 10 - 1); }
  static std::vector<int> marked() {
    std::vector<int> v;
    for (int i = 11; i <= 77; ++i)
      if (tab::vvv[i] == 2) v.push_back(i);
    return v;
  }
};

}  // namespace

TEST_F(Auto, DeadBoardTakesCellElevenAloneAndSpendsTheMove) {
  T().super();
  EXPECT_EQ(tab::list1.size(), 49u);
  for (int n : tab::list2) EXPECT_EQ(n, 1);
  EXPECT_EQ(T().ind, 11);
  EXPECT_EQ(marked(), std::vector<int>{11});
  EXPECT_EQ(tab::click, 11);
  EXPECT_EQ(tab::pause, 101);
  EXPECT_FALSE(tab::ClickTable);
  const int hod = tab::hod;
  g.run("tick 2");
  EXPECT_EQ(tab::xxx[11], 0);
  g.run("tick 19");
  EXPECT_EQ(tab::hod, hod - 1);
}

TEST_F(Auto, WallOnCellElevenIsMarkedButStaysAWall) {
  // A group start that is no tile: nothing removed, the wall keeps its marks.
  if (eng::Object* o = obj(11)) eng::E().destroy(o);
  tab::xxx[11] = 2;
  tab::sss[11] = 5;
  tab::vvv[11] = 1;
  T().super();
  EXPECT_EQ(tab::click, 11);
  const int hod = tab::hod;
  g.run("tick 21");
  EXPECT_EQ(tab::xxx[11], 2);
  EXPECT_EQ(tab::vvv[11], 1);
  EXPECT_EQ(tab::hod, hod - 1);
}

TEST_F(Auto, LargestGroupWinsAndTiesGoToTheLowerStart) {
  struct Case {
    const char* what;
    std::vector<int> a, b;  // two groups of kind 4
    std::vector<int> want;
  } cases[] = {
      {"equal sizes", {55, 56, 57}, {31, 32, 33}, {31, 32, 33}},
      {"larger later group", {61, 62, 63, 64}, {13, 14, 15}, {61, 62, 63, 64}},
      {"diagonal link", {17, 26, 35}, {71, 72}, {17, 26, 35}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    layKinds(deadKind);
    for (int i = 11; i <= 77; ++i)
      if (tab::vvv[i] == 2) tab::vvv[i] = 0;
    for (int x : c.a) tab::sss[x] = 4;
    for (int x : c.b) tab::sss[x] = 4;
    T().super();
    EXPECT_EQ(marked(), c.want);
    EXPECT_EQ(tab::click, c.want.front());
    EXPECT_EQ(T().max, static_cast<int>(c.want.size()));
    tab::pause = 0;
    tab::click = 0;
  }
}

TEST_F(Auto, GroupReachesCellElevenThroughLaterCells) {
  // From start 41 the scan meets 31, then, starting again, 21 and 11.
  for (int c : {11, 21, 31, 41}) tab::sss[c] = 4;
  T().super();
  EXPECT_EQ(tab::list2[pos(41)], 4);
  EXPECT_EQ(tab::list2[pos(31)], 4);
  EXPECT_EQ(marked(), (std::vector<int>{11, 21, 31, 41}));
  // Four cells of weight 1, no band below five.
  g.run("tick 2");
  EXPECT_EQ(tab::dogH, 1000000 - 4 * game::twin::blockValue(4));
}

TEST_F(Auto, NoMoveWithoutMovesLeft) {
  tab::hod = 0;
  tab::pause000 = 100;
  g.run("tick 300");
  EXPECT_EQ(tab::pause, 0);
  EXPECT_EQ(tab::click, 0);
  EXPECT_TRUE(marked().empty());
}

TEST_F(Auto, FirstSearchOnTheHundredthCountAfterTheTap) {
  // The tap is handled in the next tick, before the board's step counts it.
  g.run("tap auto\ntick 1");
  EXPECT_EQ(tab::pause000, 1);
  int ticks = 1;
  while (tab::pause == 0 && ticks < 200) {
    g.run("tick 1");
    ++ticks;
  }
  EXPECT_EQ(ticks, 100);
  EXPECT_EQ(tab::pause000, 100);
  EXPECT_EQ(tab::pause, 101);
  // The count stops at 101; a new tap restarts the delay.
  g.run("tick 5");
  EXPECT_EQ(tab::pause000, 101);
  g.run("tap auto\ntick 1");
  EXPECT_EQ(tab::pause000, 1);
}

TEST_F(Auto, MovesFollowOneAnotherEveryHundredAndTwoTicks) {
  tab::pause000 = 100;
  g.run("tick 1");
  ASSERT_EQ(tab::pause, 101);
  const int hod = tab::hod;
  g.run("tick 101");
  EXPECT_EQ(tab::pause, 0);
  EXPECT_EQ(tab::hod, hod - 1);
  g.run("tick 1");
  EXPECT_EQ(tab::pause, 101);
}

TEST_F(Auto, NoMoveUnderAChainThePlayerHolds) {
  tab::sss[11] = tab::sss[12] = 4;
  g.run("press Clon11\nmove Clon12\ntick 1");
  tab::pause000 = 100;
  g.run("tick 3");
  EXPECT_EQ(tab::pause, 0);
  g.run("release\ntick 1");
  EXPECT_EQ(tab::pause, 101);
}

TEST(PracticeStats, LineByCountsAndWalls) {
  struct Case {
    int level, c1, c2, c3, c4;
    const char* line;
  } cases[] = {
      {1, 0, 0, 0, 0, "L1 | H23 | C0 | W5"},
      {2, 15, 15, 15, 15, "L2 | H25 | C15 | W9"},
      {30, 1, 1, 1, 0, "L30 | H25 | C0 | W0"},
      {8, 30, 20, 7, 3, "L8 | H21 | C15 | W9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    test::Game g(2);
    load(g, c.level);
    g.run("tick 1");
    tab::proCat1 = c.c1;
    tab::proCat2 = c.c2;
    tab::proCat3 = c.c3;
    tab::proCat4 = c.c4;
    tab::hod = 1;
    T().next1();
    EXPECT_EQ(tab::hod, 0);
    ASSERT_EQ(countLog(g, "L"), 1);
    EXPECT_EQ(g.log().back() == "You Win!" ? g.log()[g.log().size() - 2] : g.log().back(), c.line);
  }
}

TEST(PracticeStats, AutoPlayedGameEndsByItselfWithTheLineWhenMovesRunOut) {
  int lost = 0;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    test::Game g(seed);
    load(g, 21);  // a level the auto-player mostly loses
    g.run("tick 1\ntap auto\ntick 4000");
    EXPECT_TRUE(T().levelOver);
    const bool won = tab::cat1 == 0 && tab::cat2 == 0 && tab::dog1 == 0;
    lost += !won;
    // The line comes when the moves run out, once; a win before that ends
    // the game without it.
    EXPECT_EQ(countLog(g, "L21 | H"), won ? 0 : 1);
    EXPECT_EQ(tab::hod == 0, !won);
    EXPECT_EQ(game::param::level, 21) << "practice never moves the campaign on";
    EXPECT_EQ(T().moves, tab::hod000 - tab::hod);
    // Whatever was left shows on the defeat screen after its timer.
    EXPECT_EQ(eng::E().findAny(won ? "youwin" : "gameover")->activeSelf(), true);
  }
  EXPECT_GT(lost, 0);
}

TEST(PracticeStats, WonGameIsNotPlayedOn) {
  test::Game g(6);
  load(g, 30);
  g.run("tick 1");
  tab::cat1 = tab::cat2 = 0;
  tab::dog1 = 0;
  tab::pause000 = 100;
  g.run("tick 400");
  EXPECT_EQ(countLog(g, "You Win!"), 1);
  EXPECT_EQ(game::param::level, 30);
  EXPECT_FALSE(g.store().hasKey("level"));
  EXPECT_FALSE(g.store().hasKey("vipXp"));
}
