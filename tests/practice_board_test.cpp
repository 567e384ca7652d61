// The practice board: level formula, wall table, set-up, hand-drawn chains
// resolved on its own countdown, attack without the VIP factor.
#include <algorithm>

#include "board/twin.h"
#include "levels/catalog.h"
#include "progress/param.h"
#include "tests/practice_fixture.h"

using namespace practicetest;
using game::tab;

TEST(PracticeLevel, FormulaRows) {
  struct Row {
    int lvl, s1, s2, s3, s4, hod, cat1, cat2, dog1, dogH;
  } rows[] = {
      {1, 1, 2, 0, 3, 23, 39, 34, 1, 34500},  {2, 2, 3, 0, 1, 25, 42, 32, 2, 18750},
      {3, 3, 4, 0, 2, 27, 45, 40, 2, 20250},  {4, 0, 1, 2, 3, 22, 37, 27, 3, 11000},
      {11, 3, 4, 0, 2, 27, 45, 40, 3, 13500}, {30, 2, 3, 0, 1, 25, 42, 32, 9, 4999},
      {50, 2, 3, 0, 1, 25, 42, 32, 9, 8333},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("level " + std::to_string(r.lvl));
    test::Game g(5);
    load(g, r.lvl);
    EXPECT_EQ(tab::cat1who, r.s1);
    EXPECT_EQ(tab::cat2who, r.s2);
    EXPECT_EQ(tab::cat3who, r.s3);
    EXPECT_EQ(tab::cat4who, r.s4);
    EXPECT_EQ(tab::hod, r.hod);
    EXPECT_EQ(tab::cat1, r.cat1);
    EXPECT_EQ(tab::cat2, r.cat2);
    EXPECT_EQ(tab::dog1, r.dog1);
    EXPECT_EQ(tab::dogH, r.dogH);
    EXPECT_EQ(tab::dogH1, r.dogH);
    EXPECT_EQ(g.run("text thod"), "text thod: " + std::to_string(r.hod) + "\n");
  }
}

TEST(PracticeLevel, EveryLevelKeepsItsDogsAndKindsInRange) {
  // Saves can hold any level: none may name a kind outside 0..4 or a dog
  // count the one-digit defeat screen cannot show.
  for (int lvl : {-5, 0, 1, 7, 19, 99, 12345, 2147483647}) {
    SCOPED_TRACE("level " + std::to_string(lvl));
    test::Game g(5);
    load(g, lvl);
    EXPECT_GE(tab::dog1, 1);
    EXPECT_LE(tab::dog1, 9);
    for (int k : {tab::cat1who, tab::cat2who, tab::cat3who, tab::cat4who}) {
      EXPECT_GE(k, 0);
      EXPECT_LE(k, 4);
    }
    EXPECT_GT(tab::hod, 0);
    EXPECT_GT(tab::dogH, 0);
  }
  // A level leaving 3 when divided by 4 never makes a tile of kind 1.
  test::Game g(9);
  load(g, 7);
  settle(g);
  for (int i = 11; i <= 77; ++i)
    if (tab::xxx[i] == 1) {
      EXPECT_NE(tab::sss[i], 1) << "cell " << i;
    }
}

TEST(PracticeWalls, OwnTableWithMoreWallsOnLevelsOneTwoEight) {
  struct Case {
    int lvl;
    std::vector<int> walls;
  } cases[] = {
      {1, {12, 13, 14, 15, 16}},
      {2, {24, 25, 33, 35, 45, 54, 63, 64, 65}},
      {8, {11, 17, 34, 43, 44, 45, 54, 71, 77}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.lvl));
    test::Game g(3);
    load(g, c.lvl);
    EXPECT_GT(c.walls.size(), game::wallLayout(c.lvl).walls.size());
    std::vector<int> inner;
    for (int r = 1; r <= 7; ++r)
      for (int k = 1; k <= 7; ++k)
        if (tab::xxx[r * 10 + k] == 2) inner.push_back(r * 10 + k);
    EXPECT_EQ(inner, c.walls);
    EXPECT_EQ(tab::w000, 23 + static_cast<int>(c.walls.size()));
    for (int w : c.walls) {
      EXPECT_EQ(tab::sss[w], 5);
      EXPECT_EQ(tab::vvv[w], 1);
      EXPECT_NE(obj(w), nullptr);
    }
    EXPECT_NE(eng::E().find("Clon80"), nullptr);
  }
  // Other levels up to 25 share the campaign layouts; none come back after.
  EXPECT_EQ(tab::wallCells(13), game::wallLayout(13).walls);
  for (int lvl : {26, 27, 50, 51, 1000}) {
    test::Game g(3);
    load(g, lvl);
    EXPECT_EQ(tab::w000, 23) << "level " << lvl;
  }
}

