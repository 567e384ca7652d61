// The map prize box and the prize chest.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "progress/param.h"
#include "progress/prizes.h"
#include "tests/harness.h"

using game::param;

namespace {

// Drives the map's prize box and the victory screen's chest through short command scripts, then
// compares the balances in param, the store, the log and the scene objects with what they were
// before the tap. The helpers put a fresh game in the needed state: one pair for the box,
// chestScreen for the chest. Balances must be read after that setup, because entering the map
// loads the record from the store. The map is loaded twice here since the intro overlay comes up
// on a run's first visit and stays hidden on the second.
void enterMap(test::Game& g) {
  g.engine().loadSceneNow("main");
  g.run("tick 1\nload main\ntick 2");
}

// The expected multipliers fit the whole tens of the level times 1.5 for fish and 1.2 for gems,
// rounded down: level 59 has five tens, giving 7 and 6. Level 7 has none, so the product is 0.
TEST(PrizeBoxAmount, MultipliersByTensOfLevels) {
  struct Case {
    int level;
    int fish, gems;  // multiplier of the draw
  } cases[] = {{7, 0, 0}, {10, 1, 1}, {23, 3, 2}, {30, 4, 3}, {40, 6, 4}, {59, 7, 6}};
  for (const Case& c : cases) {
    EXPECT_EQ(game::prizzAmount(true, 17, c.level), 17 * c.fish) << c.level;
    EXPECT_EQ(game::prizzAmount(false, 17, c.level), 17 * c.gems) << c.level;
  }
  EXPECT_EQ(game::prizzAmount(true, 19, INT_MAX), INT_MAX) << "clamped, not wrapped";
  EXPECT_EQ(game::prizAmount(60, INT_MAX), INT_MAX);
  EXPECT_EQ(game::prizAmount(60, -50), 60) << "a damaged save's negative level takes nothing away";
}

// Enters the map at `level` and shows the prize box whatever the lottery drew.
game::prizz* showBox(test::Game& g, int level) {
  // Stored before the map loads, because map entry overwrites param::level with the saved value.
  g.store().setInt("level", level);
  enterMap(g);
  eng::Object* box = g.engine().findAny("prizz");
  box->setActive(true);
  return box->get<game::prizz>();
}

TEST(PrizeBox, PaysOnceOnTheHundredthTickAfterTheTap) {
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    test::Game g(seed);
    game::prizz* p = showBox(g, 23);
    int rib = param::rib, gem = param::gem;
    g.run("tap prizz\ntick 1");
    ASSERT_EQ(p->ticksSinceTap(), 1);
    int kol = p->amount();
    // Level 23: the draw from 15..19 times 3 for fish, 2 for gems.
    if (p->fish()) EXPECT_TRUE(kol % 3 == 0 && kol >= 45 && kol <= 57) << kol;
    else EXPECT_TRUE(kol % 2 == 0 && kol >= 30 && kol <= 38) << kol;
    EXPECT_EQ(g.run("text tprizz"), "text tprizz: +" + std::to_string(kol) + "\n");
    // The reward's picture sits on a separate icon, while the box itself swaps to an empty sprite
    // until the payout restores it.
    EXPECT_EQ(g.engine().findAny("prizzIcon")->sprite()->name, p->fish() ? "fish" : "gem");
    EXPECT_EQ(g.engine().findAny("prizz")->sprite()->name, "pusto");
    g.run("tap prizz\ntick 1");  // ignored while the reward flies
    g.run("tick 96");
    // One tick before the payout neither balance may have moved, so the reward is credited on
    // arrival and not at the tap.
    EXPECT_EQ(param::rib, rib);
    EXPECT_EQ(param::gem, gem);
    // It flies towards the counter of its kind.
    eng::Vec3 at = g.engine().findAny("prizz")->position();
    EXPECT_LT(p->fish() ? at.x : -at.x, 2.0f);
    g.run("tick 1");
    EXPECT_EQ(param::rib, p->fish() ? rib + kol : rib);
    EXPECT_EQ(param::gem, p->fish() ? gem : gem + kol);
    EXPECT_EQ(g.store().getInt(p->fish() ? "rib" : "gem"), p->fish() ? rib + kol : gem + kol);
    eng::Object* box = g.engine().findAny("prizz");
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(box->sprite()->name, "box");
    EXPECT_EQ(box->position(), (eng::Vec3{2.05f, -0.6f, -1.5f})) << "back where it was";
    g.run("tick 200");
    EXPECT_EQ(param::rib + param::gem, rib + gem + kol) << "paid exactly once";
  }
}

// Below ten the level multiplier is 0, so the box has to pay the plain draw of 15 to 19 instead of
// nothing.
TEST(PrizeBox, BelowLevelTenAFreshDraw) {
  std::set<int> seen;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    test::Game g(seed);
    game::prizz* p = showBox(g, 7);
    g.run("tap prizz\ntick 1");
    EXPECT_GE(p->amount(), 15);
    EXPECT_LE(p->amount(), 19);
    seen.insert(p->amount());
  }
  // Five amounts are possible; asking for four of them over 40 seeds proves the draw varies
  // without needing the rarest one.
  EXPECT_GE(seen.size(), 4u);
}

