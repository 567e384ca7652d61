// Level formula and wall layouts, directly and through the board's set-up.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>

#include "levels/catalog.h"
#include "progress/param.h"
#include <algorithm>
#include <iterator>
#include "tests/harness.h"

namespace {

// One expected set-up: s1 to s4 are compared with cat1who to cat4who, the other columns with the
// parameters of the same name.
struct Row {
  int level, s1, s2, s3, s4, hod, dog1, dogH, cat1, cat2, layout;
};
// The rows sit around the points where the cycles wrap. The four s columns repeat every 4 levels,
// so level 5 matches level 1. The layout repeats every 25: level 26 is back at 1, and level 100
// gives (100 - 1) % 25 + 1 = 25. In these rows cat2 is 5 below cat1.
const Row kRows[] = {
    {1, 1, 2, 4, 0, 33, 1, 66176, 47, 42, 1},   {2, 2, 3, 0, 4, 35, 2, 24780, 35, 30, 2},
    {3, 3, 4, 2, 0, 37, 2, 39160, 55, 50, 3},   {4, 0, 1, 2, 4, 32, 3, 26253, 55, 50, 4},
    {5, 1, 2, 4, 0, 33, 4, 20160, 56, 51, 5},   {6, 2, 3, 0, 4, 35, 5, 12742, 44, 39, 6},
    {7, 3, 4, 2, 0, 37, 6, 9464, 39, 34, 7},    {8, 0, 1, 2, 4, 31, 7, 7320, 35, 30, 8},
    {9, 1, 2, 4, 0, 31, 8, 6624, 36, 31, 9},    {10, 2, 3, 0, 4, 30, 9, 5426, 33, 28, 10},
    {11, 3, 4, 2, 0, 37, 3, 28272, 57, 52, 11}, {12, 0, 1, 2, 4, 31, 3, 20445, 41, 36, 12},
    {25, 1, 2, 4, 0, 33, 4, 17600, 44, 39, 25}, {26, 2, 3, 0, 4, 32, 5, 15115, 47, 42, 1},
    {50, 2, 3, 0, 4, 32, 9, 8800, 44, 39, 25},  {51, 3, 4, 2, 0, 25, 3, 28325, 47, 42, 1},
    {100, 0, 1, 2, 4, 25, 9, 10755, 44, 39, 25}, {101, 1, 2, 4, 0, 23, 3, 34592, 47, 42, 1},
};

TEST(LevelFormula, TellingRows) {
  for (const Row& r : kRows) {
    game::LevelParams p = game::campaignLevel(r.level, 5, 0, 1, 0, 0);
    EXPECT_EQ((std::vector<int>{p.cat1who, p.cat2who, p.cat3who, p.cat4who, p.hod, p.dog1, p.dogH, p.cat1, p.cat2,
                                p.layout}),
              (std::vector<int>{r.s1, r.s2, r.s3, r.s4, r.hod, r.dog1, r.dogH, r.cat1, r.cat2, r.layout}))
        << "level " << r.level;
  }
}

TEST(LevelFormula, ExtraMovesOnlyOnTheirLevelVipMovesEverywhere) {
  // Level 7 has 37 moves of its own. The 3 extra count only when the third and fourth arguments
  // are equal, giving 40; the last argument is added even when they differ, so 37 + 2 = 39.
  EXPECT_EQ(game::campaignLevel(7, 5, 7, 7, 3, 0).hod, 40);
  EXPECT_EQ(game::campaignLevel(7, 5, 8, 7, 3, 0).hod, 37) << "record level differs from levelPlusHod";
  EXPECT_EQ(game::campaignLevel(7, 5, 8, 7, 3, 2).hod, 39);
}

TEST(LevelFormula, OutOfRangeLevelsAreSafe) {
  // A stored level below 1 plays as level 1; huge ones do not overflow.
  for (int L : {0, -1, INT_MIN}) {
    game::LevelParams p = game::campaignLevel(L, 5, 0, 1, 0, 0);
    // 33, 66176 and 1 are the hod, dogH and layout of the level 1 row above.
    EXPECT_EQ(p.hod, 33) << L;
    EXPECT_EQ(p.dogH, 66176) << L;
    EXPECT_EQ(p.layout, 1) << L;
  }
  game::LevelParams big = game::campaignLevel(INT_MAX, 5, 0, 1, 0, 0);
  EXPECT_GT(big.dogH, 0);
  EXPECT_GE(big.layout, 1);
  EXPECT_LE(big.layout, 25);
  EXPECT_GE(big.hod, 20);
  // Level 3 has 37 moves of its own, so 37 + INT_MAX + INT_MAX does not fit an int; the sum must
  // stop at INT_MAX.
  game::LevelParams extra = game::campaignLevel(3, 5, 3, 3, INT_MAX, INT_MAX);
  EXPECT_EQ(extra.hod, INT_MAX) << "extra moves saturate";
}

TEST(LevelFormula, AllLayoutsInsideThePlayArea) {
  for (int n = 1; n <= 25; ++n) {
    const game::WallLayout& w = game::wallLayout(n);
    EXPECT_GE(w.cat1, 30);
    // A cell number is row * 10 + column: 34 is row 3, column 4. Rows and columns 0 and 8 are
    // border, so a layout may name only 1 to 7 in both digits.
    for (int c : w.walls) {
      EXPECT_GE(c / 10, 1);
      EXPECT_LE(c / 10, 7);
      EXPECT_GE(c % 10, 1);
      EXPECT_LE(c % 10, 7);
    }
  }
}

// The board scene, set up for every telling row through a script.
TEST(BoardSetUp, TellingRowsThroughAScript) {
  for (const Row& r : kRows) {
    test::Game g;
    g.engine().loadSceneNow("main");
    std::ostringstream s;
    // The record saves itself when the map starts, so the stored level is
    // changed after that and the map entered again to load it.
    s << "tick 1\nset level " << r.level << "\nload main\ntick 1\nload play333\ntick 2\n";
    g.run(s.str());
    EXPECT_EQ(g.field("tab3.catList"), std::to_string(r.s1) + " " + std::to_string(r.s2) + " " +
                                           std::to_string(r.s3) + " " + std::to_string(r.s4));
    EXPECT_EQ(g.field("tab3.hod"), std::to_string(r.hod)) << r.level;
    EXPECT_EQ(g.field("tab3.dog1"), std::to_string(r.dog1));
    EXPECT_EQ(g.field("tab3.dogH"), std::to_string(r.dogH));
    EXPECT_EQ(g.field("tab3.dogH1"), std::to_string(r.dogH));
    EXPECT_EQ(g.field("tab3.cat1"), std::to_string(r.cat1));
    EXPECT_EQ(g.field("tab3.cat2"), std::to_string(r.cat2));
    // Both commands go in one script, so their lines come back joined in the order they were run.
    EXPECT_EQ(g.run("text thod\ntext tlvl"),
              "text thod: " + std::to_string(r.hod) + "\ntext tlvl: Level - " + std::to_string(r.level) + "\n");
    // Walls: border cells and exactly the layout's cells.
    std::istringstream xs(g.field("tab3.xxx"));
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<int> xxx((std::istream_iterator<int>(xs)), std::istream_iterator<int>());
    // Indexes run from 0 to 88, the bottom right corner. This is an ASSERT because the checks
    // below index the vector directly.
    ASSERT_EQ(xxx.size(), 89u);
    const auto& walls = game::wallLayout(r.layout).walls;
    for (int row = 1; row <= 7; ++row)
      for (int col = 1; col <= 7; ++col) {
        int i = row * 10 + col;
        bool wall = std::find(walls.begin(), walls.end(), i) != walls.end();
        // Comparing two truth values catches both a wall that is absent and one the layout does
        // not name.
        EXPECT_EQ(xxx[static_cast<size_t>(i)] == 2, wall) << "level " << r.level << " cell " << i;
      }
    for (int i : {10, 20, 80, 88, 18, 85}) EXPECT_EQ(xxx[static_cast<size_t>(i)], 2) << i;
  }
}

TEST(BoardSetUp, WallObjectsBombThresholdAndRepeatLoads) {
  test::Game g;
  g.engine().loadSceneNow("play333");
  g.run("tick 1");
  // The 30 characters end right after "x=-2.5", so further digits and the other properties are not
  // compared.
  EXPECT_EQ(g.run("object Clon80").substr(0, 30), "object Clon80: active=1 x=-2.5") << "row 8, column 0";
  // These are the first twelve entries: index 10, the left border cell of row 1, holds 5, and
  // index 11, the first cell of the play area, holds 0.
  EXPECT_EQ(g.field("tab3.sss").substr(0, 24), "0 0 0 0 0 0 0 0 0 0 5 0 ");
  EXPECT_EQ(g.field("tab3.bombKol"), "30");
  // The VIP bonus lowers the threshold, never below 10.
  for (auto [bis, want] : {std::pair{25, "10"}, std::pair{6, "24"}, std::pair{0, "30"}}) {
    // While h lives the global engine and store are its own; its destructor gives them back to g.
    // The statics are not given back, but g loads its scene again before its fields are next read.
    test::Game h;
    // Set after the constructor, which resets the statics, and before the load, since the
    // threshold is read with no tick in between. A bonus of 6 gives 30 - 6 = 24, while 30 - 25 = 5
    // is raised to 10.
    game::vip::pBombPadBis = bis;
    h.engine().loadSceneNow("play333");
    EXPECT_EQ(h.field("tab3.bombKol"), want) << bis;
  }
  // A second load starts from the same state as the first.
  g.run("tick 200\nload play333\ntick 2");
  // An empty string here means the field was printed with no value; output without the expected
  // prefix would give "?" instead.
  EXPECT_EQ(g.field("tab3.list"), "");
  EXPECT_EQ(g.field("tab3.bombList"), "");
  EXPECT_EQ(g.field("tab3.raki"), "");
  EXPECT_EQ(g.field("tab3.bomb"), "0 0 0 0 0");
  EXPECT_EQ(g.field("tab3.ClickTable"), "true");
}

}  // namespace
