// Second-map board: level parameters and the set-up of the scene.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "tests/map2_fixture.h"

using m2::Board;
using game::pm2;

// Every row builds a fresh board and holds the static fields, the log and the shown texts against
// one set of numbers. Levels 4 and 8 share their values because both leave the remainder 0 when
// divided by 4.
TEST(Map2Setup, LevelTableByLevel) {
  struct Row {
    int level;
    const char* logLine;
    // h1 to h3 are the goal kinds, c1 to c3 the counts still to remove, and filler is the fourth
    // kind on the board. The four kinds differ within a row: level 1 has 1, 2, 0 and 3.
    int hod, h1, h2, h3, c1, c2, c3, dogs, filler;
  };
  const Row rows[] = {
      {1, "hod=33 c1h=1 c2h=2 c3h0", 33, 1, 2, 0, 13, 14, 15, 3, 3},
      {2, "hod=36 c1h=2 c2h=3 c3h1", 36, 2, 3, 1, 15, 16, 17, 4, 0},
      {3, "hod=35 c1h=3 c2h=4 c3h2", 35, 3, 4, 2, 15, 16, 17, 5, 0},
      {4, "hod=32 c1h=0 c2h=1 c3h4", 32, 0, 1, 4, 22, 23, 14, 2, 2},
      {8, "hod=32 c1h=0 c2h=1 c3h4", 32, 0, 1, 4, 22, 23, 14, 2, 2},
  };
  for (const Row& w : rows) {
    SCOPED_TRACE(w.level);
    Board b(w.level);
    ASSERT_EQ(b.logCount(w.logLine), 1);
    EXPECT_EQ(pm2::hod, w.hod);
    EXPECT_EQ(pm2::pm2Hcat1, w.h1);
    EXPECT_EQ(pm2::pm2Hcat2, w.h2);
    EXPECT_EQ(pm2::pm2Hcat3, w.h3);
    EXPECT_EQ(pm2::pm2cat1, w.c1);
    EXPECT_EQ(pm2::pm2cat2, w.c2);
    EXPECT_EQ(pm2::pm2cat3, w.c3);
    EXPECT_EQ(pm2::pm2dog1, w.dogs);
    // Vectors compare element by element, so the order counts as well: goals first, filler last.
    std::vector<int> kinds = {w.h1, w.h2, w.h3, w.filler};
    EXPECT_EQ(b.ctl().listCat1, kinds);
    // What the player reads.
    std::string out = b.run("text tlvl\ntext thod\ntext tcat1\ntext tcat2\ntext tcat3\ntext tdog1\nobject cat1\nobject cat3");
    EXPECT_NE(out.find("text tlvl: Level - " + std::to_string(w.level)), std::string::npos) << out;
    // The newline closes the number; without it 33 would also match a text of 330.
    EXPECT_NE(out.find("text thod: " + std::to_string(w.hod) + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("text tcat1: " + std::to_string(w.c1) + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("text tcat3: " + std::to_string(w.c3) + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("text tdog1: " + std::to_string(w.dogs) + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("object cat1: active=1") , std::string::npos) << out;
    EXPECT_NE(out.find("sprite=cat" + std::to_string(w.h1) + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("sprite=cat" + std::to_string(w.h3) + "\n"), std::string::npos) << out;
  }
}

TEST(Map2Setup, TwoDogsInTheTopRowAndTilesOfTheFourKinds) {
  std::set<int> left, right;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    Board b(1, seed);
    std::vector<int> dogs;
    for (int i = 11; i <= 77; ++i) {
      // A cell number is row times 10 plus column, so counting from 11 to 77 also passes 18, 19
      // and 20, which are not cells.
      if (!pm2::isCell(i)) continue;
      if (pm2::pm2xxx[i] == 2) {
        dogs.push_back(i);
        EXPECT_EQ(pm2::pm2sss[i], 10);
      } else {
        ASSERT_EQ(pm2::pm2xxx[i], 1) << i;
        EXPECT_NE(pm2::pm2sss[i], 4) << "the fifth kind of level 1 at " << i;
        EXPECT_GE(pm2::pm2sss[i], 0);
      }
      EXPECT_EQ(pm2::pm2vvv[i], 0);
      // Every object has come down into its own cell.
      eng::Object* o = pm2::cellObject(i);
      ASSERT_NE(o, nullptr) << i;
      EXPECT_EQ(o->position(), pm2::pm2v33[i]) << i;
    }
    // The scan goes upwards, so dogs[0] is the left dog. The size is asserted first because both
    // elements are read next.
    ASSERT_EQ(dogs.size(), 2u);
    EXPECT_TRUE(dogs[0] == 12 || dogs[0] == 13) << dogs[0];
    EXPECT_TRUE(dogs[1] == 15 || dogs[1] == 16) << dogs[1];
    left.insert(dogs[0]);
    right.insert(dogs[1]);
    EXPECT_EQ(Board::count(1), 47);
    EXPECT_EQ(pm2::click, 0);
    EXPECT_EQ(pm2::pause, 0);
    EXPECT_TRUE(pm2::pm2ClickTable);
  }
  // Both columns come up for each dog.
  EXPECT_EQ(left.size(), 2u);
  EXPECT_EQ(right.size(), 2u);
}

TEST(Map2Setup, ObjectsAreBornAboveTheBoardAndDropIntoPlace) {
  // The scene is loaded by hand because a Board is handed over with its objects already in their
  // cells, when the drop is over.
  test::Game g(5);
  game::resetMap2Statics();
  g.engine().loadSceneNow("playMap2");
  g.run("tick 1");  // the controller starts and builds the cells
  eng::Object* top = pm2::cellObject(11);
  eng::Object* bottom = pm2::cellObject(77);
  ASSERT_NE(top, nullptr);
  ASSERT_NE(bottom, nullptr);
  EXPECT_FLOAT_EQ(top->position().y, 0.5f);
  EXPECT_FLOAT_EQ(bottom->position().y, 0.5f);
  EXPECT_FLOAT_EQ(bottom->position().x, 1.98f);
  EXPECT_FLOAT_EQ(pm2::pm2v33[77].y, -4.4f);
  EXPECT_FLOAT_EQ(pm2::pm2v33[11].x, -1.86f);
  g.run("tick 9");  // 0.1 a tick: row 1 is reached in about 7
  EXPECT_EQ(top->position(), pm2::pm2v33[11]);
  EXPECT_GT(bottom->position().y, pm2::pm2v33[77].y);
  EXPECT_EQ(bottom->position().x, pm2::pm2v33[77].x);  // never sideways
  // The bottom row drops 4.9, from 0.5 to -4.4, which takes about 49 ticks at 0.1 each. The 9
  // ticks before and these 45 cover that.
  g.run("tick 45");
  EXPECT_EQ(bottom->position(), pm2::pm2v33[77]);
}

TEST(Map2Setup, ReenteringDuringAMoveStartsClean) {
  Board b;
  b.lay({"44.....", ".......", ".......", ".......", ".......", ".......", "......."});
  b.tap(11);
  ASSERT_EQ(pm2::click, 11);
  ASSERT_GT(pm2::pause, 20);
  // The board's state is static and outlives the scene, and the test resets nothing itself, so the
  // scene's own start has to clear the pending tap, the countdown and the marks.
  b.run("load playMap2\ntick 2");
  EXPECT_EQ(pm2::click, 0);
  EXPECT_EQ(pm2::clickBomb, 0);
  EXPECT_EQ(pm2::pause, 0);
  EXPECT_TRUE(Board::marked().empty());
  EXPECT_EQ(Board::count(1), 47);
}

TEST(Map2Setup, AbsurdStoredLevelsStillGiveAPlayableBoard) {
  // Stored values are not range-checked; none of these may overflow or index
  // outside the five cat pictures.
  for (int level : {INT_MAX, INT_MAX - 1, 0, -1, -7, INT_MIN}) {
    SCOPED_TRACE(level);
    Board b(level);
    pm2::Params p = pm2::levelParams(level);
    EXPECT_EQ(pm2::hod, p.hod);
    // The line above compares the field with the function that supplies it, so only these fixed
    // bounds catch an absurd number of moves.
    EXPECT_GE(pm2::hod, 20);
    EXPECT_LE(pm2::hod, 46);
    for (int k : b.ctl().listCat1) {
      EXPECT_GE(k, 0);
      EXPECT_LE(k, 4);
    }
    // The number of dogs is left open here; tiles and dogs together must still fill all 49 cells.
    EXPECT_EQ(Board::count(1) + Board::count(2), 49);
  }
  // The remainder is the mathematical one: level -1 plays like level 3.
  pm2::Params a = pm2::levelParams(-1), c = pm2::levelParams(3);
  EXPECT_EQ(a.h1, c.h1);
  EXPECT_EQ(a.filler, c.filler);
}
