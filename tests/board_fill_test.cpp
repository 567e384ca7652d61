// The campaign board's fill cycle: schedule, cascade, settle and cave steps,
// spawning, multipliers, gliding and the call of the move check.
#include <cmath>

#include "board/guide.h"
#include "tests/board_fixture.h"
#include "platform/strings.h"

using namespace boardtest;
using game::tab3;

namespace {

// Layout 1 (level 1) has walls in 12 and 16; a straight fall leaves the
// cells below them empty.
bool straightFallReaches(int cell, int rows) {
  int r = cell / 10, c = cell % 10;
  return r <= rows && c != 2 && c != 6;
}

void expectFilledRows(int rows, const char* when) {
  for (int r = 1; r <= 7; ++r)
    for (int c = 1; c <= 7; ++c) {
      int i = r * 10 + c;
      if (tab3::xxx[i] == 2) continue;
      EXPECT_EQ(tab3::xxx[i], straightFallReaches(i, rows) ? 1 : 0) << when << ", cell " << i;
      EXPECT_EQ(obj(i) != nullptr, tab3::xxx[i] == 1) << when << ", object of cell " << i;
    }
}

}  // namespace

TEST(BoardFill, StepsOnTheFifthTickAndEveryFifthAfter) {
  test::Game g(7);
  load(g, 1);
  g.run("tick 4");
  expectFilledRows(0, "tick 4");
  EXPECT_EQ(T().creatTab111, 2);

  g.run("tick 1");
  expectFilledRows(2, "tick 5");
  EXPECT_EQ(T().creatTab111, 3);
  // The tile just made in row 1 stands at the spawn point above the board;
  // the one that was made first has already been handed on to row 2.
  eng::Vec3 p = obj(11)->position();
  EXPECT_FLOAT_EQ(p.x, 0.64f - 2.5f);
  EXPECT_FLOAT_EQ(p.y, 0.5f);
  EXPECT_FLOAT_EQ(p.z, 0.0f);

  g.run("tick 4");
  expectFilledRows(2, "tick 9");
  g.run("tick 1");
  expectFilledRows(3, "tick 10");
  g.run("tick 20");
  expectFilledRows(7, "tick 30");
  EXPECT_EQ(T().creatTab111, 8);
}

TEST(BoardFill, TilesGlideATenthOfAUnitPerTick) {
  test::Game g(7);
  load(g, 1);
  g.run("tick 5");
  eng::Object* t = obj(21);  // spawned in row 1 this tick, already renamed
  eng::Vec3 a = t->position();
  g.run("tick 1");
  eng::Vec3 b = t->position();
  EXPECT_NEAR((b - a).length(), 0.1f, 1e-5f);
  // Straight towards the slot of its cell (z goes from 0 to -1 on the way).
  eng::Vec3 slot = tab3::v33[21];
  EXPECT_NEAR((slot - a).length() - (slot - b).length(), 0.1f, 1e-5f);
  g.run("tick 100");
  // By now it has fallen further; it rests exactly on its cell's slot.
  EXPECT_EQ(t->position(), tab3::v33[game::click333::indexFromName(t->name())]);
}

TEST(BoardFill, RestartAfterAMoveStepsFiveTicksAfterNext1) {
  test::Game g(7);
  load(g, 1, true);
  settle(g);
  setKinds({71, 72, 73}, tab3::cat1who);
  tab3::hod = 10;
  play(g, {71, 72, 73});  // the release tick: removal
  g.run("tick 8");
  EXPECT_EQ(tab3::hod, 10);
  g.run("tick 1");  // next1
  EXPECT_EQ(tab3::hod, 9);
  EXPECT_EQ(T().creatTab111, 2);
  EXPECT_EQ(T().creatTab222, 0);
  EXPECT_EQ(T().creatTabOK, 1);
  g.run("tick 4");
  EXPECT_EQ(T().creatTab111, 2);
  g.run("tick 1");
  EXPECT_EQ(T().creatTab111, 3);
  // The gap in row 7 is reached by the sixth cascade step, 25 ticks later.
  g.run("tick 24");
  EXPECT_EQ(tab3::xxx[71], 0);
  g.run("tick 1");
  EXPECT_EQ(tab3::xxx[71], 1);
  EXPECT_NE(obj(71), nullptr);
}

