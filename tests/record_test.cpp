// Player record, VIP bonuses and the record's steps in the map scene.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "progress/param.h"
#include "tests/harness.h"

using game::param;
using game::vip;

namespace {

// Checks the player's record from its formulas up to the map scene that loads, corrects and saves
// it. The formula tests set param's static fields directly and call the functions, while the map
// tests seed the store first, load "main" and then read param, the store or the scene objects. The
// order matters, since map entry replaces the fields with stored values or first-run defaults. VIP
// bonuses are a separate step: vip::bonus turns the current param::vip into static bonus fields.
// The last test taps the developer controls without placing them in a scene.
TEST(RecordFormulas, UpgradeCostsByCatLevel) {
  test::Game g;
  // Starting from 10 at level 0, the steps are 18, 27, 36 and so on, growing by 9: level 2 costs
  // 10 + 18 + 27 = 55.
  const int fish[] = {28, 55, 91, 136, 190, 253, 325, 406, 496, 595};
  // Same shape with steps growing by 7: level 2 costs 10 + 14 + 21 = 45.
  const int gems[] = {24, 45, 73, 108, 150, 199, 255, 318, 388, 465};
  for (int L = 1; L <= 10; ++L) {
    param::cat2lvl = L;
    EXPECT_EQ(param::fun_catLevelUp(2, 1), fish[L - 1]) << "fish at level " << L;
    EXPECT_EQ(param::fun_catLevelUp(2, 2), gems[L - 1]) << "gems at level " << L;
  }
  struct Case {
    int kind, lvl, resurs, want;
  } cases[] = {
      {7, 1, 1, 10},   // a kind outside 0..4 counts as level -1
      {0, 1, 3, -1},   // unknown currency
      {0, 0, 1, 10},   // level 0 and below cost 10
      {0, -5, 2, 10},
      {0, INT_MAX, 1, INT_MAX},  // absurd saves saturate instead of overflowing or looping
      {0, INT_MIN, 2, 10},
  };
  for (auto& c : cases) {
    // Set for each case, though kind 7 never reads it: an unknown kind has level -1 and so falls
    // under the flat cost of 10.
    param::cat0lvl = c.lvl;
    EXPECT_EQ(param::fun_catLevelUp(c.kind, c.resurs), c.want) << c.kind << "/" << c.lvl << "/" << c.resurs;
  }
  EXPECT_EQ(param::fun_catLevel(5), -1);
  EXPECT_EQ(param::fun_catLevel(-1), -1);
}

TEST(RecordFormulas, VipExperienceAndLevelUp) {
  test::Game g;
  // Each level needs 10 * (level + 1) more than the one before, so level 3 needs 20 + 30 + 40 =
  // 90.
  const int need[] = {20, 50, 90, 140, 200, 270, 350, 440, 540, 650};
  for (int v = 1; v <= 10; ++v) {
    param::vip = v;
    EXPECT_EQ(param::fun_vipXpForNextLvl(), need[v - 1]);
  }
  param::vip = 0;
  EXPECT_EQ(param::fun_vipXpForNextLvl(), 0);
  param::vip = INT_MAX;
  EXPECT_EQ(param::fun_vipXpForNextLvl(), INT_MAX);

  // One call raises at most one level and carries the rest over. With 75 at level 1, the first
  // call takes 20 and leaves 55 at level 2; the second takes 50 and leaves 5 at level 3. At 19 the
  // cost of 20 is not met, so nothing changes.
  struct Case {
    int vip, xp, calls, wantVip, wantXp;
  } cases[] = {
      {1, 20, 1, 2, 0},  {1, 75, 1, 2, 55}, {1, 75, 2, 3, 5},
      {1, 19, 1, 1, 19}, {10, 900, 1, 10, 900},  // the top level keeps collecting
      {9, 540, 3, 10, 0},
  };
  for (auto& c : cases) {
    // A new game per case gives an empty store, without which the missing-key check below would
    // see keys written by an earlier case.
    test::Game fresh;
    param::vip = c.vip;
    param::vipXp = c.xp;
    for (int i = 0; i < c.calls; ++i) param::fun_vipPlus();
    EXPECT_EQ(param::vip, c.wantVip);
    EXPECT_EQ(param::vipXp, c.wantXp);
    if (c.wantVip != c.vip) {
      EXPECT_EQ(fresh.store().getInt("vip"), c.wantVip);
      EXPECT_EQ(fresh.store().getInt("vipXp"), c.wantXp);
    } else {
      EXPECT_FALSE(fresh.store().hasKey("vip")) << "nothing stored when nothing changes";
    }
  }
}

// Levels outside 1..10 must clear all six bonuses, not keep those of the previous row.
TEST(VipBonus, TableRowsAndOutOfRange) {
  test::Game g;
  struct Row {
    int v, dop, at, dob, bomb, mnoj, umen;
  } rows[] = {
      {1, 0, 0, 0, 0, 0, 0},  {2, 0, 1, 1, 0, 0, 0},  {3, 0, 2, 2, 2, 1, 0},   {4, 1, 3, 3, 2, 1, 2},
      {5, 2, 5, 5, 4, 2, 2},  {6, 2, 7, 5, 4, 2, 3},  {7, 3, 10, 6, 5, 3, 4},  {8, 3, 12, 7, 6, 3, 5},
      {9, 3, 13, 8, 6, 4, 6}, {10, 4, 15, 9, 6, 5, 7}, {11, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
      {-3, 0, 0, 0, 0, 0, 0},
  };
  for (auto& r : rows) {
    param::vip = r.v;
    vip::bonus();
    EXPECT_EQ((std::vector<int>{vip::pDopHod, vip::pUvelAt, vip::pUvelDob, vip::pBombPadBis, vip::ptUvelMnojBlok,
                                vip::pUmenKolRes}),
              (std::vector<int>{r.dop, r.at, r.dob, r.bomb, r.mnoj, r.umen}))
        << "VIP " << r.v;
  }
  // A level-up without a recomputation leaves the old bonuses in force.
  param::vip = 3;
  vip::bonus();
  // Level 10 would give 15, so reading 2 shows the bonus still belongs to level 3. Code that
  // raises the level has to call vip::bonus itself.
  param::vip = 10;
  EXPECT_EQ(vip::pUvelAt, 2);
}

// The whole listing is compared, in key order, so adding, renaming or dropping a saved key, or
// changing a default, fails here.
TEST(MapEntry, FirstRunWritesSixteenKeysWithDefaults) {
  test::Game g;
  g.engine().loadSceneNow("main");
  std::string out = g.run("tick 2\nstore");
  EXPECT_EQ(out,
            "store cat0lvl=1\nstore cat1lvl=1\nstore cat2lvl=1\nstore cat3lvl=1\nstore cat4lvl=1\n"
            "store gem=50\nstore hourPriz=0\nstore level=1\nstore levelMap2=1\nstore levelPlusHod=1\n"
            "store plusHod=0\nstore posledPlusHod=0\nstore rib=100\nstore vip=1\nstore vipPriProigrish=0\n"
            "store vipXp=0\n");
}

TEST(MapEntry, SecondRunLoadsTheSavedRecord) {
  std::string dir = test::tempDir();
  {
    // The inner block ends this game before another one opens the same folder, so the values can
    // only come through the saved data.
    test::Game g(1, dir);
    g.engine().loadSceneNow("main");
    g.run("tick 2\nset rib 345\nset level 6\nset cat3lvl 4\nset posledPlusHod 1");
  }
  test::Game g(1, dir);
  g.engine().loadSceneNow("main");
  g.run("tick 1");
  EXPECT_EQ(param::rib, 345);
  EXPECT_EQ(param::level, 6);
  EXPECT_EQ(param::cat3lvl, 4);
  EXPECT_EQ(param::posledPlusHod, 1);
  EXPECT_EQ(g.run("text trib\ntext tlevel"), "text trib: 345\ntext tlevel: 6\n");
  std::filesystem::remove_all(dir);
}

// Each stored key is read on its own; a missing one reads as its first-run
// value (a save that began on a board holds only "level").
TEST(MapEntry, MissingKeysReadAsTheirFirstRunValues) {
  test::Game g;
  g.store().setInt("rib", 999);
  g.store().setInt("vipPriProigrish", 2);
  // No tick follows: the fields must already be filled when the load returns.
  g.engine().loadSceneNow("main");
  EXPECT_EQ(param::rib, 999);
  EXPECT_EQ(param::vipPriProigrish, 2);
  EXPECT_EQ(param::level, 1);
  // The reverse case: "level" is present and most other keys are missing, so its presence must not
  // be taken as proof of a complete save.
  test::Game h;
  h.store().setInt("level", 4);
  h.store().setInt("posledPlusHod", 2);
  h.engine().loadSceneNow("main");
  EXPECT_EQ(param::level, 4);
  EXPECT_EQ(param::rib, 100);
  EXPECT_EQ(param::gem, 50);
  EXPECT_EQ(param::cat2lvl, 1);
  EXPECT_EQ(param::vip, 1);
  EXPECT_EQ(param::levelMap2, 1);
  EXPECT_EQ(param::posledPlusHod, 2);
  EXPECT_EQ(param::vipPriProigrish, 0);
}

TEST(MapEntry, IntroOverlayOncePerRun) {
  test::Game g;
  g.engine().loadSceneNow("main");
  EXPECT_EQ(g.run("tick 1\nobject fon3"), "object fon3: active=1 x=0 y=0 z=-5 sx=1 sy=1 sprite=title\n");
  // With the tick above this makes 120, two seconds at 60 ticks a second; the overlay goes on the
  // next one.
  g.run("tick 119");
  EXPECT_NE(g.run("object fon3"), "object fon3: none\n") << "still up before two seconds have passed";
  g.run("tick 1");
  EXPECT_EQ(g.run("object fon3"), "object fon3: none\n");
  g.run("load main\ntick 2");
  EXPECT_EQ(g.run("object fon3"), "object fon3: active=0 x=0 y=0 z=-5 sx=1 sy=1 sprite=title\n")
      << "a second visit in the same run shows no overlay";
  test::Game next;  // a new run shows it again
  next.engine().loadSceneNow("main");
  // The first 22 characters end just after the active flag, leaving position and sprite out of the
  // comparison.
  EXPECT_EQ(next.run("tick 1\nobject fon3").substr(0, 22), "object fon3: active=1 ");
}

TEST(MapEntry, ExtraMovesResetWhenTheLevelMovedOn) {
  test::Game g;
  g.store().setInt("level", 6);
  g.store().setInt("levelPlusHod", 5);
  g.store().setInt("plusHod", 3);
  g.engine().loadSceneNow("main");
  g.run("tick 1");
  // The level mark catches up with the current level as the extra moves are cleared, so moves
  // earned from now on count for level 6.
  EXPECT_EQ(g.store().getInt("levelPlusHod"), 6);
  EXPECT_EQ(g.store().getInt("plusHod"), 0);
  // Still on the level the extra moves were earned for: kept.
  test::Game h;
  h.store().setInt("level", 5);
  h.store().setInt("levelPlusHod", 5);
  h.store().setInt("plusHod", 3);
  h.engine().loadSceneNow("main");
  h.run("tick 1");
  EXPECT_EQ(h.store().getInt("plusHod"), 3);
}

TEST(MapEntry, CameraFollowsTheMapShownLast) {
  for (int gde : {1, 2, 7}) {
    test::Game g;
    // Set before the load, which places the camera. Map 2 lies at x = 20, and an unknown number
    // such as 7 falls back to the first map.
    param::gde = gde;
    g.engine().loadSceneNow("main");
    std::string want = gde == 2 ? "x=20" : "x=0";
    EXPECT_NE(g.run("object cam").find(want), std::string::npos) << gde;
  }
}

TEST(MapEntry, PrizeLotteryShowsTheBoxOneTimeInTen) {
  int shown = 0;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    test::Game g(seed);
    g.engine().loadSceneNow("main");
    g.run("tick 1");
    bool active = g.run("object prizz").find("active=1") != std::string::npos;
    // The box is visible exactly when the draw in hourPriz came out as 0.
    EXPECT_EQ(active, g.engine().findAny("param")->get<param>()->hourPriz == 0);
    shown += active;
  }
  // About 20 of 200 are expected. The bounds are wide, and the seeds are fixed, so the result does
  // not vary between runs.
  EXPECT_GT(shown, 5);
  EXPECT_LT(shown, 45);
}

TEST(MapEntry, PendingVipLevelUpAppliedAtStart) {
  test::Game g;
  g.store().setInt("level", 1);
  g.store().setInt("vip", 1);
  g.store().setInt("vipXp", 75);
  g.engine().loadSceneNow("main");
  g.run("tick 1");
  // Only one level is applied at entry: 75 - 20 leaves 55, which would already cover the 50 needed
  // for level 3.
  EXPECT_EQ(param::vip, 2);
  EXPECT_EQ(param::vipXp, 55);
  EXPECT_EQ(g.store().getInt("vip"), 2);
}

TEST(MapEntry, QuitSavesTheRecord) {
  test::Game g;
  g.engine().loadSceneNow("main");
  g.run("tick 1");
  // Changed in memory alone, so the store can hold 777 only if quitting writes the record.
  param::gem = 777;
  g.engine().applicationQuit();
  EXPECT_EQ(g.store().getInt("gem"), 777);
}

TEST(DeveloperControls, ResetAndUpDown) {
  test::Game g;
  g.engine().loadSceneNow("main");
  g.run("tick 1");
  param::vip = 4;
  param::vipXp = 33;
  param::levelMap2 = 6;
  param::level = 9;
  param::cat1lvl = 5;
  g.engine().findAny("param")->get<param>();  // the record stays as it is
  game::reset r;
  eng::Object holder("holder");
  r.onTap();
  EXPECT_EQ(param::level, 1);
  EXPECT_EQ(param::rib, 1500);
  EXPECT_EQ(param::gem, 500);
  EXPECT_EQ(param::cat1lvl, 1);
  EXPECT_EQ(g.store().getInt("rib"), 1500);
  EXPECT_EQ(param::vip, 4) << "reset leaves VIP, experience and the second map alone";
  // Map entry stored this 1 and the 4 was set in memory only, so the reset has not written the
  // live VIP level out.
  EXPECT_EQ(g.store().getInt("vip"), 1);
  EXPECT_EQ(g.store().getInt("levelMap2"), 1);

  // A kuda of 1 goes up and -1 goes down, while 3 changes nothing. The result stays between 1 and
  // INT_MAX: -40 going up gives 1, not -39.
  struct Step {
    int stored, kuda, want;
  } steps[] = {{5, 1, 6}, {5, -1, 4}, {1, -1, 1}, {0, -1, 1}, {-40, 1, 1}, {INT_MAX, 1, INT_MAX}, {5, 3, 5}};
  for (auto& s : steps) {
    // Store and field start equal, and both are checked after the tap, so a step that updates just
    // one of them fails.
    g.store().setInt("level", s.stored);
    param::level = s.stored;
    game::upDown u;
    u.kuda = s.kuda;
    u.onTap();
    EXPECT_EQ(param::level, s.want) << s.stored << " " << s.kuda;
    EXPECT_EQ(g.store().getInt("level"), s.want);
  }
}

}  // namespace
