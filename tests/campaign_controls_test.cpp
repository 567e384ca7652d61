// The campaign board's pause, continue, restart and exit buttons.
#include <gtest/gtest.h>

#include <string>

#include "board/tab3.h"
#include "tests/harness.h"

using game::tab3;

namespace {

void loadBoard(test::Game& g) {
  g.engine().loadSceneNow("play333");
  g.run("tick 1");
}

bool paused(test::Game& g) { return g.engine().findAny("pausePanel")->activeInHierarchy(); }

TEST(InLevelControls, PauseShowsAPanelThatCoversTheBoard) {
  test::Game g;
  loadBoard(g);
  eng::Object* before = g.engine().hitTest(tab3::v33[44]);
  EXPECT_TRUE(!before || before->name() != "pausePanel");
  g.run("press pause333\ntick 1");
  EXPECT_EQ(g.engine().findAny("pause333")->sprite()->name, "pause_down");
  g.run("release\ntick 1");
  EXPECT_EQ(g.engine().findAny("pause333")->sprite()->name, "pause");
  EXPECT_TRUE(paused(g));
  // Every cell of the board lies under the panel while it is shown.
  for (int r = 1; r <= 8; ++r)
    for (int c = 0; c <= 8; ++c) {
      eng::Object* hit = g.engine().hitTest(tab3::v33[r * 10 + c]);
      ASSERT_NE(hit, nullptr);
      EXPECT_EQ(hit->name().rfind("Clon", 0), std::string::npos) << r << c;
    }
  g.run("tap continue333\ntick 1");
  EXPECT_FALSE(paused(g));
}

TEST(InLevelControls, APressSlidingOffThePauseButtonRestoresItWithoutPausing) {
  test::Game g;
  loadBoard(g);
  g.run("press pause333\ntick 1\nmove 0,0\ntick 1\nrelease\ntick 1");
  EXPECT_EQ(g.engine().findAny("pause333")->sprite()->name, "pause");
  EXPECT_FALSE(paused(g));
}

TEST(InLevelControls, PauseAndContinueLeaveTheBoardAsItWas) {
  // Two boards from the same seed, one after the other: one paused and
  // continued, one left alone for the same ticks. The board runs on under
  // the panel, and nothing else changes.
  const std::string fields =
      "field tab3.hod\nfield tab3.xxx\nfield tab3.sss\nfield tab3.mmm\nfield tab3.ClickTable\n";
  auto run = [&](const std::string& steps) {
    test::Game g(9);
    loadBoard(g);
    std::string out = g.run(steps + "\n" + fields);
    return out + g.run("tick 60\n" + fields);
  };
  std::string paused = run("tap pause333\ntick 30\ntap continue333\ntick 1\nmove 0,4.7\ntick 1");
  EXPECT_NE(paused.find("ClickTable: true"), std::string::npos);
  EXPECT_EQ(paused, run("tick 34"));  // each tap takes a tick of its own
}

TEST(InLevelControls, RestartAndExitLeaveTheBoardAcceptingPresses) {
  struct Case {
    const char* button;
    const char* scene;
  } cases[] = {{"restart333", "play333"}, {"exit333", "main"}};
  for (const Case& c : cases) {
    test::Game g;
    loadBoard(g);
    uint64_t board = g.engine().findAny("tab3")->serial();
    g.run("tap pause333\ntick 1");
    tab3::ClickTable = false;  // as while a move resolves
    g.run(std::string("tap ") + c.button + "\ntick 1");
    EXPECT_EQ(g.engine().sceneName(), c.scene);
    g.run("tick 1");  // the new scene begins
    EXPECT_EQ(g.field("tab3.ClickTable"), "true") << c.button;
    if (std::string(c.scene) == "play333") {
      EXPECT_NE(g.engine().findAny("tab3")->serial(), board) << "a fresh board";
      EXPECT_FALSE(paused(g)) << "the new scene starts unpaused";
    }
  }
}

TEST(InLevelControls, TheDefeatScreenLeadsOnThroughRestartAndExit) {
  for (const char* b : {"gameover/restart333", "gameover/exit333"}) {
    test::Game g;
    loadBoard(g);
    g.engine().findAny("gameover")->setActive(true);
    g.run("tick 1");
    tab3::ClickTable = false;  // the level has ended
    g.run(std::string("tap ") + b + "\ntick 2");
    EXPECT_EQ(g.engine().sceneName(), std::string(b) == "gameover/exit333" ? "main" : "play333");
    EXPECT_TRUE(tab3::ClickTable) << b;
  }
}

}  // namespace
