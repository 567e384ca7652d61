// The campaign board's victory and defeat screens, long-chain reward and cat icons.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "board/tab3.h"
#include "progress/param.h"
#include "screens/results.h"
#include "tests/harness.h"

using game::param;
using game::tab3;
using game::vip;

namespace {

// Every call builds a new board scene, while the values in param live on from one call to the
// next. The single tick lets the board begin, so a test that sets board fields before that tick
// has to load the scene itself, as the cat icon test does.
void loadBoard(test::Game& g) {
  g.engine().loadSceneNow("play333");
  g.run("tick 1");
}

// Activates a screen that is already in the scene but hidden. Its work is done within this one
// tick, so levels, balances and counters must be set before the call and can be checked right
// after it.
void show(test::Game& g, const char* screen) {
  g.engine().findAny(screen)->setActive(true);
  g.run("tick 1");
}

// Reads the reward out of a line such as "text youwin_tgem: +27", giving 27; parsing stops at the
// first non-digit, so a trailing " VIP" does no harm. Without a plus sign, find gives npos, npos +
// 1 wraps to 0, and std::stoi throws on the leading "text", which fails the test.
int numberAfterPlus(const std::string& text) { return std::stoi(text.substr(text.find('+') + 1)); }

// ---------------------------------------------------------------- victory

TEST(VictoryReward, FactorsByTensOfLevels) {
  // q is the level divided by ten. The factor is q times the rate with the fraction dropped: q = 3
  // gives 3.6 -> 3 for gems and 4.2 -> 4 for fish.
  struct Case {
    int q, gems, fish;
  } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 4}, {4, 4, 5}, {5, 6, 7}, {10, 12, 14}, {15, 18, 21}};
  for (const Case& c : cases) {
    // One rate is tried with a last digit of 9 and the other with 0, so the units of the level
    // must have no effect.
    EXPECT_EQ(game::rewardFactor(c.q * 10 + 9, 1.2), c.gems) << c.q;
    EXPECT_EQ(game::rewardFactor(c.q * 10, 1.4), c.fish) << c.q;
  }
  // 2147483647 / 10 = 214748364, times 1.4 is 300647709.6, cut to 300647709. Dividing first keeps
  // the product within int.
  EXPECT_EQ(game::rewardFactor(INT_MAX, 1.4), 300647709);
  // Both steps cut towards zero: -35 / 10 = -3, then -3.6 -> -3. Rounding down would give a
  // different number.
  EXPECT_EQ(game::rewardFactor(-35, 1.2), -3);
}

// Level -35 has the factor -3, which would take gems away if it were multiplied in. The expected
// 25 to 34 is the plain draw, the same as for factor 0.
TEST(VictoryReward, ANegativeLevelFromADamagedSaveStillPays) {
  test::Game g;
  loadBoard(g);
  param::level = -35;
  param::gem = 10;
  show(g, "youwin");
  int gk = numberAfterPlus(g.run("text youwin_tgem"));
  EXPECT_TRUE(gk >= 25 && gk <= 34) << gk;
  EXPECT_EQ(param::gem, 10 + gk);
}