TEST(BoardFill, Layout1SettlesDiagonallyIntoCell22) {
  for (bool leftMissing : {false, true}) {
    SCOPED_TRACE(leftMissing ? "cell 11 empty: from the upper right" : "from the upper left");
    test::Game g(11);
    load(g, 1);
    g.run("tick 34");
    EXPECT_EQ(tab3::xxx[22], 0);
    EXPECT_EQ(tab3::xxx[26], 0);
    EXPECT_EQ(T().creatTab111, 8);
    if (leftMissing) clearCell(11);
    int from = leftMissing ? 13 : 11;
    eng::Object* mover = obj(from);
    int kind = tab3::sss[from], mult = tab3::mmm[from];
    eng::Object* right = obj(15);
    g.run("tick 1");  // the first settle step
    EXPECT_EQ(mover->name(), "Clon22");
    EXPECT_EQ(tab3::sss[22], kind);
    EXPECT_EQ(tab3::mmm[22], mult);
    EXPECT_EQ(right->name(), "Clon26");
    // The emptied row-1 cells get new tiles in the same step.
    EXPECT_EQ(tab3::xxx[from], 1);
    EXPECT_NE(obj(from), mover);
    EXPECT_EQ(T().creatTabOK, 1);
    if (leftMissing) {
      EXPECT_EQ(tab3::xxx[11], 1);
    }
  }
}

TEST(BoardFill, SettleStepCountsOnlyRealChanges) {
  test::Game g(3);
  load(g, 1);
  settle(g);
  T().creatTab2();
  EXPECT_EQ(T().creatTabOK, 0) << "a full board changes nothing";
  clearCell(14);
  T().creatTab2();
  EXPECT_EQ(T().creatTabOK, 1) << "a spawn in row 1 is a change";
  EXPECT_EQ(tab3::xxx[14], 1);
  EXPECT_NE(obj(14), nullptr);
}

TEST(BoardFill, CaveStepFillsBelowAnEnclosedCellOneTilePerRow) {
  test::Game g(5);
  load(g, 1);
  settle(g);
  // 22 sits under walls 11, 12 and 13: nothing can ever fall into it.
  wallCell(11);
  wallCell(13);
  clearCell(22);
  clearCell(26);
  clearCell(32);
  clearCell(36);
  int k15 = tab3::sss[15], k21 = tab3::sss[21];
  eng::Object* o15 = obj(15);
  eng::Object* o21 = obj(21);
  g.engine().tick();  // the cleared objects are gone
  size_t logBefore = g.log().size();
  T().creatTabOK = 0;
  T().creatTab3();
  EXPECT_EQ(T().creatTabOK, 1);
  EXPECT_EQ(g.log().size() - logBefore, 2u);
  EXPECT_EQ(g.log().back(), "3=");
  EXPECT_EQ(tab3::xxx[22], 0) << "enclosed cell";
  EXPECT_EQ(tab3::sss[26], k15);
  EXPECT_EQ(o15->name(), "Clon26");
  EXPECT_EQ(tab3::sss[32], k21);
  EXPECT_EQ(o21->name(), "Clon32");
  EXPECT_EQ(tab3::xxx[36], 0) << "the rest of row 3 waits for the next step";
  EXPECT_EQ(tab3::xxx[15], 0) << "a cave step spawns nothing";
}

TEST(BoardFill, MultiplierTextShowsTheTilesMultiplier) {
  test::Game g(21);
  load(g, 1);
  settle(g);
  int shown = 0;
  for (int r = 1; r <= 7; ++r)
    for (int c = 1; c <= 7; ++c) {
      int i = r * 10 + c;
      if (tab3::xxx[i] != 1) continue;
      std::string want = tab3::mmm[i] > 1 ? eng::numbered("x", tab3::mmm[i]) : "";
      EXPECT_EQ(part(i, "tkkk")->text(), want) << "cell " << i;
      shown += !want.empty();
    }
  EXPECT_GT(shown, 0) << "seed 21 should give some multiplied tiles";
}

TEST(BoardFill, MovingBombShowsNoMultiplierText) {
  test::Game g(21);
  load(g, 1);
  settle(g);
  for (int kindOffset : {0, 10}) {
    SCOPED_TRACE(kindOffset ? "bomb tile" : "cat tile");
    int cell = kindOffset ? 44 : 45;
    setKind(cell, 2 + kindOffset, 2);
    part(cell, "tkkk")->setText("x2");
    obj(cell)->setPosition(tab3::v33[cell] + eng::Vec3{0, 0.5f, 0});
    g.run("tick 1");
    EXPECT_EQ(part(cell, "tkkk")->text(), kindOffset ? "" : "x2");
  }
}

