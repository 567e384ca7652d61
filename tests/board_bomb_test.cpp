// Bomb tiles on the campaign board: making them, arming, carrying, stepping
// back, blasts three levels deep and their removal.
#include "tests/board_fixture.h"

using namespace boardtest;
using game::click333;
using game::tab3;

namespace {

// Runs on level 1, settled and without its walls. A cell is row * 10 + column, both 1 to 7, and
// kind 10 + k is the bomb of cat kind k. The tab3 arrays are static, so tests reset chain marks
// they set by hand.
class Bombs : public ::testing::Test {
 protected:
  test::Game g{23};
  void SetUp() override {
    load(g, 1, true);
    settle(g);
  }
  click333& handler() { return *obj(77)->get<click333>(); }
  // Cells marked as blast outside the chain, in cell order.
  static std::vector<int> marked() {
    std::vector<int> v;
    // The range also takes in indices that are no cells, such as 18 or 28, so a blast that runs
    // over the right edge shows up here.
    for (int i = 11; i <= 77; ++i)
      if (tab3::bbb[i] == 1 && tab3::vvv[i] != 2) v.push_back(i);
    return v;
  }
  // bombList may name a cell several times while its mark is a single flag, so duplicates go
  // before the two are compared.
  static std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
  }
  static std::vector<int> cellsOfKind(int kind, int row) {
    std::vector<int> v;
    for (int c = 1; c <= 7; ++c)
      if (tab3::xxx[row * 10 + c] == 1 && tab3::sss[row * 10 + c] == kind) v.push_back(row * 10 + c);
    return v;
  }
};

}  // namespace

TEST(BombMaking, NewBombTakesATileOfTheTopmostRowThatHasOne) {
  auto cellsOfKind = [](int kind, int row) {
    std::vector<int> v;
    for (int c = 1; c <= 7; ++c)
      if (tab3::xxx[row * 10 + c] == 1 && tab3::sss[row * 10 + c] == kind) v.push_back(row * 10 + c);
    return v;
  };
  // Rows above the target row hold only walls and bomb tiles.
  for (int blocked = 0; blocked <= 4; ++blocked) {
    SCOPED_TRACE("rows blocked: " + std::to_string(blocked));
    test::Game gg(31 + static_cast<uint64_t>(blocked));
    load(gg, 1, true);
    settle(gg);
    layAll(1);
    for (int r = 1; r <= blocked; ++r)
      for (int c = 1; c <= 7; ++c) {
        if (c % 3 == 0) wallCell(r * 10 + c);
        else setKind(r * 10 + c, 13);
      }
    for (int c = 1; c <= 7; ++c)
      if (tab3::xxx[50 + c] == 1) part(50 + c, "tkkk")->setText("x3");
    tab3::bomb[2] = 30;
    T().fun_bomb();
    std::vector<int> made;
    for (int r = 1; r <= 7; ++r) {
      auto v = cellsOfKind(12, r);
      made.insert(made.end(), v.begin(), v.end());
    }
    // Row 5 still holds ordinary tiles here, but the search ends at row 4, so no bomb is made and
    // the count is kept.
    if (blocked == 4) {
      EXPECT_TRUE(made.empty());
      EXPECT_EQ(tab3::bomb[2], 30) << "tried again after the next move";
      EXPECT_EQ(tab3::bombEst[2], 0);
      continue;
    }
    ASSERT_EQ(made.size(), 1u);
    int at = made[0];
    // With 2 rows blocked the bomb must stand in 31 to 37.
    EXPECT_EQ(at / 10, blocked + 1);
    EXPECT_EQ(tab3::mmm[at], 1);
    EXPECT_EQ(spriteOf(at, "clon1000"), "bomb2");
    EXPECT_EQ(part(at, "tkkk")->text(), "");
    EXPECT_EQ(tab3::bomb[2], 0);
    EXPECT_EQ(tab3::bombEst[2], 1);
  }
}

TEST_F(Bombs, TwoKindsInOneMoveTakeDifferentTiles) {
  layAll(1);
  for (int c = 1; c <= 7; ++c) setKind(10 + c, 14);
  setKind(13, 1);  // the only candidate of row 1
  tab3::bomb[0] = tab3::bomb[1] = 30;
  // The count is high enough, since 30 suffices for kinds 0 and 1. It is bombEst that holds this
  // kind back, and the count stays unspent.
  tab3::bomb[2] = 45;
  tab3::bombEst[2] = 1;  // one is on the board already
  T().fun_bomb();
  EXPECT_EQ(tab3::sss[13], 10) << "kind 0 goes first";
  EXPECT_EQ(cellsOfKind(11, 2).size(), 1u) << "kind 1 finds row 1 taken";
  EXPECT_TRUE(cellsOfKind(12, 2).empty() && cellsOfKind(12, 3).empty());
  EXPECT_EQ(tab3::bomb[2], 45);
  EXPECT_EQ((std::vector<int>(tab3::bombEst, tab3::bombEst + 5)), (std::vector<int>{1, 1, 1, 0, 0}));
}

