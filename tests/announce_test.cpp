// What the boards say to a screen reader: the last three moves counted down,
// then the level won or lost (the browser forwards these lines to its live
// region; nothing else hears them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/tab3.h"
#include "platform/announce.h"
#include "practice/tab.h"
#include "tests/harness.h"

namespace {

std::vector<std::string> g_said;

struct Listening {
  Listening() {
    g_said.clear();
    eng::setAnnouncer([](std::string_view line) { g_said.emplace_back(line); });
  }
  ~Listening() { eng::setAnnouncer(nullptr); }
};

// Plays the moves of board B (its statics as the set-up left them) down from
// 5 with goals left, or with every goal met at the last move; returns what was said.
template <class B>
std::vector<std::string> playOut(test::Game& g, const char* scene, bool win) {
  EXPECT_TRUE(g.engine().loadSceneNow(scene));
  g.run("tick 1");
  Listening listen;
  B::hod = 5;
  B::cat1 = B::cat2 = B::dog1 = 1;
  for (int move = 0; move < 5 && !B::current->levelOver; ++move) {
    if (win && B::hod == 1) B::cat1 = B::cat2 = B::dog1 = 0;
    B::current->next1();
  }
  g.run("tick 200");
  return g_said;
}

TEST(Announce, EachBoardCountsTheLastMovesAndSaysHowItEnded) {
  const std::vector<std::string> countdown = {"3 moves left", "2 moves left", "1 move left"};
  struct Case {
    const char* scene;
    bool win;
    const char* last;
  } cases[] = {
      {"play333", false, "Level lost: out of moves"},
      {"play333", true, "Level won"},
      {"play", false, "Practice lost: out of moves"},
      {"play", true, "Practice won"},
  };
  for (const Case& c : cases) {
    test::Game g(1);
    std::vector<std::string> want = countdown;
    want.push_back(c.last);
    std::vector<std::string> said = std::string(c.scene) == "play" ? playOut<game::tab>(g, c.scene, c.win)
                                                                   : playOut<game::tab3>(g, c.scene, c.win);
    EXPECT_EQ(said, want) << c.scene << (c.win ? " win" : " loss");
  }
}

}  // namespace