TEST(BoardFill, MultiplierOddsFollowTheVipBonus) {
  struct Case {
    int p;
    double x2, x3, x4;
  } cases[] = {
      {0, 1.0 / 15, 14.0 / 15 / 25, 0},
      {3, 1.0 / 12, 11.0 / 12 / 22, 0},  // x4 still needs p >= 4
      {4, 1.0 / 11, 10.0 / 11 / 21, 10.0 / 11 * 20 / 21 / 31},
      {5, 1.0 / 10, 9.0 / 10 / 20, 9.0 / 10 * 19 / 20 / 30},
  };
  test::Game g(99);
  load(g, 1);
  const int n = 40000;
  for (const Case& cs : cases) {
    SCOPED_TRACE("p = " + std::to_string(cs.p));
    game::vip::ptUvelMnojBlok = cs.p;
    int count[5] = {};
    for (int i = 0; i < n; ++i) {
      T().fum_mmm(44);
      ASSERT_TRUE(tab3::mmm[44] == 0 || (tab3::mmm[44] >= 2 && tab3::mmm[44] <= 4));
      ++count[tab3::mmm[44]];
    }
    EXPECT_NEAR(count[2] / double(n), cs.x2, 0.006);
    EXPECT_NEAR(count[3] / double(n), cs.x3, 0.005);
    if (cs.x4 == 0) {
      EXPECT_EQ(count[4], 0);
    } else {
      EXPECT_NEAR(count[4] / double(n), cs.x4, 0.004);
    }
  }
}

TEST(BoardFill, MoveCheckRunsOnThe22ndQuietTick) {
  test::Game g(13);
  load(g, 1);
  // Find the settle step that changed nothing.
  int t = 0;
  for (; t < 400; ++t) {
    g.engine().tick();
    if (T().creatTab111 == 8 && T().creatTabOK == 0 && T().creatTab222 == 0) break;
  }
  ASSERT_LT(t, 400);
  layDeadBoard();
  g.run("tick 21");
  EXPECT_EQ(T().creatTab222, 21);
  EXPECT_EQ(countLog(g, "PEREZAGRUZKA"), 0);
  g.run("tick 1");
  EXPECT_EQ(T().creatTab222, 22);
  EXPECT_GE(countLog(g, "PEREZAGRUZKA"), 1);
  // Idle from now on: no further checks.
  int n = countLog(g, "PEREZAGRUZKA");
  layDeadBoard();
  g.run("tick 100");
  EXPECT_EQ(countLog(g, "PEREZAGRUZKA"), n);
}

TEST(BoardQuiet, ASettledBoardChangesNothingOnScreen) {
  // The window draws only on change; a quiet board must not cause frames
  // (the first-time guidance seen, and well before the idle hint is due).
  test::Game g(3);
  g.store().setInt("guidanceShown", 1);
  load(g, game::guide::kEarlyHintLevels + 1);  // past the levels with the early hint
  settle(g);
  g.run("move Clon44\ntick 2");  // a resting pointer over a tile
  const uint64_t v = g.engine().visualVersion();
  g.run("tick 300");
  EXPECT_EQ(g.engine().visualVersion(), v);
}

// The cell handler keeps the cell its name gives, and takes the new one as
// soon as the tile is renamed (by a fall, or here by hand).
TEST(BoardFill, ARenamedTileGlidesToItsNewCell) {
  test::Game g(7);
  load(g, 1, true);
  settle(g);
  eng::Object* t = obj(44);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->position(), tab3::v33[44]);
  struct Case {
    const char* name;
    eng::Vec3 goal;  // where the tile heads after the rename
  } cases[] = {{"Clon45", tab3::v33[45]}, {"Clon44", tab3::v33[44]}};
  for (const Case& c : cases) {
    const float before = (c.goal - t->position()).length();
    t->setName(c.name);
    g.run("tick 1");
    EXPECT_NEAR(before - (c.goal - t->position()).length(), 0.1f, 1e-5f) << c.name;
    g.run("tick 60");
    EXPECT_EQ(t->position(), c.goal) << c.name;
  }
  // A name that is no board cell: the handler leaves the tile where it is.
  t->setName("Clon9");
  const eng::Vec3 at = t->position();
  g.run("tick 10");
  EXPECT_EQ(t->position(), at);
  t->setName("Clon44");
}
