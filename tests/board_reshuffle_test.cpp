// The dead-board check of the campaign board and its reshuffle.
#include <map>
#include <set>

#include "tests/board_fixture.h"

using namespace boardtest;
using game::click333;
using game::tab3;

namespace {

class Reshuffle : public ::testing::Test {
 protected:
  test::Game g{61};
  void SetUp() override {
    load(g, 1, true);
    settle(g);
    layDeadBoard();
    eng::logClear();
  }
};

}  // namespace

TEST(MoveCheck, NeighbourStepsStayInThePlayArea) {
  struct Case {
    int cell;
    int want[8];  // yyy = 1..8: -1 +1 -10 +10 -9 +9 -11 +11
  } cases[] = {
      {44, {43, 45, 34, 54, 35, 53, 33, 55}},
      {11, {0, 12, 0, 21, 0, 0, 0, 22}},
      {77, {76, 0, 67, 0, 0, 0, 66, 0}},
      {17, {16, 0, 0, 27, 0, 26, 0, 0}},
      {71, {0, 72, 61, 0, 62, 0, 0, 0}},
  };
  for (const Case& c : cases)
    for (int y = 1; y <= 8; ++y) EXPECT_EQ(tab3::qwer(c.cell, y), c.want[y - 1]) << c.cell << " step " << y;
  EXPECT_EQ(tab3::qwer(44, 0), 0);
  EXPECT_EQ(tab3::qwer(44, 9), 0);
  EXPECT_EQ(tab3::qwer(2147483647, 2), 0) << "no overflow";
}

TEST_F(Reshuffle, ChainsOnlyAlongTheEdgeCountAsDead) {
  // 11 12 13 in row 1 and 17 27 37 in column 7 are playable chains, but the
  // check looks at centre cells only.
  setKinds({11, 12, 13}, 3);
  setKinds({17, 27, 37}, 1);
  ASSERT_FALSE(tab3::chainPossible());
  T().proverkaHodov();
  EXPECT_GE(countLog(g, "PEREZAGRUZKA"), 1);
  EXPECT_TRUE(tab3::chainPossible());
}

TEST_F(Reshuffle, CentreCellsCountBombsAndEmptyCells) {
  struct Case {
    const char* what;
    void (*lay)();
  } cases[] = {
      {"bomb of kind 2 between two tiles of kind 2",
       [] {
         setKind(33, 12);  // 32 and 34 are kind 2 in the dead layout
       }},
      {"empty cell next to two tiles of kind 0",
       [] {
         clearCell(44);
         setKinds({43, 45}, 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    layDeadBoard();
    c.lay();
    eng::logClear();
    T().proverkaHodov();
    EXPECT_EQ(countLog(g, "PEREZAGRUZKA"), 0);
  }
}

TEST_F(Reshuffle, FullBoardSwaps24PairsAndTilesKeepTheirMultipliers) {
  struct Was {
    int cell, kind, mult;
    std::string text;
  };
  std::map<eng::Object*, Was> before;
  for (int r = 1; r <= 7; ++r)
    for (int c = 1; c <= 7; ++c) {
      int i = r * 10 + c;
      ASSERT_EQ(tab3::xxx[i], 1);
      before[obj(i)] = {i, tab3::sss[i], tab3::mmm[i], part(i, "tkkk")->text()};
    }
  ASSERT_EQ(before.size(), 49u);
  const int moves = tab3::hod;
  T().proverkaHodov();
  ASSERT_EQ(countLog(g, "PEREZAGRUZKA"), 1) << "this seed needs one reshuffle";
  int stayed = 0;
  std::set<int> cells;
  for (auto& [o, was] : before) {
    int now = click333::indexFromName(o->name());
    cells.insert(now);
    stayed += now == was.cell;
    EXPECT_EQ(tab3::sss[now], was.kind) << "tile from " << was.cell;
    EXPECT_EQ(tab3::mmm[now], was.mult) << "tile from " << was.cell;
    EXPECT_EQ(o->child("tkkk")->text(), was.text);
  }
  EXPECT_EQ(stayed, 1) << "24 swaps leave one of 49 tiles in place";
  EXPECT_EQ(cells.size(), 49u) << "every cell still has exactly one tile";
  EXPECT_EQ(tab3::hod, moves) << "moves are not touched";
  // The swapped tiles glide to their new cells.
  g.run("tick 80");
  for (auto& [o, was] : before) EXPECT_EQ(o->position(), tab3::v33[click333::indexFromName(o->name())]);
}

TEST_F(Reshuffle, HeldChainStaysWhereTheFingerIs) {
  drag(g, {44});
  eng::Object* held = obj(44);
  int kind = tab3::sss[44];
  T().proverkaHodov();
  EXPECT_GE(countLog(g, "PEREZAGRUZKA"), 1);
  EXPECT_EQ(obj(44), held);
  EXPECT_EQ(tab3::sss[44], kind);
  EXPECT_EQ(tab3::vvv[44], 2);
  EXPECT_EQ(chain(), (std::vector<int>{44}));
  g.run("release\ntick 1");
  EXPECT_EQ(tab3::vvv[44], 0);
}

TEST_F(Reshuffle, BoardNoArrangementCanFixIsLeftForThePlayer) {
  // Walls everywhere below row 1: no centre cell can ever have two tile
  // neighbours, but row 1 still holds a chain the player can play.
  for (int r = 2; r <= 7; ++r)
    for (int c = 1; c <= 7; ++c) wallCell(r * 10 + c);
  layAll(1);
  g.run("tick 1");
  EXPECT_FALSE(tab3::reshuffleCanHelp());
  T().proverkaHodov();
  EXPECT_EQ(countLog(g, "PEREZAGRUZKA"), 0) << "no pointless reshuffling";
  EXPECT_EQ(T().reshuffles, 0);
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(tab3::sss[10 + c], 1);
  play(g, {11, 12, 13});
  EXPECT_EQ(tab3::pause, 29) << "the edge chain still plays";
}

TEST_F(Reshuffle, RepeatedReshufflesStopAtTheBound) {
  // Only two tiles may move, and they are of one kind: no reshuffle helps,
  // though the quick test cannot tell (tiles that stay put).
  for (int i = 11; i <= 77; ++i)
    if (tab3::xxx[i] == 1) tab3::kkk[i] = 1;
  tab3::kkk[11] = tab3::kkk[13] = 0;
  ASSERT_EQ(tab3::sss[11], tab3::sss[13]);
  T().proverkaHodov();
  EXPECT_EQ(countLog(g, "PEREZAGRUZKA"), tab3::kMaxReshuffles);
  EXPECT_EQ(T().reshuffles, tab3::kMaxReshuffles);
  EXPECT_FALSE(tab3::chainPossible());
  // The board stays playable: a press still starts a chain.
  drag(g, {44});
  EXPECT_EQ(chain(), (std::vector<int>{44}));
  for (int i = 11; i <= 77; ++i) tab3::kkk[i] = 0;
}