TEST(PracticeBoard, FillsWithPracticeMultipliersAndNoBombs) {
  test::Game g(11);
  load(g, 30);
  settle(g);
  int tiles = 0, x2 = 0;
  for (int i = 11; i <= 77; ++i) {
    if (tab::xxx[i] != 1) continue;
    ++tiles;
    EXPECT_TRUE(tab::mmm[i] == 0 || tab::mmm[i] == 2 || tab::mmm[i] == 3) << "cell " << i;
    EXPECT_LT(tab::sss[i], 5);
    x2 += tab::mmm[i] == 2;
    ASSERT_NE(obj(i), nullptr);
    EXPECT_NE(obj(i)->child("clon1000"), nullptr);
  }
  EXPECT_EQ(tiles, 49);
  EXPECT_LT(x2, 20);
  EXPECT_EQ(T().bombKol, 10000);
  // Tiles reach their slots fast: one world unit a tick.
  for (int i = 11; i <= 77; ++i)
    if (tab::xxx[i] == 1) {
      EXPECT_EQ(obj(i)->position(), tab::v33[i]);
    }
}

namespace {

class HandChain : public ::testing::Test {
 protected:
  test::Game g{21};
  void SetUp() override {
    load(g, 30);
    settle(g);
    layKinds(deadKind);
    tab::dogH = tab::dogH1 = 100000;
  }
  void drag(std::initializer_list<int> cells) {
    std::string s;
    bool first = true;
    for (int c : cells) {
      s += (first ? "press " : "move ") + name(c) + "\n";
      first = false;
    }
    g.run(s + "tick 1");
  }
};

}  // namespace

TEST_F(HandChain, CommittedChainIsRemovedDamagesAndSpendsAMove) {
  for (int c : {11, 12, 13, 14, 15}) tab::sss[c] = 4;
  tab::mmm[13] = 2;
  const int hod = tab::hod;
  drag({11, 12, 13, 14, 15});
  EXPECT_EQ(tab::list.size(), 5u);
  // Only the pressed cell carries the head mark.
  EXPECT_NE(obj(11)->child("clon2000")->sprite()->name, "pusto");
  EXPECT_EQ(obj(12)->child("clon2000")->sprite()->name, "pusto");
  g.run("release\ntick 1");
  EXPECT_EQ(tab::pause, 99);
  EXPECT_FALSE(tab::ClickTable);
  for (int c : {11, 12, 13, 14, 15}) {
    EXPECT_EQ(tab::xxx[c], 0) << c;
    EXPECT_EQ(tab::vvv[c], 0) << c;
    EXPECT_EQ(tab::kkk[c], 0) << c;
  }
  EXPECT_EQ(tab::click, 0);
  EXPECT_TRUE(tab::list.empty());
  // Weighted size 6 (one x2) times the block value, the 5-cell band 1.2, no VIP.
  const int expect = game::twin::truncToInt(6.0 * game::twin::blockValue(4) * 1.2);
  EXPECT_EQ(tab::dogH, 100000 - expect);
  EXPECT_EQ(tab::proCat1 + tab::proCat2 + tab::proCat3 + tab::proCat4, 0);  // kind 4 is no slot of level 30
  g.run("tick 19");
  EXPECT_EQ(tab::hod, hod - 1);
  EXPECT_FALSE(tab::ClickTable);
  g.run("tick 79");
  EXPECT_TRUE(tab::ClickTable);
  EXPECT_EQ(tab::pause, 1);
}

TEST_F(HandChain, ShortChainIsDroppedAndNothingIsSpent) {
  tab::sss[11] = tab::sss[12] = 4;
  const int hod = tab::hod;
  drag({11, 12});
  g.run("release\ntick 150");
  EXPECT_EQ(tab::hod, hod);
  EXPECT_EQ(tab::xxx[11], 1);
  EXPECT_EQ(tab::vvv[11], 0);
  EXPECT_EQ(obj(11)->child("clon2000")->sprite()->name, "pusto");
}

TEST_F(HandChain, VipAttackBonusDoesNotApply) {
  game::vip::pUvelAt = 50;
  for (int c : {11, 12, 13}) tab::sss[c] = 4;
  drag({11, 12, 13});
  g.run("release\ntick 1");
  EXPECT_EQ(tab::dogH, 100000 - 3 * game::twin::blockValue(4));
}