TEST(VictoryReward, RangesAtLevelsNineTenAndThirty) {
  struct Case {
    // The bounds are the plain draws, 25 to 34 gems and 25 to 44 fish, times the factor. At level
    // 30 that is 75 to 102 and 100 to 176, and the step checks that the draw itself was
    // multiplied, so every reward is a multiple of 3 or 4.
    int level;
    int gemLo, gemHi, gemStep, fishLo, fishHi, fishStep;
  } cases[] = {
      {9, 25, 34, 1, 25, 44, 1},        // factor 0: a fresh, unmultiplied draw
      {10, 25, 34, 1, 25, 44, 1},       // factor 1
      {30, 75, 102, 3, 100, 176, 4},    // 3 and 4
  };
  for (const Case& c : cases) {
    std::set<int> gems, fish;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      test::Game g(seed);
      loadBoard(g);
      param::level = c.level;
      param::gem = 50;
      param::rib = 100;
      show(g, "youwin");
      int gk = numberAfterPlus(g.run("text youwin_tgem"));
      int fk = numberAfterPlus(g.run("text youwin_trib"));
      EXPECT_TRUE(gk >= c.gemLo && gk <= c.gemHi && gk % c.gemStep == 0) << c.level << " gems " << gk;
      EXPECT_TRUE(fk >= c.fishLo && fk <= c.fishHi && fk % c.fishStep == 0) << c.level << " fish " << fk;
      EXPECT_EQ(param::gem, 50 + gk);
      EXPECT_EQ(param::rib, 100 + fk);
      // The new balance must be in the store as soon as the screen shows, not only in memory.
      EXPECT_EQ(g.store().getInt("gem"), param::gem);
      EXPECT_EQ(g.store().getInt("rib"), param::rib);
      EXPECT_FALSE(g.engine().findAny("youwinVip_tgem")->activeSelf()) << "no VIP bonus at VIP 1";
      gems.insert(gk);
      fish.insert(fk);
    }
    // Out of 10 possible gem draws and 20 fish draws, 40 seeds must give at least 5 and 8
    // different ones. A constant reward would pass the range checks but fail here.
    EXPECT_GE(gems.size(), 5u) << c.level;
    EXPECT_GE(fish.size(), 8u) << c.level;
  }
}

// pUvelDob is a percentage of the reward, rounded down: 75 gems at 9 give 675 / 100 = 6. The main
// text keeps showing 75, the VIP text shows 6, and the balance rises by 81.
TEST(VictoryReward, VipLootBonusComesOnTopOfTheShownReward) {
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    test::Game g(seed);
    loadBoard(g);
    param::level = 30;
    param::gem = 0;
    param::rib = 0;
    vip::pUvelDob = 9;
    show(g, "youwin");
    int gk = numberAfterPlus(g.run("text youwin_tgem"));
    int fk = numberAfterPlus(g.run("text youwin_trib"));
    int gx = gk * 9 / 100, fx = fk * 9 / 100;
    EXPECT_EQ(param::gem, gk + gx);
    EXPECT_EQ(param::rib, fk + fx);
    EXPECT_EQ(g.run("text youwinVip_tgem"), "text youwinVip_tgem: +" + std::to_string(gx) + " VIP\n");
    EXPECT_EQ(g.run("text youwinVip_trib"), "text youwinVip_trib: +" + std::to_string(fx) + " VIP\n");
  }
  // A bonus that rounds down to nothing is not shown.
  test::Game g;
  loadBoard(g);
  // Level 5 has factor 0, so at most 34 gems are drawn, and 34 * 1 / 100 is 0.
  param::level = 5;
  vip::pUvelDob = 1;
  show(g, "youwin");
  EXPECT_FALSE(g.engine().findAny("youwinVip_tgem")->activeSelf());
}

// Here the factor is 257698036, so even the smallest draw of 25 passes the int range. The reward
// has to be capped before it is shown, and the balance capped again when the reward and the bonus
// are added.
TEST(VictoryReward, BalancesSaturateAtTheLargestValue) {
  test::Game g;
  loadBoard(g);
  param::level = INT_MAX;
  param::gem = INT_MAX - 3;
  param::rib = INT_MAX;
  vip::pUvelDob = 9;
  show(g, "youwin");
  EXPECT_EQ(param::gem, INT_MAX);
  EXPECT_EQ(param::rib, INT_MAX);
  EXPECT_EQ(g.store().getInt("gem"), INT_MAX);
  EXPECT_EQ(g.run("text youwin_tgem"), "text youwin_tgem: +2147483647\n");
}

TEST(VictoryScreen, ATapReturnsToTheMap) {
  test::Game g;
  loadBoard(g);
  show(g, "youwin");
  EXPECT_EQ(g.engine().hitTest(tab3::v33[44])->name(), "youwin") << "the screen covers the board";
  g.run("tap youwin\ntick 1");
  EXPECT_EQ(g.engine().sceneName(), "main");
}

