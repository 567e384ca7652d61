// The cat screen, its upgrade button, the map's cats button, portraits and arrows.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "progress/cats.h"
#include "progress/param.h"
#include "tests/harness.h"

using game::param;
using game::vip;

namespace {

// A missing object and an object without a sprite both come back as "none", so a comparison fails
// with a readable string instead of dereferencing null.
std::string sprite(test::Game& g, const std::string& name) {
  eng::Object* o = g.engine().findAny(name);
  return o && o->sprite() ? o->sprite()->name : "none";
}

// Opens the cat screen for `kind` with the given balances.
void openCatScreen(test::Game& g, int kind, int rib, int gem) {
  // These are set before the load so that the scene comes up with them. The balances go only into
  // memory, not into the store, so a later look at the store sees just what the screen itself
  // wrote.
  param::clickCat = kind;
  param::rib = rib;
  param::gem = gem;
  g.engine().loadSceneNow("level");
  g.run("tick 1");
}

std::string texts(test::Game& g) {
  // One script prints all seven labels in a fixed order, which lets a test compare the whole
  // screen as a single string.
  return g.run("text catLvl\ntext nextCatLvl\ntext needRib\ntext needGem\ntext tattack\ntext riba\ntext gem");
}

TEST(CatScreen, UpgradeSpendsBothBalancesAndGreysOutWhenShort) {
  test::Game g;
  param::cat2lvl = 1;
  openCatScreen(g, 2, 28, 24);
  // At level 1 the price equals the balances, 28 fish and 24 gems, so the purchase below must land
  // on exactly zero.
  EXPECT_EQ(texts(g),
            "text catLvl: Level - 1\ntext nextCatLvl: Level Up - 2\ntext needRib: 28\ntext needGem: 24\n"
            "text tattack: Attack - 200\ntext riba: 28\ntext gem: 24\n");
  EXPECT_EQ(sprite(g, "levelup"), "button");
  EXPECT_EQ(sprite(g, "cat"), "cat2");
  EXPECT_EQ(g.run("text catName"), "text catName: Cream\n");
  int sounds = g.engine().soundsPlayed();
  g.run("tap levelup\ntick 1");
  EXPECT_EQ(param::cat2lvl, 2);
  EXPECT_EQ(param::rib, 0);
  EXPECT_EQ(param::gem, 0);
  // The record in memory and the store are checked separately: an upgrade has to write the new
  // level and both balances through, or they would be lost on the next start.
  EXPECT_EQ(g.store().getInt("cat2lvl"), 2);
  EXPECT_EQ(g.store().getInt("rib"), 0);
  EXPECT_EQ(g.store().getInt("gem"), 0);
  EXPECT_EQ(texts(g),
            "text catLvl: Level - 2\ntext nextCatLvl: Level Up - 3\ntext needRib: 55\ntext needGem: 45\n"
            "text tattack: Attack - 220\ntext riba: 0\ntext gem: 0\n");
  EXPECT_EQ(sprite(g, "levelup"), "button_grey");
  // Counted against the number taken just before the tap, so sounds played while the screen opened
  // don't matter.
  EXPECT_EQ(g.engine().soundsPlayed(), sounds + 1);
  EXPECT_NE(g.engine().findAny("effect"), nullptr) << "a burst where the button is";
}

TEST(CatScreen, ExactlyTheNextCostKeepsTheButtonReady) {
  test::Game g;
  param::cat0lvl = 1;
  // 83 fish and 69 gems pay for two upgrades with nothing over: 28/24 for level 2, then 55/45 for
  // level 3. After the first tap the balances equal the next price, so a strict "more than" test
  // would grey the button too early.
  openCatScreen(g, 0, 28 + 55, 24 + 45);
  g.run("tap levelup\ntick 1");
  EXPECT_EQ(sprite(g, "levelup"), "button");
  g.run("tap levelup\ntick 1");
  EXPECT_EQ(param::cat0lvl, 3);
  EXPECT_EQ(param::rib, 0);
  EXPECT_EQ(param::gem, 0);
  EXPECT_EQ(sprite(g, "levelup"), "button_grey");
}

TEST(CatScreen, AButtonThePlayerCannotPayForDoesNothing) {
  test::Game g;
  param::cat4lvl = 1;
  // One fish short of 28 with plenty of gems: a single short balance is enough to refuse.
  openCatScreen(g, 4, 27, 100);
  EXPECT_EQ(sprite(g, "levelup"), "button_grey");
  int sounds = g.engine().soundsPlayed();
  // The press is held for a tick of its own because the pressed look must not replace the grey one
  // either.
  g.run("press levelup\ntick 1");
  EXPECT_EQ(sprite(g, "levelup"), "button_grey");
  g.run("release\ntick 1\ntap levelup\ntick 1");
  EXPECT_EQ(sprite(g, "levelup"), "button_grey");
  EXPECT_EQ(param::cat4lvl, 1);
  EXPECT_EQ(param::rib, 27);
  // Opening the screen never stored the fish, so a key here could only come from the refused tap
  // having saved something.
  EXPECT_FALSE(g.store().hasKey("rib"));
  EXPECT_EQ(g.engine().soundsPlayed(), sounds);
  EXPECT_EQ(g.engine().findAny("effect"), nullptr);
}

TEST(CatScreen, PressedLookWhileHeldWhenAffordable) {
  test::Game g;
  openCatScreen(g, 1, 500, 500);
  g.run("press levelup\ntick 1");
  EXPECT_EQ(sprite(g, "levelup"), "button_down");
  // The pointer leaves the button before the release, so the press ends without counting as a tap.
  g.run("move 0,4\ntick 1\nrelease\ntick 1");
  EXPECT_EQ(sprite(g, "levelup"), "button");
  EXPECT_EQ(param::cat1lvl, 1) << "a press that slid off buys nothing";
}

TEST(CatScreen, VipCostBonusLowersWhatTheUpgradeCosts) {
  struct Case {
    // `p` is the bonus in percent; `rib` and `gem` are the balances on entry, not the price.
    int level, p, rib, gem;
    bool canPay;
  } cases[] = {
      {1, 0, 28, 24, true},  {1, 2, 27, 23, true},   // 28 * 98 / 100 = 27, 24 * 98 / 100 = 23
      {1, 0, 27, 23, false}, {3, 7, 84, 67, true},   // 91 and 73 at 7%: 84 and 67
      {3, 7, 83, 67, false},
  };
  for (const Case& c : cases) {
    test::Game g;
    param::cat3lvl = c.level;
    vip::pUmenKolRes = c.p;
    openCatScreen(g, 3, c.rib, c.gem);
    // Discounted prices drop the fraction: 91 * 93 / 100 = 84.63 gives 84, and 73 * 93 / 100 =
    // 67.89 gives 67. The last case holds 83 fish, one short.
    EXPECT_EQ(sprite(g, "levelup"), c.canPay ? "button" : "button_grey") << c.level << "/" << c.p;
    EXPECT_EQ(g.engine().findAny("tskidka")->activeInHierarchy(), c.p > 0);
    g.run("tap levelup\ntick 1");
    EXPECT_EQ(param::cat3lvl, c.canPay ? c.level + 1 : c.level);
    // Paying cases start with exactly the discounted price, so anything left over would mean the
    // wrong amount was taken.
    if (c.canPay) {
      EXPECT_EQ(param::rib, 0);
    }
  }
  vip::pUmenKolRes = 7;
  // 10 * 93 / 100 = 9.3, which drops to 9.
  EXPECT_EQ(game::catCostToPay(7, 1), 9) << "a kind outside 0..4 costs 10 before the bonus";
}

TEST(CatScreen, AbsurdLevelsAndBalancesStayInRange) {
  test::Game g;
  param::cat1lvl = INT_MAX;
  openCatScreen(g, 1, INT_MAX, INT_MAX);
  // Price, attack and next level all stop at the largest int instead of wrapping round to negative
  // numbers.
  EXPECT_EQ(g.run("text needRib\ntext tattack\ntext nextCatLvl"),
            "text needRib: 2147483647\ntext tattack: Attack - 2147483647\ntext nextCatLvl: Level Up - 2147483647\n");
  // The balance equals the capped price, so the purchase goes through: the fish are spent while
  // the level stays at its ceiling.
  g.run("tap levelup\ntick 1");
  EXPECT_EQ(param::cat1lvl, INT_MAX);
  EXPECT_EQ(param::rib, 0);
}

TEST(CatScreen, BackButtonReturnsToTheMap) {
  test::Game g;
  openCatScreen(g, 0, 100, 50);
  g.run("tap backMap\ntick 1");
  EXPECT_EQ(g.engine().sceneName(), "main");
}

// ---------------------------------------------------------------- from the map

void enterMap(test::Game& g) {
  // The map is loaded twice, so the checks see a return to it and not the first entry of a run.
  g.engine().loadSceneNow("main");
  g.run("tick 1\nload main\ntick 2");
}

TEST(CatsButton, OpensTheFirstAffordableCatWithoutTheVipBonus) {
  struct Case {
    int rib, gem;
    int levels[5];
    int vipLevel;
    bool arrow;
    // The cat expected to open; with none affordable, as in the third case, it is cat 0.
    int opens;
  } cases[] = {
      {50, 30, {3, 1, 1, 1, 1}, 1, true, 1},   // 91/73 too dear, 28/24 fine
      {28, 24, {1, 1, 1, 1, 1}, 1, true, 0},
      {27, 23, {1, 1, 1, 1, 1}, 4, false, 0},  // VIP 4's 2% discount is not applied here
      {1000, 20, {5, 5, 5, 5, 0}, 1, true, 4},  // level 0 costs 10
  };
  for (const Case& c : cases) {
    test::Game g;
    auto& s = g.store();
    // Everything goes into the store before the map loads, because the map fills `param` from
    // there.
    s.setInt("level", 1);
    s.setInt("rib", c.rib);
    s.setInt("gem", c.gem);
    for (int k = 0; k < 5; ++k) s.setInt("cat" + std::to_string(k) + "lvl", c.levels[k]);
    s.setInt("vip", c.vipLevel);
    enterMap(g);
    // Shows that the bonus really is in force in the third case. 27/23 would pay the discounted
    // price, so the missing arrow there comes from the button using the full one.
    EXPECT_EQ(vip::pUmenKolRes, c.vipLevel == 4 ? 2 : 0);
    EXPECT_EQ(g.engine().findAny("catLevelArrow")->activeInHierarchy(), c.arrow) << c.rib << "/" << c.gem;
    g.run("tap catLevel\ntick 1");
    EXPECT_EQ(g.engine().sceneName(), "level");
    EXPECT_EQ(param::clickCat, c.opens);
    g.run("tick 1");
    EXPECT_EQ(sprite(g, "cat"), "cat" + std::to_string(c.opens));
  }
}

TEST(CatsButton, PortraitsOpenTheirOwnCat) {
  test::Game g;
  enterMap(g);
  g.run("tap catVibor3\ntick 2");
  EXPECT_EQ(g.engine().sceneName(), "level");
  EXPECT_EQ(param::clickCat, 3);
  EXPECT_EQ(sprite(g, "cat"), "cat3");
  // The cat screen's own row switches cats too.
  g.run("tap catVibor1\ntick 2");
  EXPECT_EQ(param::clickCat, 1);
  EXPECT_EQ(sprite(g, "cat"), "cat1");
}

TEST(UpgradeArrow, StrictComparisonWithItsOwnGemRule) {
  struct Case {
    // Only cat 2 varies. Both balances must exceed the cost, so one that merely equals it hides
    // the arrow.
    int rib, gem, level;
    bool shown;
  } cases[] = {
      {28, 23, 1, false},  // 28 is not more than 28
      {29, 23, 1, true},   // 23 > 22: the arrow's gem cost is 22 at level 1
      {29, 22, 1, false},
      {56, 41, 2, true},   // 55/40 at level 2
      {56, 40, 2, false},
      {11, 11, 0, true},   // 10/10 below level 1
      {11, 11, -3, true},
  };
  for (const Case& c : cases) {
    test::Game g;
    auto& s = g.store();
    s.setInt("level", 1);
    s.setInt("rib", c.rib);
    s.setInt("gem", c.gem);
    for (int k = 0; k < 5; ++k) s.setInt("cat" + std::to_string(k) + "lvl", 1);
    // Overwrites the level 1 the loop has just stored for this cat.
    s.setInt("cat2lvl", c.level);
    enterMap(g);
    // A hidden arrow is still an object with a sprite, "pusto", so the sprite name is compared and
    // not whether the object is active.
    EXPECT_EQ(sprite(g, "strelkaUp2"), c.shown ? "arrow_up" : "pusto") << c.rib << "/" << c.gem << " L" << c.level;
  }
}

TEST(UpgradeArrow, OnTheCatScreenFollowTheBalancesAfterAPurchase) {
  test::Game g;
  g.store().setInt("rib", 60);
  g.store().setInt("gem", 50);
  openCatScreen(g, 0, 60, 50);
  // 60 and 50 are above the 28/22 the arrows ask at level 1, so all five start out shown.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(sprite(g, "strelkaUp" + std::to_string(k)), "arrow_up") << k;
  // 28/24 paid: 32 fish and 26 gems left. Cat 0 (now 55/40 by the arrow's
  // rule) is out of reach, the others (28/22) still in reach.
  g.run("tap levelup\ntick 1");
  EXPECT_EQ(sprite(g, "strelkaUp0"), "pusto");
  for (int k = 1; k < 5; ++k) EXPECT_EQ(sprite(g, "strelkaUp" + std::to_string(k)), "arrow_up") << k;
}

}  // namespace
