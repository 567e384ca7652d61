// A decided win is stored whole at once, and its reward is paid exactly once:
// by the victory screen, or, when that never came, on the next map visit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "board/tab3.h"
#include "map2/pm2.h"
#include "progress/param.h"
#include "tests/harness.h"

using game::param;

namespace {

// Decides the board with its next move, as the last goal falling does.
void winCampaign(test::Game& g) {
  g.run("load main\ntick 2\nload play333\ntick 2");
  auto* b = test::findBehaviour<game::tab3>(g.engine());
  ASSERT_NE(b, nullptr);
  game::tab3::cat1 = game::tab3::cat2 = game::tab3::dog1 = 0;
  b->next1();
}

void winMap2(test::Game& g) {
  g.run("load main\ntick 2\nload playMap2\ntick 2");
  auto* b = test::findBehaviour<game::pm2>(g.engine());
  ASSERT_NE(b, nullptr);
  game::pm2::pm2cat1 = game::pm2::pm2cat2 = game::pm2::pm2cat3 = game::pm2::pm2dog1 = 0;
  b->next1();
}

bool active(test::Game& g, const char* name) {
  return g.run(std::string("object ") + name).find("active=1") != std::string::npos;
}

}  // namespace

// Every way out of a won board before its victory screen: the win is in the
// save from the deciding move, and the reward is paid once, on the map, with
// a line saying so.
TEST(WinKept, EveryWayOutBeforeTheVictoryScreenPaysTheRewardOnceOnTheMap) {
  struct Case {
    const char* name;
    const char* leave;  // what the player does 50 ticks after the deciding move
    bool newSession;    // the game is quit (or killed) and started again
  } cases[] = {
      {"scene change", "load main\ntick 2", false},
      {"pause, then the map", "tap pause333\ntick 1\ntap pausePanel/exit333\ntick 2", false},
      {"quit", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dir = test::tempDir();
    int gem0 = 0, rib0 = 0;
    {
      test::Game g(1, dir);
      winCampaign(g);
      gem0 = param::gem;
      rib0 = param::rib;
      // Stored at the decision, before any tick.
      EXPECT_EQ(g.store().getInt("level"), 2);
      EXPECT_EQ(g.store().getInt("vipXp"), 5);
      EXPECT_EQ(g.store().getInt("winRewardOwed"), 1);
      g.run("tick 50");
      EXPECT_FALSE(active(g, "youwin"));
      if (!c.newSession) {
        g.run(c.leave);
      } else {
        g.engine().applicationQuit();
      }
      if (!c.newSession) {
        EXPECT_EQ(g.store().getInt("winRewardOwed"), 0);
        EXPECT_TRUE(active(g, "saveNotice"));
        EXPECT_EQ(g.run("text saveNoticeLine1"), "text saveNoticeLine1: The reward for your last win:\n");
      }
    }
    if (c.newSession) {
      test::Game g(2, dir);
      EXPECT_EQ(g.store().getInt("winRewardOwed"), 1) << "the quit left the reward owed";
      g.run("load main\ntick 2");
      EXPECT_EQ(g.store().getInt("winRewardOwed"), 0);
      EXPECT_TRUE(active(g, "saveNotice"));
    }
    test::Game g(3, dir);
    const int gain = g.store().getInt("gem") - gem0, fishGain = g.store().getInt("rib") - rib0;
    // Level 2: an unmultiplied draw, gems 25-34, fish 25-44.
    EXPECT_TRUE(gain >= 25 && gain <= 34) << gain;
    EXPECT_TRUE(fishGain >= 25 && fishGain <= 44) << fishGain;
    EXPECT_EQ(g.store().getInt("level"), 2);
    // Another visit pays nothing more.
    g.run("load main\ntick 2\nload main\ntick 2");
    EXPECT_EQ(g.store().getInt("gem"), gem0 + gain);
    EXPECT_FALSE(active(g, "saveNotice"));
    std::filesystem::remove_all(dir);
  }
}

// The victory screen pays as it always did, and the map then pays nothing:
// back in the meantime does nothing (no pause panel over a won board).
TEST(WinKept, TheVictoryScreenPaysAndTheMapThenPaysNothing) {
  test::Game g;
  winCampaign(g);
  g.run("tick 50\nback\ntick 1");
  EXPECT_FALSE(active(g, "pausePanel")) << "back between the win and its screen does nothing";
  g.run("tick 200");
  ASSERT_TRUE(active(g, "youwin"));
  EXPECT_EQ(g.store().getInt("winRewardOwed"), 0);
  const int gem = param::gem, rib = param::rib;
  g.run("tap youwin\ntick 2");
  EXPECT_EQ(param::gem, gem);
  EXPECT_EQ(param::rib, rib);
  EXPECT_FALSE(active(g, "saveNotice"));
}

TEST(WinKept, ASecondMapWinLeftBeforeItsScreenIsPaidOnTheMap) {
  test::Game g;
  winMap2(g);
  const int gem0 = param::gem;
  EXPECT_EQ(g.store().getInt("levelMap2"), 2);
  EXPECT_EQ(g.store().getInt("map2RewardOwed"), 1);
  g.run("tick 50\nback\ntick 1");
  EXPECT_FALSE(active(g, "www")) << "back between the win and its screen does nothing";
  g.run("load main\ntick 2");
  EXPECT_EQ(g.store().getInt("map2RewardOwed"), 0);
  const int gain = g.store().getInt("gem") - gem0;
  EXPECT_TRUE(gain >= 25 && gain <= 34) << gain;
}