TEST_F(Bombs, AMoveThatReachesTheCountMakesTheBomb) {
  layAll(0);
  setKinds({71, 72, 73}, 1);
  // Three removed tiles bring this to 31. The release tick only counts them; next1, nine ticks
  // later, makes the bomb and sets the count back to 0.
  tab3::bomb[1] = 28;
  tab3::hod = 10;
  play(g, {71, 72, 73});
  EXPECT_EQ(tab3::bomb[1], 31) << "counted at the removal";
  EXPECT_EQ(tab3::bombEst[1], 0);
  g.run("tick 9");  // next1
  EXPECT_EQ(tab3::bomb[1], 0);
  EXPECT_EQ(tab3::bombEst[1], 1);
  EXPECT_EQ(cellsOfKind(11, 1).size(), 1u);
}

TEST_F(Bombs, BlastStaysInsideThePlayArea) {
  // The expected order follows the offsets +9 -9 +11 -11 +10 -10 +1 -1 from the centre. For 17
  // that leaves 26, 27 and 16, because 28 and 18 lie past column 7. Cells in chainCells are left
  // out of the list.
  struct Case {
    int centre;
    std::vector<int> chainCells;
    std::vector<int> listed;
  } cases[] = {
      {11, {}, {22, 21, 12}},
      {11, {12}, {22, 21}},
      {17, {}, {26, 27, 16}},
      {71, {}, {62, 61, 72}},
      {77, {}, {66, 67, 76}},
      {44, {}, {53, 35, 55, 33, 54, 34, 45, 43}},
  };
  layAll(0);
  for (const Case& cs : cases) {
    SCOPED_TRACE("blast around " + std::to_string(cs.centre));
    for (int c : cs.chainCells) tab3::vvv[c] = 2;
    handler().bombFun(cs.centre, 1);
    EXPECT_EQ(tab3::bombList, cs.listed);
    EXPECT_EQ(marked(), sorted(cs.listed));
    // A second argument of 0 takes the blast back: it must empty the list and clear the marks that
    // the call with 1 set.
    handler().bombFun(cs.centre, 0);
    EXPECT_TRUE(tab3::bombList.empty());
    EXPECT_TRUE(marked().empty());
    for (int c : cs.chainCells) tab3::vvv[c] = 0;
  }
}

TEST_F(Bombs, BombsInABlastGoOffTwoLevelsDeepAndListCellsAgain) {
  layAll(0);
  // Being in the chain keeps 44 out of the nested blasts too, which is why 45 and 55 list seven
  // cells each and not eight.
  tab3::vvv[44] = 2;  // the chain head carrying the bomb
  setKind(45, 13);
  setKind(55, 14);
  handler().bombFun(44, 1);
  const std::vector<int> l1 = {53, 35, 55, 33, 54, 34, 45, 43};
  const std::vector<int> around45 = {54, 36, 56, 34, 55, 35, 46};
  const std::vector<int> around55 = {64, 46, 66, 65, 45, 56, 54};
  // 43 is examined first, then 45 (whose own blast sets off 55 at the third
  // level), then 34, 54, 33 and 55 (which sets off 45 at the third level).
  std::vector<int> want = l1;
  // That makes 8 + 4 x 7 = 36 entries. 45 and 55 lie in each other's blast, so the depth limit is
  // what ends the recursion: a bomb met at the third level is listed but not set off.
  for (const auto* part : {&around45, &around55, &around55, &around45}) want.insert(want.end(), part->begin(), part->end());
  EXPECT_EQ(tab3::bombList, want);
  tab3::vvv[44] = 0;
}

