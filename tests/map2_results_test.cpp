// Second-map results and board buttons: rewards, pause, continue, restart, exit.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "map2/pm2_click.h"
#include "map2/pm2_screens.h"
#include "tests/map2_fixture.h"

using m2::Board;
using game::pm2;
using game::pm2_youwin;

namespace {
// A board one pair away from winning: the pair at 71-72 finishes the goals.
void nearWin(Board& b) {
  // The background uses kinds 0 to 3 only, so the two 4s form a group of exactly two.
  b.lay({".......", ".......", ".......", ".......", ".......", ".......", "44....."});
  // With all four counts at zero nothing is left to collect, so the level is won as soon as the
  // move resolves.
  pm2::pm2cat1 = pm2::pm2cat2 = pm2::pm2cat3 = pm2::pm2dog1 = 0;
}
bool active(Board& b, const char* name) { return b.run(std::string("object ") + name).find("active=1") != std::string::npos; }
// The names of the labels read here hold no sign or digit, so the first match starts the reward:
// "text winGem: +25" gives 25.
int number(const std::string& text) { return std::atoi(text.c_str() + text.find_first_of("+-0123456789")); }
}  // namespace

TEST(Map2Results, RewardMultiplierFollowsTheLevel) {
  struct Row {
    int q, gems, fish;
  };
  // The multiplier is the number of whole tens in the level times the factor, cut to a whole
  // number. For q = 4, 4 x 1.2 = 4.8 gives 4 gems and 4 x 1.4 = 5.6 gives 5 fish.
  const Row rows[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 4}, {4, 4, 5}, {5, 6, 7}, {10, 12, 14}, {15, 18, 21}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.q);
    // Both ends of a ten are tried: levels 40 and 49 must pay the same.
    for (int level : {r.q * 10, r.q * 10 + 9}) {
      EXPECT_EQ(pm2_youwin::fun_kol(1, level, 1.2), r.gems);
      EXPECT_EQ(pm2_youwin::fun_kol(1, level, 1.4), r.fish);
    }
  }
  // The multiplier is cut before it is applied: 2 x 1.2 = 2.4 becomes 2, and 30 x 2 = 60. Cutting
  // only the final product would give 72.
  EXPECT_EQ(pm2_youwin::fun_kol(30, 20, 1.2), 60);
  // Absurd stored levels: no overflow, and never a negative reward.
  EXPECT_EQ(pm2_youwin::fun_kol(34, INT_MAX, 1.4), INT_MAX);
  EXPECT_EQ(pm2_youwin::fun_kol(34, INT_MIN, 1.4), 0);
  EXPECT_EQ(pm2_youwin::fun_kol(34, -25, 1.2), 0);
}

TEST(Map2Results, VipExtraIsAPercentRoundedDown) {
  struct Row {
    int kol, percent, extra;
  };
  // 199 at 1 percent is 1.99 and pays 1. INT_MAX x 9 does not fit 32 bits, so the last row also
  // shows that the product is formed without overflow.
  const Row rows[] = {{30, 0, 0}, {30, 1, 0}, {34, 9, 3}, {100, 5, 5}, {199, 1, 1}, {0, 9, 0}, {INT_MAX, 9, 193273528}};
  for (const Row& r : rows) EXPECT_EQ(pm2_youwin::fun_vipDob(r.kol, r.percent), r.extra) << r.kol << " " << r.percent;
}

