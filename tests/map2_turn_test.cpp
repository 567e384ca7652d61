// Second-map board: removal, bombs, the fall, refill, dogs, win and loss.
#include <gtest/gtest.h>

#include "map2/pm2_click.h"
#include "tests/map2_fixture.h"

using m2::Board;
using game::pm2;

namespace {
void onlyGoals(int c1, int c2, int c3, int dogs) {
  pm2::pm2cat1 = c1;
  pm2::pm2cat2 = c2;
  pm2::pm2cat3 = c3;
  pm2::pm2dog1 = dogs;
}
}  // namespace

TEST(Map2Turn, SevenRemovedLeaveABombWhereTappedSixLeaveNone) {
  struct Case {
    const char* what;
    std::initializer_list<const char*> rows;
    int tap;
    bool bomb;
  };
  const Case cases[] = {
      {"six in a row", {".......", ".......", ".......", "444444.", ".......", ".......", "......."}, 43, false},
      {"seven in a row", {".......", ".......", ".......", "4444444", ".......", ".......", "......."}, 44, true},
      {"seven bent", {".......", ".......", "...4...", "...4...", "..444..", "...44..", "......."}, 54, true},
      {"eight", {".......", ".......", ".......", "4444444", "...4...", ".......", "......."}, 54, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Board b;
    b.lay(k.rows);
    b.tap(k.tap);
    b.tick(m2::kToRemoval);
    if (k.bomb) {
      EXPECT_EQ(pm2::pm2xxx[k.tap], 3);
      EXPECT_EQ(pm2::pm2sss[k.tap], 4 + 5);
      EXPECT_EQ(pm2::pm2vvv[k.tap], 0);
      eng::Object* o = pm2::cellObject(k.tap);
      ASSERT_NE(o, nullptr);
      EXPECT_EQ(o->position(), pm2::pm2v33[k.tap]);  // made in its cell, not above
      EXPECT_EQ(o->sprite(), b.ctl().cat[9]);
      EXPECT_NE(o->get<game::pm2_clickBomb>(), nullptr);
      EXPECT_EQ(Board::count(3), 1);
    } else {
      EXPECT_EQ(pm2::pm2xxx[k.tap], 0);
      EXPECT_EQ(pm2::cellObject(k.tap), nullptr);
      EXPECT_EQ(Board::count(3), 0);
    }
    EXPECT_EQ(pm2::click, 0);
  }
}

TEST(Map2Turn, ABombOfTheTappedKindComesFromAGoalGroupAndCounts) {
  Board b;
  // Level 1: kind 1 is the first goal. Seven of them down column 1.
  b.lay({"14.....", "14.....", "14.....", "14.....", "14.....", "14.....", "14....."});
  ASSERT_EQ(pm2::pm2Hcat1, 1);
  const int goal = pm2::pm2cat1;
  b.tap(41);
  b.tick(m2::kToRemoval);
  EXPECT_EQ(pm2::pm2cat1, goal - 7);
  EXPECT_EQ(b.run("text tcat1"), "text tcat1: " + std::to_string(goal - 7) + "\n");
  EXPECT_EQ(pm2::pm2sss[41], 1 + 5);
  // The bomb falls with the board: it ends in the bottom cell of the column.
  b.tick(m2::kToRefill - m2::kToRemoval);
  EXPECT_EQ(pm2::pm2xxx[71], 3);
  EXPECT_EQ(pm2::pm2sss[71], 6);
  EXPECT_EQ(Board::count(3), 1);
}

TEST(Map2Turn, TheFallKeepsEachColumnInOrder) {
  Board b;
  b.lay({".......", "..D....", ".......", "..a....", ".......", "..4....", "..4...."});
  int kinds[6];
  eng::Object* objs[6];
  for (int r = 1; r <= 5; ++r) {
    kinds[r] = pm2::pm2sss[r * 10 + 3];
    objs[r] = pm2::cellObject(r * 10 + 3);
  }
  const int hod = pm2::hod;
  b.tap(63);
  b.tick(m2::kToRefill);
  EXPECT_EQ(pm2::hod, hod - 1);
  for (int r = 1; r <= 5; ++r) {
    SCOPED_TRACE(r);
    const int to = (r + 2) * 10 + 3;
    EXPECT_EQ(pm2::pm2sss[to], kinds[r]);
    EXPECT_EQ(objs[r]->name(), m2::cellName(to));
  }
  EXPECT_EQ(pm2::pm2xxx[43], 2);  // the dog sank two rows
  EXPECT_EQ(pm2::pm2xxx[63], 3);  // so did the bomb
  // The two top cells got new tiles from above the board.
  for (int cell : {13, 23}) {
    eng::Object* o = pm2::cellObject(cell);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(pm2::pm2xxx[cell], 1);
    EXPECT_GT(o->position().y, pm2::pm2v33[cell].y);
  }
  EXPECT_EQ(Board::count(0), 0);
}

TEST(Map2Turn, ADogReachingTheBottomLeavesInTheSameMoveAndWinsWhenLast) {
  Board b;
  b.lay({".......", ".......", ".......", ".......", ".......", "D......", "44....."});
  onlyGoals(0, 0, 0, 1);
  const int hod = pm2::hod;
  b.tap(71);
  b.tick(m2::kToRefill);
  EXPECT_EQ(pm2::pm2xxx[71], 2);  // sank into the bottom row
  EXPECT_EQ(pm2::hod, hod - 1);
  EXPECT_EQ(b.logCount(" YUO WIN pm2"), 0);
  b.tick(m2::kToDogStep - m2::kToRefill);
  EXPECT_EQ(pm2::pm2xxx[71], 0);
  EXPECT_EQ(pm2::cellObject(71), nullptr);
  EXPECT_EQ(pm2::pm2dog1, 0);
  EXPECT_EQ(b.run("text tdog1"), "text tdog1: 0\n");
  EXPECT_EQ(b.logCount(" YUO WIN pm2"), 1);
  EXPECT_EQ(game::param::levelMap2, 2);
  EXPECT_FALSE(pm2::pm2ClickTable);
}

TEST(Map2Turn, ALeavingDogWaitsAndReentersAtTheTopOnTheNextMove) {
  Board b;
  b.lay({"...44..", ".......", ".......", ".......", ".......", "D......", "44....."});
  onlyGoals(9, 9, 9, 2);
  b.tap(71);
  b.tick(m2::kToDogStep);
  EXPECT_EQ(pm2::pm2dog1, 1);
  EXPECT_EQ(b.ctl().dog111, 1);  // the top row is full: it waits
  EXPECT_EQ(Board::count(2), 0);
  EXPECT_EQ(pm2::pm2xxx[71], 1);  // the cell it left has a new tile
  b.tick(10);
  // Removing 14 and 15 empties two top-row cells: the dog takes one of them.
  b.tap(14);
  b.tick(m2::kToRefill);
  EXPECT_EQ(b.ctl().dog111, 0);
  ASSERT_EQ(Board::count(2), 1);
  const int at = pm2::pm2xxx[14] == 2 ? 14 : 15;
  EXPECT_EQ(pm2::pm2xxx[at], 2);
  EXPECT_EQ(pm2::pm2sss[at], 10);
  eng::Object* dog = pm2::cellObject(at);
  ASSERT_NE(dog, nullptr);
  EXPECT_FLOAT_EQ(dog->position().y, 0.5f);  // made above the board
  EXPECT_EQ(pm2::pm2xxx[at == 14 ? 15 : 14], 1);
  EXPECT_TRUE(b.ctl().listDog1.empty());
}

TEST(Map2Turn, TwoDogsLeaveTogetherWhenOnePassIsNeededThenCatsWinOnce) {
  Board b;
  b.lay({".....11", ".......", ".......", ".......", ".......", "DD.....", "44....."});
  onlyGoals(2, 0, 0, 1);
  b.tap(71);
  b.tick(m2::kToDogStep);
  EXPECT_EQ(pm2::pm2dog1, 0);
  EXPECT_EQ(b.run("text tdog1"), "text tdog1: 0\n");
  EXPECT_EQ(b.ctl().dog111, 2);
  EXPECT_EQ(pm2::pm2xxx[71], 1);
  EXPECT_EQ(pm2::pm2xxx[72], 1);
  EXPECT_EQ(b.logCount(" YUO WIN pm2"), 0);
  b.tick(10);
  // The last cat goal: the level is won once, whatever follows.
  b.tap(16);
  b.tick(m2::kToRefill);
  EXPECT_EQ(b.logCount(" YUO WIN pm2"), 1);
  b.tick(300);
  b.run("tap Clon44\ntick 2");
  EXPECT_EQ(b.logCount(" YUO WIN pm2"), 1);
  EXPECT_EQ(game::param::levelMap2, 2);
  EXPECT_EQ(b.g().store().getInt("levelMap2"), 2);
}

TEST(Map2Turn, AWinWithoutSpendingAMoveThenTheVictoryScreenCoversTheBoard) {
  Board b(3);
  b.lay({".......", ".......", ".......", ".......", ".......", ".......", "33....."});
  ASSERT_EQ(pm2::pm2Hcat1, 3);
  onlyGoals(2, 0, 0, 0);
  const int hod = pm2::hod;
  const int gems = game::param::gem;
  b.tap(71);
  b.tick(m2::kToRefill);
  EXPECT_EQ(b.logCount(" YUO WIN pm2"), 1);
  EXPECT_EQ(pm2::hod, hod);
  EXPECT_EQ(b.run("text thod"), "text thod: " + std::to_string(hod) + "\n");
  EXPECT_EQ(game::param::levelMap2, 4);
  EXPECT_EQ(b.g().store().getInt("levelMap2"), 4);
  EXPECT_FALSE(pm2::pm2ClickTable);
  EXPECT_EQ(pm2::pm2xxx[71], 0);  // no refill after the win
  // 151 growths of the timer, the first in the tick of the win.
  b.tick(149);
  EXPECT_EQ(b.run("object gameWin").find("active=1"), std::string::npos);
  b.tick(1);
  EXPECT_NE(b.run("object gameWin").find("active=1"), std::string::npos);
  EXPECT_NE(b.run("object game_fon").find("active=0"), std::string::npos);
  EXPECT_TRUE(pm2::pm2ClickTable);
  // The screen, not the cells left in place, takes every tap on the board.
  eng::Object* screen = b.g().engine().findAny("gameWin");
  for (int i = 11; i <= 77; ++i) {
    if (!pm2::isCell(i)) continue;
    EXPECT_EQ(b.g().engine().hitTest(pm2::pm2v33[i]), screen) << i;
  }
  b.tick(1);
  EXPECT_GT(game::param::gem, gems);  // paid when the screen started
  b.run("tap Clon44\ntick 1");
  EXPECT_EQ(b.g().engine().sceneName(), "main");
  EXPECT_EQ(b.logCount(" YUO WIN pm2"), 1);
}

TEST(Map2Turn, TheLastMoveLosesAndRefillsTheHolesInPlace) {
  Board b;
  b.lay({".......", ".......", ".......", ".......", ".......", ".......", "44....."});
  pm2::hod = 1;
  eng::Object* above = pm2::cellObject(61);
  b.tap(71);
  b.tick(m2::kToRefill);
  EXPECT_EQ(pm2::hod, 0);
  EXPECT_EQ(b.run("text thod"), "text thod: 0\n");
  EXPECT_FALSE(pm2::pm2ClickTable);
  EXPECT_EQ(above->name(), "Clon61");  // nothing fell
  for (int cell : {71, 72}) {
    eng::Object* o = pm2::cellObject(cell);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(pm2::pm2xxx[cell], 1);
    EXPECT_GT(o->position().y, pm2::pm2v33[11].y);  // new, from above the board
  }
  EXPECT_EQ(Board::count(0), 0);
  b.tick(149);
  EXPECT_EQ(b.run("object gameOver").find("active=1"), std::string::npos);
  b.tick(1);
  EXPECT_NE(b.run("object gameOver").find("active=1"), std::string::npos);
  EXPECT_NE(b.run("object game_fon").find("active=0"), std::string::npos);
  EXPECT_FALSE(pm2::pm2ClickTable);
  eng::Object* screen = b.g().engine().findAny("gameOver");
  for (int i = 11; i <= 77; ++i) {
    if (!pm2::isCell(i)) continue;
    eng::Object* hit = b.g().engine().hitTest(pm2::pm2v33[i]);
    ASSERT_NE(hit, nullptr) << i;
    // The screen itself, or one of its buttons.
    EXPECT_TRUE(hit == screen || hit->parent() == screen) << i << " " << hit->name();
  }
  EXPECT_EQ(b.logCount(" YUO WIN pm2"), 0);
  EXPECT_EQ(game::param::levelMap2, 1);
}

TEST(Map2Turn, ALossStandsEvenWhenADogLeavesInItsDogStep) {
  // The dog reached the bottom in the move before, whose dog step a quick
  // tap skipped; the last move loses, and its dog step must not win.
  Board b;
  b.lay({".......", ".......", ".......", ".......", ".......", "44.....", "D......"});
  onlyGoals(0, 0, 0, 1);
  pm2::hod = 1;
  b.tap(61);
  b.tick(m2::kToDogStep + 10);
  EXPECT_EQ(pm2::hod, 0);
  EXPECT_EQ(b.logCount(" YUO WIN pm2"), 0);
  EXPECT_EQ(game::param::levelMap2, 1);
  EXPECT_EQ(b.ctl().key_stop, -1);
  b.tick(150);
  EXPECT_NE(b.run("object gameOver").find("active=1"), std::string::npos);
  EXPECT_EQ(b.run("object gameWin").find("active=1"), std::string::npos);
}