TEST_F(Bombs, ArmCarryAndStepBackMoveTheBombWithTheHead) {
  layAll(2);
  setKind(34, 12);
  setKind(32, 13);  // another kind's bomb
  drag(g, {33, 32});
  EXPECT_EQ(chain(), (std::vector<int>{33})) << "a bomb of another kind cannot be taken";
  slide(g, {33, 34});  // arm
  EXPECT_EQ(chain(), (std::vector<int>{33, 34}));
  // bombActiv is the chain cell just before the bomb tile, and bombActivEnd is the cell where the
  // bomb is now.
  EXPECT_EQ(tab3::bombActiv, 33);
  EXPECT_EQ(tab3::bombActivEnd, 34);
  EXPECT_EQ(tab3::bbb[34], 1);
  EXPECT_EQ(tab3::bombList, (std::vector<int>{43, 25, 45, 23, 44, 24, 35}));
  EXPECT_EQ(spriteOf(34, "clon1000"), "bomb2");

  slide(g, {35});  // carry
  EXPECT_EQ(chain(), (std::vector<int>{33, 34, 35}));
  EXPECT_EQ(tab3::bombActivEnd, 35);
  EXPECT_EQ(spriteOf(35, "clon1000"), "bomb2");
  EXPECT_EQ(spriteOf(34, "clon1000"), "cat2");
  EXPECT_EQ(tab3::bbb[34], 0);
  EXPECT_EQ(tab3::bombList, (std::vector<int>{44, 26, 46, 24, 45, 25, 36}));
  // 23 and 43 belong only to the blast around 34, so a mark left on them would fail here.
  EXPECT_EQ(marked(), sorted(tab3::bombList)) << "the old blast is cleared";

  slide(g, {34});  // step back while carrying
  EXPECT_EQ(chain(), (std::vector<int>{33, 34}));
  EXPECT_EQ(tab3::bombActiv, 33);
  EXPECT_EQ(tab3::bombActivEnd, 34);
  EXPECT_EQ(spriteOf(34, "clon1000"), "bomb2");
  EXPECT_EQ(spriteOf(35, "clon1000"), "cat2");
  EXPECT_EQ(tab3::vvv[35], 0);
  EXPECT_EQ(spriteOf(35, "clon2000"), "pusto");
  EXPECT_EQ(spriteOf(34, "clon2000"), "mark0");
  EXPECT_EQ(tab3::bombList, (std::vector<int>{43, 25, 45, 23, 44, 24, 35}));
  EXPECT_EQ(marked(), sorted(tab3::bombList));

  slide(g, {33});  // step back off the bomb tile
  EXPECT_EQ(chain(), (std::vector<int>{33}));
  EXPECT_EQ(tab3::bombActiv, 0);
  EXPECT_EQ(tab3::bombActivEnd, 0);
  EXPECT_EQ(spriteOf(34, "clon1000"), "bomb2");
  EXPECT_EQ(spriteOf(33, "clon1000"), "cat2");
  EXPECT_TRUE(tab3::bombList.empty());
  // Reads bbb directly because marked() skips chain cells, and 33 is still in the chain.
  for (int i = 11; i <= 77; ++i) EXPECT_EQ(tab3::bbb[i], 0) << "cell " << i;
  EXPECT_EQ(tab3::sss[34], 12);
}

TEST_F(Bombs, CommittedBlastIsRemovedCountedAndUsedUp) {
  layAll(1);
  game::param::cat3lvl = 2;
  setKind(26, 3, 2);  // x2 tile of cat level 2: 2 x 220
  setKind(36, 11);    // the chain's bomb
  setKind(46, 14);    // another bomb inside the blast
  tab3::bombEst[1] = tab3::bombEst[4] = 1;
  tab3::dogH = tab3::dogH1 = 100000;
  // Starting from 0, the counts below come from this removal alone. Kind 1 gets 3 chain tiles and
  // 8 blasted ones, 11 in all, without the bomb in 36. Kind 3 gets 2 from its single x2 tile.
  tab3::bomb[1] = tab3::bomb[3] = 0;
  drag(g, {33, 36});
  EXPECT_EQ(chain(), (std::vector<int>{33, 34, 35, 36}));
  // 4 x 200 for the chain; first blast 45 27 47 25 46 26 37 = 5 x 200 + 160 + 440;
  // the bomb in 46 lists 55 37 57 56 47 45 again: 6 x 200.
  EXPECT_EQ(g.run("text tdogattack"), "text tdogattack: 3600\n");
  g.run("release\ntick 1");
  // Fourteen different cells go: 4 of the chain, 7 of the first blast, and 55, 56 and 57 from the
  // second. 37, 45 and 47 are listed twice, so they add damage twice but are removed and counted
  // once.
  for (int c : {33, 34, 35, 36, 25, 26, 27, 37, 45, 46, 47, 55, 56, 57}) EXPECT_EQ(tab3::xxx[c], 0) << c;
  EXPECT_EQ(tab3::xxx[44], 1);
  EXPECT_EQ(tab3::bomb[1], 11);
  EXPECT_EQ(tab3::bomb[3], 2);
  EXPECT_EQ(tab3::bombEst[1], 0);
  EXPECT_EQ(tab3::bombEst[4], 0);
  EXPECT_EQ(tab3::dogH, 100000 - 3600);
  EXPECT_EQ(tab3::raki.size(), 14u);
  EXPECT_TRUE(tab3::bombList.empty());
  EXPECT_TRUE(marked().empty());
  // The next chain deals only its own damage.
  g.run("tick 30");
  settle(g);
  layAll(1);
  // 3 x 200 = 600; entries left over from the earlier blast would raise it.
  drag(g, {61, 62, 63});
  EXPECT_EQ(g.run("text tdogattack"), "text tdogattack: 600\n");
}