TEST(Map2Results, TheVictoryScreenPaysOnceAndStoresTheBalances) {
  struct Case {
    int levelMap2, vipLevel;
    int gemLo, gemHi, fishLo, fishHi, mult;  // draw ranges times the multipliers
    int vipPercent;
  };
  // The bounds are draws of 25 to 34 gems and 25 to 44 fish times the multipliers for the stored
  // level. For 30, 3 x 1.2 = 3.6 gives 3, so 75 to 102 gems, and 3 x 1.4 = 4.2 gives 4, so 100 to
  // 176 fish.
  const Case cases[] = {
      {10, 1, 25, 34, 25, 44, 1, 0},  // won level 9: multiplier 0, a fresh draw
      {20, 1, 50, 68, 50, 88, 2, 0},  // won level 19: the draw x 2 and x 2
      {30, 10, 75, 102, 100, 176, 0, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelMap2);
    Board b;
    game::param::vip = c.vipLevel;
    // Called once the VIP level is set and before the victory panel is activated, so that the
    // payout uses this case's percent.
    game::vip::bonus();
    game::param::levelMap2 = c.levelMap2;
    const int gem0 = game::param::gem, rib0 = game::param::rib;
    b.g().engine().findAny("gameWin")->setActive(true);
    b.tick(1);
    int gem = number(b.run("text winGem")), rib = number(b.run("text winRib"));
    EXPECT_GE(gem, c.gemLo);
    EXPECT_LE(gem, c.gemHi);
    EXPECT_GE(rib, c.fishLo);
    EXPECT_LE(rib, c.fishHi);
    // With both multipliers at 2 a reward is twice a whole draw and must be even. Other values of
    // mult skip the check.
    if (c.mult == 2) {
      EXPECT_EQ(gem % 2, 0);
      EXPECT_EQ(rib % 2, 0);
    }
    // Integer division rounds the extra down, as fun_vipDob does: 75 gems at 9 percent give 6. The
    // displayed reward does not include it.
    const int gemExtra = gem * c.vipPercent / 100, ribExtra = rib * c.vipPercent / 100;
    EXPECT_EQ(game::param::gem, gem0 + gem + gemExtra);
    EXPECT_EQ(game::param::rib, rib0 + rib + ribExtra);
    EXPECT_EQ(b.g().store().getInt("gem"), game::param::gem);
    EXPECT_EQ(b.g().store().getInt("rib"), game::param::rib);
    // The label shows the reward and, beside it, a nonzero VIP extra.
    EXPECT_EQ(b.run("text winGem"), "text winGem: +" + std::to_string(gem) + "\n");
    if (gemExtra > 0) {
      EXPECT_EQ(b.run("text winGemVip"), "text winGemVip: +" + std::to_string(gemExtra) + " VIP\n");
    } else {
      EXPECT_FALSE(active(b, "winGemVip"));
    }
    if (ribExtra > 0) {
      EXPECT_EQ(b.run("text winRibVip"), "text winRibVip: +" + std::to_string(ribExtra) + " VIP\n");
    }
    b.tick(30);
    EXPECT_EQ(game::param::gem, gem0 + gem + gemExtra);  // once
  }
}

TEST(Map2Results, HugeBalancesSaturateInsteadOfOverflowing) {
  Board b;
  game::param::levelMap2 = INT_MAX;
  // One balance starts 5 below the limit and the other at it, so a reward above 5 takes both past
  // INT_MAX unless the addition is clamped.
  game::param::gem = INT_MAX - 5;
  game::param::rib = INT_MAX;
  b.g().engine().findAny("gameWin")->setActive(true);
  b.tick(1);
  EXPECT_EQ(game::param::gem, INT_MAX);
  EXPECT_EQ(game::param::rib, INT_MAX);
  EXPECT_EQ(b.g().store().getInt("gem"), INT_MAX);
}

TEST(Map2Buttons, PauseKeepsTheBoardsTapsOffUntilContinue) {
  Board b;
  b.lay({".......", ".......", ".......", ".......", ".......", ".......", "44....."});
  b.run("tap pause\ntick 1");
  EXPECT_TRUE(active(b, "www"));
  EXPECT_FALSE(pm2::pm2ClickTable);
  // The panel lies over the board, and even a tap that reached a tile is
  // refused.
  EXPECT_EQ(b.g().engine().hitTest(pm2::pm2v33[71]), b.g().engine().findAny("www"));
  b.run("tap Clon71\ntick 1");
  // Calling the handler directly goes round the hit test, so only its own refusal can keep click
  // at 0.
  b.g().engine().findAny("Clon71")->get<game::pm2_click>()->onTap();
  EXPECT_EQ(pm2::click, 0);
  EXPECT_EQ(pm2::pause, 0);
  b.run("tap continue\ntick 1");
  EXPECT_FALSE(active(b, "www"));
  EXPECT_TRUE(pm2::pm2ClickTable);
  // The same tile now accepts a tap, which shows that the refusals above came from the pause and
  // not from the cell.
  b.tap(71);
  EXPECT_EQ(pm2::click, 71);
}

