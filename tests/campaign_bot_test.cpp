// The campaign balancing bot: its chain policy, its upgrade policy and that
// a run is the same for the same seed.
#include <gtest/gtest.h>

#include "bench/campaign_bot.h"
#include "tests/board_fixture.h"

namespace {

using namespace boardtest;
using game::param;

}  // namespace

TEST(CampaignBot, TakesTheLongestChainUpToItsCapPreferringAGoalCatOnATie) {
  test::Game g(3);
  load(g, 1, true);
  settle(g);
  // Rows 3-5 in 2 x 2 blocks of four kinds never touch their own kind; walls
  // in rows 2 and 6 keep apart a chain of seven of kind 0 along row 1 and
  // one of seven of the first goal's kind along row 7.
  for (int r = 3; r <= 5; ++r)
    for (int c = 1; c <= 7; ++c) setKind(r * 10 + c, (r % 2) * 2 + c % 2);
  for (int c = 1; c <= 7; ++c) {
    wallCell(20 + c);
    wallCell(60 + c);
    setKind(10 + c, 0);
    setKind(70 + c, tab3::cat1who);
  }
  ASSERT_NE(tab3::cat1who, 0);
  int cells[game::guide::kMaxChain];
  for (int cap : {8, 6, 3}) {
    const int len = cap < 7 ? cap : 7;
    ASSERT_EQ(bot::chooseChain(cells, cap), len) << cap;
    for (int i = 0; i < len; ++i) EXPECT_EQ(tab3::sss[cells[i]], tab3::cat1who) << "the goal cat on a tie";
  }
  // Both goals collected: no preference left, the first in reading order.
  const int left1 = tab3::cat1, left2 = tab3::cat2;
  tab3::cat1 = tab3::cat2 = 0;
  ASSERT_EQ(bot::chooseChain(cells, 8), 7);
  EXPECT_EQ(cells[0], 11);
  // A longer chain beats a goal cat.
  tab3::cat1 = left1;
  tab3::cat2 = left2;
  wallCell(77);
  ASSERT_EQ(bot::chooseChain(cells, 8), 7);
  EXPECT_EQ(tab3::sss[cells[0]], 0);
}

TEST(CampaignBot, UpgradesOnlyTheGoalCatsAndOnlyWhatTheCatScreenTakes) {
  test::Game g(1);
  g.engine().loadSceneNow("main");
  g.run("tick 2\nset rib 1000\nset gem 130\nload main\ntick 2");
  const game::LevelParams p = game::campaignLevel(4, 5, 4, 1, 0, 0);
  const int bought = bot::upgradeGoalCats(g, 4);
  EXPECT_GT(bought, 0);
  for (int k = 0; k < 5; ++k)
    if (k != p.cat1who && k != p.cat2who) {
      EXPECT_EQ(param::fun_catLevel(k), 1) << k;
    }
  EXPECT_EQ(param::fun_catLevel(p.cat1who) + param::fun_catLevel(p.cat2who) - 2, bought);
  EXPECT_LE(std::abs(param::fun_catLevel(p.cat1who) - param::fun_catLevel(p.cat2who)), 1) << "the lower one first";
  EXPECT_FALSE(game::upgrades::affordable(p.cat1who));
  EXPECT_FALSE(game::upgrades::affordable(p.cat2who));
  EXPECT_EQ(g.store().getInt("gem"), param::gem) << "bought through the cat screen, stored";
}

TEST(CampaignBot, TheSameSeedPlaysTheSameCampaign) {
  bot::Policy pol;
  pol.cap = 8;
  pol.upgrade = true;
  auto a = bot::campaign(5, 1, 3, pol), b = bot::campaign(5, 1, 3, pol);
  ASSERT_EQ(a.size(), 3u);
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].won, b[i].won);
    EXPECT_EQ(a[i].hpLeft, b[i].hpLeft);
    EXPECT_EQ(a[i].rib, b[i].rib);
    EXPECT_EQ(a[i].catLevelSum, b[i].catLevelSum);
  }
  EXPECT_TRUE(a[0].won) << "long chains win level 1";
  EXPECT_GT(a[0].hpTotal, 0);
}