TEST(PrizeBox, LeavingBeforeTheEndPaysNothing) {
  test::Game g;
  showBox(g, 12);
  // The sum of both currencies catches a payout of either kind, whichever was drawn.
  int total = param::rib + param::gem;
  g.run("tap prizz\ntick 50\nload main\ntick 200");
  EXPECT_EQ(param::rib + param::gem, total);
}

TEST(PrizeBox, PulsesAllTheTime) {
  test::Game g;
  showBox(g, 1);
  eng::Object* box = g.engine().findAny("prizz");
  float s0 = box->localScale().x;
  g.run("tick 1");
  EXPECT_NEAR(box->localScale().x, s0 + 0.005f, 1e-5) << "one growing tick first";
  // The scale moves by 0.005 a tick, so 21 shrinking ticks take off 0.105. The tolerance is wider
  // than above to allow for rounding that adds up.
  g.run("tick 21");
  EXPECT_NEAR(box->localScale().x, s0 + 0.005f - 0.105f, 1e-4) << "then 21 shrinking";
}

// ---------------------------------------------------------------- the chest

// The victory screen of every fifth level carries the chest.
test::Game* chestScreen(test::Game& g, int playedLevel, int levelAtTap) {
  // Must precede the load, which decides from this level whether the chest exists.
  param::level = playedLevel;
  g.engine().loadSceneNow("play333");
  g.run("tick 1");
  // Changed after the load so that a test can tell the level played from the level in force at the
  // tap.
  param::level = levelAtTap;
  g.engine().findAny("youwin")->setActive(true);
  g.run("tick 1");
  return &g;
}

TEST(PrizeChest, OnlyOnEveryFifthLevelsVictory) {
  for (int lvl : {1, 4, 5, 9, 10, 15, 23}) {
    test::Game g;
    param::level = lvl;
    g.engine().loadSceneNow("play333");
    EXPECT_EQ(g.engine().findAny("priz") != nullptr, lvl % 5 == 0) << lvl;
  }
}

TEST(PrizeChest, PaysAtOnceLogsTheNewBalanceAndRemovesItself) {
  bool fishSeen = false, gemSeen = false;
  for (uint64_t seed = 1; seed <= 16; ++seed) {
    test::Game g(seed);
    // Level 10 makes the chest appear, and 12 at the tap adds 2 * 12 = 24 to the draw. Using the
    // played level would add 20 and shift both ranges below.
    chestScreen(g, 10, 12);
    EXPECT_FALSE(g.engine().findAny("youwinHint")->activeSelf()) << "open the chest first";
    int rib = param::rib, gem = param::gem;
    size_t logs = g.log().size();
    g.run("tap priz\ntick 1");
    auto* pz = g.engine().findAny("priz")->get<game::priz>();
    ASSERT_TRUE(pz->opened());
    // The kind is inferred from which balance moved; that works because a payout is never 0.
    bool fish = param::rib != rib;
    (fish ? fishSeen : gemSeen) = true;
    int amount = pz->amount();
    if (fish) {
      EXPECT_TRUE(amount >= 74 && amount <= 123) << amount;  // 50..99 + 24
      EXPECT_EQ(param::rib, rib + amount);
      EXPECT_EQ(param::gem, gem);
      EXPECT_EQ(g.store().getInt("rib"), param::rib);
    } else {
      EXPECT_TRUE(amount >= 34 && amount <= 73) << amount;  // 10..49 + 24
      EXPECT_EQ(param::gem, gem + amount);
      EXPECT_EQ(g.store().getInt("gem"), param::gem);
    }
    ASSERT_EQ(g.log().size(), logs + 1);
    EXPECT_EQ(g.log().back(), (fish ? "rib=" + std::to_string(param::rib) : "gem=" + std::to_string(param::gem)));
    EXPECT_EQ(g.run("text prizAmount"), "text prizAmount: +" + std::to_string(amount) + "\n");
    EXPECT_EQ(g.engine().findAny("grgr")->sprite()->name, fish ? "fish" : "gem");
    EXPECT_TRUE(g.engine().findAny("prizzGlow")->activeSelf());
    EXPECT_TRUE(g.engine().findAny("youwinHint")->activeSelf());
    EXPECT_EQ(g.engine().sceneName(), "play333") << "the tap opens the chest, it does not leave";

    int total = param::rib + param::gem;
    g.run("tap priz\ntick 1");
    EXPECT_EQ(param::rib + param::gem, total) << "a second tap does nothing";
    EXPECT_EQ(g.log().size(), logs + 1);
    g.run("tick 57");
    EXPECT_NE(g.engine().findAny("box0"), nullptr);
    g.run("tick 1");
    EXPECT_EQ(g.engine().findAny("box0"), nullptr) << "the chest goes after a second";
    EXPECT_NE(g.engine().findAny("priz"), nullptr);
    g.run("tick 30");
    EXPECT_EQ(g.engine().findAny("priz"), nullptr) << "and the rest after a second and a half";
    // Checks the whole parent chain, so the hint must outlive the chest's removal and still be
    // visible.
    EXPECT_TRUE(g.engine().findAny("youwinHint")->activeInHierarchy());
  }
  EXPECT_TRUE(fishSeen && gemSeen);
}

}  // namespace