TEST(Map2Buttons, ContinueNeverGivesAFinishedLevelItsTapsBack) {
  for (bool win : {true, false}) {
    SCOPED_TRACE(win ? "won" : "lost");
    Board b;
    nearWin(b);
    // Laid again so that a second pair stands at 31 and 32 when the move is made. Laying changes
    // only cells, so the counts zeroed by nearWin stay at zero.
    b.lay({".......", ".......", "33.....", ".......", ".......", ".......", "44....."});
    if (!win) {
      // An unmet count of 50 and a single move left turn the same tap into a defeat.
      pm2::pm2cat1 = 50;
      pm2::hod = 1;
    }
    b.tap(71);
    b.run("tap pause\ntick 1");  // paused while the move resolves
    b.tick(m2::kToRefill);
    // The move goes on resolving under the open pause panel, so the level is already decided when
    // continue is tapped.
    ASSERT_TRUE(pm2::levelEnd);
    b.run("tap continue\ntick 1");
    EXPECT_FALSE(active(b, "www"));
    EXPECT_FALSE(pm2::pm2ClickTable);
    b.run("tap Clon31\ntick 40");
    EXPECT_EQ(pm2::click, 0);
    // Once decided, the pause button does nothing either.
    b.run("tap pause\ntick 1");
    EXPECT_FALSE(active(b, "www"));
    // Time for the result panel to come up; the checks below also show that the win is logged and
    // counted only once.
    b.tick(200);
    EXPECT_EQ(b.logCount(" YUO WIN pm2"), win ? 1 : 0);
    EXPECT_EQ(game::param::levelMap2, win ? 2 : 1);
    // The default of 1 makes a store without this key read as the first level, which is what a
    // defeat must leave.
    EXPECT_EQ(b.g().store().getInt("levelMap2", 1), win ? 2 : 1);
    EXPECT_TRUE(active(b, win ? "gameWin" : "gameOver"));
    EXPECT_FALSE(active(b, win ? "gameOver" : "gameWin"));
  }
}

TEST(Map2Buttons, RestartReplaysTheLevelAndExitGoesToTheMap) {
  struct Case {
    const char* button;
    bool fromDefeat;
    const char* scene;
  };
  const Case cases[] = {{"gameOverRestart", true, "playMap2"},
                        {"gameOverExit", true, "main"},
                        {"restart", false, "playMap2"},
                        {"exit", false, "main"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Board b;
    if (c.fromDefeat) {
      // Unlike nearWin, this leaves the level's counts as they were set, so spending the last move
      // on one pair loses.
      b.lay({".......", ".......", ".......", ".......", ".......", ".......", "44....."});
      pm2::hod = 1;
      b.tap(71);
      b.tick(m2::kToRefill + 150);
      ASSERT_TRUE(active(b, "gameOver"));
    } else {
      b.run("tap pause\ntick 1");
    }
    b.run(std::string("tap ") + c.button + "\ntick 2");
    EXPECT_EQ(b.g().engine().sceneName(), c.scene);
    if (std::string(c.scene) == "playMap2") {
      // In the defeat case hod was forced to 1 above, so 33 proves that the level's own number of
      // moves was set again.
      EXPECT_EQ(pm2::hod, 33);  // the same level afresh
      EXPECT_TRUE(pm2::pm2ClickTable);
      EXPECT_FALSE(pm2::levelEnd);
    }
    // Neither a restart nor an exit may advance the stored progress.
    EXPECT_EQ(game::param::levelMap2, 1);
  }
}

TEST(Map2Buttons, EnteringTheMapTurnsTheBoardsTapsOn) {
  test::Game g;
  game::resetMap2Statics();
  // Switched off by hand first; otherwise a flag that was already true would pass without the map
  // scene doing anything.
  pm2::pm2ClickTable = false;
  g.engine().loadSceneNow("main");
  EXPECT_TRUE(pm2::pm2ClickTable);
}