TEST(VictoryScreen, PaysOnceEvenWhenShownAgain) {
  test::Game g;
  loadBoard(g);
  show(g, "youwin");
  // Taken after the first payment, so any second payment would show up as a difference.
  int total = param::gem + param::rib;
  g.engine().findAny("youwin")->setActive(false);
  // The screen stays hidden for a whole tick, so that the next show is a new activation within the
  // same scene.
  g.run("tick 1");
  show(g, "youwin");
  EXPECT_EQ(param::gem + param::rib, total);
}

// ---------------------------------------------------------------- defeat

struct Defeat {
  bool granted;
  std::string log;
};

// Runs one defeat on a new board. Called again with the same Game it counts as the next defeat in
// a row, because the counters in param outlast the scene.
Defeat defeat(test::Game& g) {
  loadBoard(g);
  // Log lines from loading the board are left out; only what the defeat screen writes is searched.
  size_t n = g.log().size();
  show(g, "gameover");
  Defeat d{false, ""};
  for (size_t i = n; i < g.log().size(); ++i) {
    if (g.log()[i].rfind("param.plusHod=", 0) != 0) continue;
    // Matching lines are joined, so comparing the result with a single "param.plusHod=1" also
    // proves that the grant was logged just once.
    d.log += g.log()[i];
    d.granted = true;
  }
  return d;
}

TEST(DefeatScreen, ShowsWhatWasLeft) {
  test::Game g;
  loadBoard(g);
  tab3::dog1 = 2;
  tab3::cat1 = 7;
  // A count of zero must be written as "0". An empty text is kept for the case of the next test.
  tab3::cat2 = 0;
  tab3::cat1who = 3;
  tab3::cat2who = 1;
  show(g, "gameover");
  EXPECT_EQ(g.run("text tdog111\ntext tcat111\ntext tcat222"), "text tdog111: 2\ntext tcat111: 7\ntext tcat222: 0\n");
  EXPECT_EQ(g.engine().findAny("gameover/cat1morda")->sprite()->name, "cat3");
  EXPECT_EQ(g.engine().findAny("gameover/cat2morda")->sprite()->name, "cat1");
  EXPECT_EQ(g.engine().hitTest(tab3::v33[44])->name(), "gameover") << "the screen covers the board";
}

TEST(DefeatScreen, SameKindInBothSlotsWritesOnlyTheFirstCount) {
  test::Game g;
  loadBoard(g);
  tab3::cat1 = 5;
  tab3::cat2 = 9;
  tab3::cat1who = tab3::cat2who = 2;
  show(g, "gameover");
  EXPECT_EQ(g.run("text tcat111\ntext tcat222"), "text tcat111: 5\ntext tcat222: \n");
}

// A miss sets posledPlusHod to 1, which forces the grant at the next defeat; a grant sets it back
// to 0. Seeds that grant at once end early, and sawFirstMiss makes sure that the forced grant was
// tried at least once.
TEST(DefeatScreen, ExtraMoveHalfTheTimeAndAlwaysOnTheSecondDefeatInARow) {
  bool sawFirstMiss = false;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    test::Game g(seed);
    Defeat first = defeat(g);
    EXPECT_EQ(g.store().getInt("vipPriProigrish"), 1);
    EXPECT_FALSE(g.store().hasKey("vipXp"));
    if (first.granted) {
      EXPECT_EQ(first.log, "param.plusHod=1");
      EXPECT_EQ(g.store().getInt("plusHod"), 1);
      EXPECT_EQ(g.store().getInt("posledPlusHod"), 0);
      EXPECT_TRUE(g.engine().findAny("tplusHod")->activeSelf());
      continue;
    }
    sawFirstMiss = true;
    EXPECT_EQ(g.store().getInt("posledPlusHod"), 1);
    EXPECT_FALSE(g.store().hasKey("plusHod"));
    EXPECT_FALSE(g.engine().findAny("tplusHod")->activeSelf());
    Defeat second = defeat(g);
    EXPECT_EQ(second.log, "param.plusHod=1") << "the second defeat in a row always grants";
    EXPECT_EQ(g.store().getInt("plusHod"), 1);
    EXPECT_EQ(g.store().getInt("posledPlusHod"), 0);
    EXPECT_EQ(g.store().getInt("vipPriProigrish"), 2);
  }
  EXPECT_TRUE(sawFirstMiss);
}

