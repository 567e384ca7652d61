// Second-map board: which taps are taken, how the mark floods, how bombs blast.
#include <gtest/gtest.h>

#include "tests/map2_fixture.h"

using m2::Board;
using game::pm2;

namespace {
const std::initializer_list<const char*> kQuiet = {".......", ".......", ".......", ".......",
                                                   ".......", ".......", "......."};
}

TEST(Map2Taps, ATapNeedsAnOrthogonalSameKindTile) {
  struct Case {
    const char* what;
    std::initializer_list<const char*> rows;
    int tap;
    bool taken;
  };
  const Case cases[] = {
      {"diagonal partners only", {".......", ".4.4...", "..4....", ".4.4...", ".......", ".......", "......."}, 33,
       false},
      {"lone tile", {".......", ".......", "...4...", ".......", ".......", ".......", "......."}, 34, false},
      {"pair side by side", {".......", ".......", "...44..", ".......", ".......", ".......", "......."}, 34, true},
      {"pair one above the other", {".......", ".......", "...4...", "...4...", ".......", ".......", "......."}, 44,
       true},
      {"pair at the board's edge", {"......4", "......4", ".......", ".......", ".......", ".......", "......."}, 17,
       true},
      {"tap on a dog beside a dog", {".......", ".......", "...DD..", ".......", ".......", ".......", "......."}, 34,
       false},
      {"tile beside a same-kind bomb", {".......", ".......", "...4e..", ".......", ".......", ".......", "......."},
       34, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Board b;
    b.lay(k.rows);
    b.tap(k.tap);
    if (k.taken) {
      EXPECT_EQ(pm2::click, k.tap);
      EXPECT_EQ(pm2::pause, 29);
      EXPECT_EQ(pm2::pm2vvv[k.tap], 2);
    } else {
      EXPECT_EQ(pm2::click, 0);
      EXPECT_EQ(pm2::pause, 0);
      EXPECT_TRUE(Board::marked().empty());
    }
  }
}

TEST(Map2Taps, TapsAreIgnoredWhileTheBoardTakesNone) {
  Board b;
  b.lay({".......", ".......", "...44..", ".......", ".......", ".......", "......."});
  pm2::pm2ClickTable = false;
  b.tap(34);
  EXPECT_EQ(pm2::click, 0);
  EXPECT_TRUE(Board::marked().empty());
}

TEST(Map2Taps, AStraightSevenIsMarkedInFullWellBeforeRemoval) {
  // Tapped at one end, in both directions: the flood must not depend on the
  // order in which the cell objects take their steps.
  for (int tapped : {41, 47}) {
    SCOPED_TRACE(tapped);
    Board b;
    b.lay({".......", ".......", ".......", "4444444", ".......", ".......", "......."});
    b.tap(tapped);
    b.tick(5);
    EXPECT_EQ(Board::marked(), (std::vector<int>{41, 42, 43, 44, 45, 46, 47}));
    EXPECT_GT(pm2::pause, 20);
    // The mark stops at the group's edge and never spreads to other kinds.
    b.tick(3);
    EXPECT_EQ(Board::marked().size(), 7u);
  }
}

TEST(Map2Taps, TheFloodFollowsABendingGroupButNotThroughDogsOrBombs) {
  Board b;
  b.lay({".......", ".444...", "...4...", "...D4..", "...44..", ".......", "......."});
  b.tap(22);
  b.tick(8);
  // 22-23-24-34 and 45-54-55 touch only across the dog at 44: two groups.
  EXPECT_EQ(Board::marked(), (std::vector<int>{22, 23, 24, 34}));
}

TEST(Map2Taps, ACornerBombMarksItselfAndItsThreeNeighbours) {
  Board b;
  b.lay({"a......", ".......", ".......", ".......", ".......", ".......", "......."});
  b.tap(11);
  EXPECT_EQ(pm2::clickBomb, 11);
  EXPECT_EQ(pm2::click, 0);
  EXPECT_EQ(pm2::pause, 29);
  EXPECT_EQ(Board::marked(), (std::vector<int>{11, 12, 21, 22}));
  // Blast marks do not flood on to the tiles' same-kind neighbours.
  b.tick(5);
  EXPECT_EQ(Board::marked(), (std::vector<int>{11, 12, 21, 22}));
}

TEST(Map2Taps, ABlastSparesDogsAndTheyAreNeverRemovedByIt) {
  Board b;
  b.lay({".......", "..D....", "...b...", "....D..", ".......", ".......", "......."});
  const int dogsBefore = Board::count(2);
  b.tap(34);
  EXPECT_EQ(Board::marked(), (std::vector<int>{24, 25, 33, 34, 35, 43, 44}));
  b.tick(m2::kToRemoval);
  EXPECT_EQ(pm2::pm2xxx[23], 2);
  EXPECT_EQ(pm2::pm2xxx[45], 2);
  EXPECT_NE(pm2::cellObject(23), nullptr);
  EXPECT_NE(pm2::cellObject(45), nullptr);
  EXPECT_EQ(Board::count(2), dogsBefore);
  EXPECT_EQ(b.ctl().catBlock, 7);
}

TEST(Map2Taps, NeighbouringBombsSetEachOtherOff) {
  Board b;
  b.lay({".......", ".......", ".......", "...ab..", ".......", ".......", "......."});
  b.tap(44);
  // The other bomb was caught and has blasted its own square by the next tick.
  EXPECT_EQ(Board::marked(), (std::vector<int>{33, 34, 35, 36, 43, 44, 45, 46, 53, 54, 55, 56}));
  b.tick(m2::kToRemoval);
  EXPECT_EQ(Board::count(3), 0);  // both gone, and a blast leaves no bomb
  EXPECT_EQ(b.ctl().catBlock, 12);
  EXPECT_EQ(Board::count(0), 12);
}

TEST(Map2Taps, ASecondTapRestartsTheCountdownAndBothGoAsOneMove) {
  Board b;
  b.lay({"44.....", ".......", ".......", ".......", ".......", ".......", ".....44"});
  const int hod = pm2::hod;
  b.tap(11);
  b.tick(4);
  b.tap(76);
  EXPECT_EQ(pm2::pause, 29);
  EXPECT_EQ(pm2::click, 76);
  EXPECT_EQ(Board::marked(), (std::vector<int>{11, 12, 76, 77}));
  b.tick(m2::kToRemoval);
  EXPECT_EQ(pm2::pm2xxx[11], 0);
  EXPECT_EQ(pm2::pm2xxx[77], 0);
  b.tick(m2::kToRefill - m2::kToRemoval);
  EXPECT_EQ(pm2::hod, hod - 1);
  EXPECT_EQ(Board::count(0), 0);
}

TEST(Map2Taps, HolesLeftByARemovalTakeNoMark) {
  // Between the removal and the refill the board has holes, whose kind reads
  // 0. A kind-0 tile beside them is still a lone tile, and a blast skips them.
  Board b;
  b.lay({".......", ".......", ".......", ".......", ".......", "0......", "44a...."});
  b.tap(71);
  b.tick(m2::kToRemoval);
  ASSERT_EQ(pm2::pm2xxx[71], 0);
  ASSERT_EQ(pm2::pm2xxx[72], 0);
  const int goal0 = pm2::pm2cat3;  // kind 0 is a goal of level 1
  b.tap(61);
  EXPECT_EQ(pm2::click, 0);
  EXPECT_TRUE(Board::marked().empty());
  b.tap(73);
  EXPECT_EQ(Board::marked(), (std::vector<int>{62, 63, 64, 73, 74}));
  b.tick(m2::kToRemoval);
  EXPECT_EQ(b.ctl().catBlock, 5);
  int zeros = 0;
  for (int i : {62, 63, 64, 74}) zeros += Board::background(i) == 0;
  EXPECT_EQ(pm2::pm2cat3, goal0 - zeros);
}

TEST(Map2Taps, TheFallMovesAnObjectStraightDownOntoItsCell) {
  Board b;
  b.lay({".......", ".......", ".......", ".......", ".......", "...44..", "......."});
  eng::Object* above = pm2::cellObject(14);
  ASSERT_NE(above, nullptr);
  b.tap(64);
  b.tick(m2::kToRefill);
  // One hole below it in column 4: the top tile now stands for cell 24.
  EXPECT_EQ(above->name(), "Clon24");
  EXPECT_FLOAT_EQ(above->position().y, pm2::pm2v33[14].y - 0.1f);
  EXPECT_FLOAT_EQ(above->position().x, pm2::pm2v33[14].x);
  b.tick(20);
  EXPECT_EQ(above->position(), pm2::pm2v33[24]);
}
