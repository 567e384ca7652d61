// The VIP panel on the map and its open and close buttons.
#include <gtest/gtest.h>

#include <string>

#include "progress/param.h"
#include "tests/harness.h"

using game::param;

namespace {

// Tests that seed the store do so before calling this, so that the map loads with their values.
void enterMap(test::Game& g) {
  g.engine().loadSceneNow("main");
  g.run("tick 1\nload main\ntick 2");
}

// The answers come back one line per command in this order, so the expected strings below must
// list the texts in the same order.
const char* kTexts =
    "text tvipLvl\ntext tvipXp\ntext tDopHod\ntext tUvelAt\ntext tUvelDob\ntext tBombPadBis\ntext tUvelMnojBlok\n"
    "text tUmenKolRes";

TEST(VipPanel, ReadsTheLevelExperienceAndSixBonuses) {
  struct Case {
    int vip, xp;
    const char* want;
  } cases[] = {
      {1, 0,
       "text tvipLvl: VIP1\ntext tvipXp: 0/20\ntext tDopHod: 0\ntext tUvelAt: 0%\ntext tUvelDob: 0%\n"
       "text tBombPadBis: 0%\ntext tUvelMnojBlok: 0%\ntext tUmenKolRes: 0%\n"},
      {2, 35,
       "text tvipLvl: VIP2\ntext tvipXp: 35/50\ntext tDopHod: 0\ntext tUvelAt: 1%\ntext tUvelDob: 1%\n"
       "text tBombPadBis: 0%\ntext tUvelMnojBlok: 0%\ntext tUmenKolRes: 0%\n"},
      {10, 120,
       "text tvipLvl: VIP10 (max)\ntext tvipXp: 120/650\ntext tDopHod: 4\ntext tUvelAt: 15%\ntext tUvelDob: 9%\n"
       "text tBombPadBis: 6%\ntext tUvelMnojBlok: 5%\ntext tUmenKolRes: 7%\n"},
  };
  // Each case gets its own game, so the panel starts for the first time with that case's values.
  for (const Case& c : cases) {
    test::Game g;
    g.store().setInt("level", 1);
    g.store().setInt("vip", c.vip);
    g.store().setInt("vipXp", c.xp);
    enterMap(g);
    // The first 20 characters are exactly "object vip: active=0"; whatever follows is not
    // compared.
    EXPECT_EQ(g.run("object vip").substr(0, 20), "object vip: active=0") << "closed until opened";
    g.run("tap knopVipClose\ntick 1");
    EXPECT_EQ(g.run(kTexts), c.want);
  }
}

TEST(VipPanel, TextsAreSetWhenThePanelFirstStarts) {
  test::Game g;
  enterMap(g);
  // The bare name is the map's button that opens the panel, and the path under vip is the one that
  // closes it. This round trip uses up the panel's first start.
  g.run("tap knopVipClose\ntick 1\ntap vip/knopVipClose\ntick 1");
  param::vip = 3;  // a level-up while the map is shown
  // Opening the panel again does not refresh the texts: the level is 3 by now, yet the line still
  // reads VIP1.
  g.run("tap knopVipClose\ntick 1");
  EXPECT_EQ(g.run("text tvipLvl"), "text tvipLvl: VIP1\n");
}

TEST(VipPanel, OpensClosesAndKeepsTapsOffTheMap) {
  test::Game g;
  enterMap(g);
  auto open = [&] { return g.engine().findAny("vip")->activeInHierarchy(); };
  g.run("tap knopVipClose\ntick 1");
  EXPECT_TRUE(open());
  g.run("tap vipCard\ntick 1");
  EXPECT_TRUE(open()) << "a tap on the card itself leaves the panel open";
  g.run("tap vip/knopVipClose\ntick 1");
  EXPECT_FALSE(open());
  // Level 1's button lies under the dim backdrop: the tap closes the panel
  // and does not start the board.
  g.run("tap knopVipClose\ntick 1\ntap knopkaLevel1\ntick 2");
  EXPECT_FALSE(open());
  EXPECT_EQ(g.engine().sceneName(), "main");
  // The same tap with the panel closed does start the board, which shows that the panel stopped
  // the earlier one.
  g.run("tap knopkaLevel1\ntick 2");
  EXPECT_EQ(g.engine().sceneName(), "play333");
}

// The share is the experience over the level's threshold, capped at 1: 10 of 20 gives 0.5, while
// 900 at level 10 is past 650 and gives 1.
TEST(VipPanel, ExperienceBarFillsByTheShareGathered) {
  struct Case {
    int vip, xp;
    float share;
  } cases[] = {{1, 0, 0}, {1, 10, 0.5f}, {3, 45, 0.5f}, {10, 900, 1}};
  for (const Case& c : cases) {
    test::Game g;
    g.store().setInt("level", 1);
    g.store().setInt("vip", c.vip);
    g.store().setInt("vipXp", c.xp);
    enterMap(g);
    g.run("tap knopVipClose\ntick 1");
    eng::Object* fill = g.engine().findAny("vipXpFill");
    // The fill shrinks about its centre, so it must also shift to keep its left end in place: at
    // share 0.5 its x is -1.45 + 0.725 = -0.725. At share 0 it is switched off.
    EXPECT_NEAR(fill->localScale().x, c.share, 1e-5) << c.vip << "/" << c.xp;
    EXPECT_EQ(fill->activeSelf(), c.share > 0);
    // Filled from the bar's left end.
    EXPECT_NEAR(fill->localPosition().x, -1.45f + 1.45f * c.share, 1e-4);
  }
}

}  // namespace

TEST(VipPanel, SaysHowPointsAreEarnedAndWhatTheNextLevelBrings) {
  // The hint lists what the next level adds, leaves out bonuses that do not grow, and drops the
  // "Next" part at level 10.
  struct Case {
    int level;
    const char* text;
  } cases[] = {
      {1, "Win: +5 VIP points. Every third defeat: +1. Next, VIP2: +1% dog damage, +1% loot bonus."},
      {3, "Win: +5 VIP points. Every third defeat: +1. Next, VIP4: +1 extra move, +1% dog damage, "
          "+1% loot bonus, +2% upgrade discount."},
      {10, "Win: +5 VIP points. Every third defeat: +1."},
  };
  // The text is checked for several levels without a game; the panel is then opened once, at level
  // 1, to see that it shows the same string.
  for (const Case& c : cases) EXPECT_EQ(game::vip::nextLevelText(c.level), c.text) << c.level;
  test::Game g;
  enterMap(g);
  g.run("tap knopVipClose\ntick 1");
  EXPECT_EQ(g.run("text vipHint"), std::string("text vipHint: ") + cases[0].text + "\n");
}