// vipPriProigrish runs 1, 2, 0 and each return to 0 adds a point, so six defeats take vipXp from
// 17 to 19.
TEST(DefeatScreen, EveryThirdDefeatEarnsOneVipPoint) {
  test::Game g;
  param::vipXp = 17;
  for (int i = 1; i <= 6; ++i) {
    defeat(g);
    EXPECT_EQ(g.store().getInt("vipPriProigrish"), i % 3) << i;
    EXPECT_EQ(param::vipXp, 17 + i / 3) << i;
  }
  EXPECT_EQ(g.store().getInt("vipXp"), 19);
  EXPECT_EQ(param::vip, 1) << "no level-up here: that waits for the map";
}

TEST(DefeatScreen, CountersSaturate) {
  test::Game g;
  param::plusHod = INT_MAX;
  // Any value above zero forces the grant, so plusHod is sure to be raised at its limit. Likewise
  // the 2 below makes this the third defeat, which raises vipXp.
  param::posledPlusHod = INT_MAX;
  param::vipXp = INT_MAX;
  param::vipPriProigrish = 2;
  defeat(g);
  EXPECT_EQ(param::plusHod, INT_MAX);
  EXPECT_EQ(param::vipXp, INT_MAX);
  EXPECT_EQ(param::posledPlusHod, 0);
}

TEST(DefeatScreen, TheExtraMoveAppliesWhenTheLevelIsRetried) {
  test::Game g;
  g.engine().loadSceneNow("main");
  g.run("tick 1\nload play333\ntick 2");
  int moves = std::stoi(g.field("tab3.hod"));
  param::posledPlusHod = 1;  // the second defeat in a row: a move for sure
  show(g, "gameover");
  ASSERT_EQ(param::plusHod, 1);
  // The first tick changes the scene, the second lets the new board begin and take up the extra
  // move.
  g.run("tap gameover/restart333\ntick 2");
  EXPECT_EQ(g.engine().sceneName(), "play333");
  EXPECT_EQ(std::stoi(g.field("tab3.hod")), moves + 1);
  EXPECT_EQ(param::level, 1) << "a defeat does not move the level on";
}

// ---------------------------------------------------------------- long-chain reward

struct Flight {
  // Stays -1 when nothing was paid, so a missing payment cannot pass for an early one.
  int paidTicks = -1;  // ticks from the first show until paid
  bool fish = false;
  int amount = 0;
};

// Shows the reward for a chain of `chain` tiles, lowers the board's move
// counter 9 ticks later as the board does, and watches until it is paid.
Flight longChain(test::Game& g, int chain) {
  tab3::kolblok = chain;
  tab3::hod = 20;
  eng::Object* nag = g.engine().findAny("nagrada");
  nag->setActive(true);
  int rib = param::rib, gem = param::gem;
  Flight f;
  for (int t = 1; t <= 80; ++t) {
    if (t == 10) tab3::hod = 19;
    g.run("tick 1");
    if (param::rib != rib || param::gem != gem) {
      if (f.paidTicks < 0) {
        f.paidTicks = t;
        f.fish = param::rib != rib;
        // Only one of the two balances changes, so the sum of both differences is the amount
        // whichever was paid.
        f.amount = param::rib - rib + param::gem - gem;
      }
    }
  }
  // Paid once only: the totals moved by exactly one payment.
  EXPECT_EQ(param::rib - rib + param::gem - gem, f.amount);
  return f;
}

TEST(LongChainReward, OneLongChainPaysExactlyOnce) {
  int fishCount = 0;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    test::Game g(seed);
    loadBoard(g);
    Flight f = longChain(g, 5);
    EXPECT_EQ(f.amount, 2);
    // Both counters lie about 4.3 from the middle, which takes 22 steps of 0.2. The flight starts
    // over at tick 10, so it lands at tick 31 for fish and gems alike.
    EXPECT_EQ(f.paidTicks, 9 + 22) << "restarted by the lowered move counter, then 22 ticks";
    EXPECT_FALSE(g.engine().findAny("nagrada")->activeSelf());
    EXPECT_EQ(g.store().getInt(f.fish ? "rib" : "gem"), f.fish ? param::rib : param::gem);
    EXPECT_EQ(g.run(f.fish ? "text trib" : "text tgem"),
              std::string(f.fish ? "text trib: " : "text tgem: ") + std::to_string(f.fish ? param::rib : param::gem) +
                  "\n");
    fishCount += f.fish;
  }
  // 13 to 27 of the 30 flights must pay fish, so both kinds have to occur.
  EXPECT_GT(fishCount, 12);
  EXPECT_LT(fishCount, 28);
}

TEST(LongChainReward, HalfTheChainLengthAndTheRightCounter) {
  struct Case {
    int chain, pays;
  } cases[] = {{4, 2}, {5, 2}, {9, 4}, {15, 7}};
  for (const Case& c : cases) {
    test::Game g(static_cast<uint64_t>(c.chain));
    loadBoard(g);
    eng::Object* icon = g.engine().findAny("nagradaIcon");
    tab3::kolblok = c.chain;
    tab3::hod = 12;
    g.engine().findAny("nagrada")->setActive(true);
    g.run("tick 1");
    EXPECT_EQ(g.run("text nagradaText"), "text nagradaText: " + std::to_string(c.pays) + "\n");
    // The kind is drawn at random, so the icon decides which target and which balance to check.
    bool fish = icon->sprite()->name == "fish";
    eng::Vec3 to = fish ? eng::Vec3{-0.81f, 4.2f, 0} : eng::Vec3{0.87f, 4.21f, 0};
    float d0 = (g.engine().findAny("nagrada")->position() - to).length();
    EXPECT_NEAR(d0, to.length() - 0.2f, 1e-4) << "one step of 0.2 from the middle";
    int before = fish ? param::rib : param::gem;
    // With the first tick this makes 22. The move counter is left alone here, so the flight does
    // not start over.
    g.run("tick 21");
    EXPECT_EQ(fish ? param::rib : param::gem, before + c.pays) << c.chain;
  }
}

TEST(LongChainReward, TimesOutWithoutPaymentWhenItCannotArrive) {
  test::Game g;
  loadBoard(g);
  tab3::kolblok = 6;
  tab3::hod = 3;
  eng::Object* nag = g.engine().findAny("nagrada");
  nag->setActive(true);
  g.run("tick 1");
  int total = param::rib + param::gem;
  // Held far away every tick, it never lands: after 100 ticks it gives up.
  for (int t = 0; t < 110 && nag->activeSelf(); ++t) {
    // Moved back before every tick, as one step of 0.2 cannot cover the distance. The limit of 110
    // only ends the loop if the reward never gives up.
    nag->setPosition({0, -100, 0});
    g.run("tick 1");
  }
  EXPECT_FALSE(nag->activeSelf());
  EXPECT_EQ(param::rib + param::gem, total);
}

// ---------------------------------------------------------------- cat icons

TEST(CatIcons, PortraitElementAndLevelPerSlot) {
  test::Game g;
  param::cat0lvl = 2;
  param::cat3lvl = 3;
  g.engine().loadSceneNow("play333");
  tab3::cat1who = 0;
  tab3::cat2who = 4;
  tab3::cat3who = 3;
  tab3::cat4who = -1;
  g.run("tick 1");
  EXPECT_EQ(g.engine().findAny("ca333_0/ca_m")->sprite()->name, "cat0");
  EXPECT_EQ(g.engine().findAny("ca333_0/ca_s")->sprite()->name, "elem0");
  EXPECT_EQ(g.run("text ca333_0/tca"), "text ca333_0/tca: x2\n");
  EXPECT_EQ(g.engine().findAny("ca333_1/ca_m")->sprite()->name, "cat4");
  EXPECT_EQ(g.engine().findAny("ca333_2/ca_m")->sprite()->name, "cat3");
  EXPECT_EQ(g.engine().findAny("ca333_2/ca_s")->sprite()->name, "elem3");
  EXPECT_EQ(g.run("text ca333_2/tca"), "text ca333_2/tca: x3\n");
  EXPECT_FALSE(g.engine().findAny("ca333_3")->activeSelf()) << "a slot without a cat stays empty";
}

}  // namespace
