// First-time guidance, the idle hint, the settings panel, the back action,
// first-visit notes and the practice board's win.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "board/guide.h"
#include "map2/pm2.h"
#include "map2/pm2_hint.h"
#include "practice/tab.h"
#include "progress/settings.h"
#include "tests/board_fixture.h"

namespace {

using namespace boardtest;
using Help = game::chainHelp<tab3>;

Help* help() {
  eng::Object* o = eng::E().find("chainHelp");
  return o ? o->get<Help>() : nullptr;
}

bool active(const char* name) {
  eng::Object* o = eng::E().findAny(name);
  return o && o->activeInHierarchy();
}

// Every cell of the board, kinds and selection, as one string.
std::string boardState() {
  std::string s;
  for (int c = 0; c < tab3::N; ++c)
    s += std::to_string(tab3::xxx[c]) + ":" + std::to_string(tab3::sss[c]) + ":" + std::to_string(tab3::vvv[c]) +
         ":" + std::to_string(tab3::mmm[c]) + " ";
  return s;
}

// A board without a single chain but one of kind 4 along row 4, columns 2-6:
// the four other kinds in 2 x 2 blocks never touch their own kind.
void layOneChain(test::Game& g, int level = 1) {
  load(g, level, true);
  settle(g);
  for (int r = 1; r <= 7; ++r)
    for (int c = 1; c <= 7; ++c) setKind(r * 10 + c, (r % 2) * 2 + (c % 2));
  for (int c = 2; c <= 6; ++c) setKind(40 + c, 4);
}

// A press and release on a spot of the screen with nothing under it.
const char* kTouch = "tap 2.6,-5.4\ntick 1";

}  // namespace

// ---------------------------------------------------------------- guidance

TEST(Guidance, HandDragsARealChainUntilTheFirstPressThenNeverAgain) {
  std::string dir = test::tempDir();
  {
    test::Game g(2, dir);
    layOneChain(g);
    g.run("tick 60");
    ASSERT_NE(help(), nullptr);
    EXPECT_TRUE(help()->guidanceShown());
    EXPECT_TRUE(active("guideNote"));
    // The longest chain of the board as it is: all five cells of the only
    // chain, in a row.
    ASSERT_EQ(help()->length(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(help()->cell(i), 42 + i);
    // The hand moves along it: seen on the first and on the last cell.
    bool onFirst = false, onLast = false;
    for (int t = 0; t < 200; ++t) {
      g.run("tick 1");
      eng::Object* h = eng::E().findAny("guideHand");
      if (!h->activeInHierarchy()) continue;
      const float k = h->localScale().x;
      const eng::Vec3 tip{h->position().x - 0.16f * k, h->position().y + 0.26f * k, 0};
      onFirst |= std::abs(tip.x - tab3::v33[42].x) < 0.01f && std::abs(tip.y - tab3::v33[42].y) < 0.01f;
      onLast |= std::abs(tip.x - tab3::v33[46].x) < 0.01f && std::abs(tip.y - tab3::v33[46].y) < 0.01f;
    }
    EXPECT_TRUE(onFirst);
    EXPECT_TRUE(onLast);
    EXPECT_FALSE(g.store().hasKey("guidanceShown")) << "written when seen, at the first press";
    // Unanswered, it comes to rest on the chain after its rounds.
    g.run("tick 3000");
    const uint64_t v = g.engine().visualVersion();
    g.run("tick 60");
    EXPECT_EQ(g.engine().visualVersion(), v);
    EXPECT_TRUE(active("guideHand"));
    EXPECT_TRUE(active("guideNote"));
    g.run(kTouch);
    EXPECT_FALSE(active("guideHand"));
    EXPECT_FALSE(active("guideNote"));
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(active(("hintRing" + std::to_string(i)).c_str()));
    EXPECT_EQ(g.store().getInt("guidanceShown"), 1);
    g.run("tick 300");
    EXPECT_FALSE(active("guideHand")) << "gone for this board too";
  }
  // The next run, same save: the board shows no hand.
  test::Game g(2, dir);
  load(g, 1);
  for (int t = 0; t < 400; ++t) {
    g.engine().tick();
    ASSERT_FALSE(active("guideHand")) << "tick " << t;
    ASSERT_FALSE(active("guideNote"));
  }
  std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(Guidance, OnlyOnTheFirstCampaignBoardAndNotOnPractice) {
  {
    test::Game g(3);
    load(g, 6);  // a player who is past level 1 has seen boards before
    settle(g);
    g.run("tick 100");
    EXPECT_FALSE(active("guideHand"));
    EXPECT_FALSE(help()->guidanceShown());
  }
  test::Game g(3);
  g.engine().loadSceneNow("play");
  g.run("tick 300");
  EXPECT_EQ(eng::E().findAny("guideHand"), nullptr);
  EXPECT_EQ(eng::E().findAny("guideNote"), nullptr);
}

TEST(Guidance, IsPurelyVisual) {
  // The same seed and the same play with and without the guidance: the same
  // board, the same random numbers and the same store but for its key.
  auto play = [](bool seen, std::string& board, uint32_t& nextRandom, std::string& store) {
    test::Game g(9);
    if (seen) g.store().setInt("guidanceShown", 1);
    load(g, 1);
    settle(g);
    g.run("tick 120\npress Clon71\nmove Clon72\nmove Clon73\nrelease\ntick 400");
    board = boardState();
    nextRandom = static_cast<uint32_t>(eng::rng().range(0, 1 << 30));
    g.store().setInt("guidanceShown", 1);
    for (auto& [k, v] : g.store().all()) store += k + "=" + std::to_string(v) + " ";
  };
  std::string b1, b2, s1, s2;
  uint32_t r1 = 0, r2 = 0;
  play(false, b1, r1, s1);
  play(true, b2, r2, s2);
  EXPECT_EQ(b1, b2);
  EXPECT_EQ(r1, r2);
  EXPECT_EQ(s1, s2);
}

// ---------------------------------------------------------------- idle hint

TEST(IdleHint, ComesAfterItsIdleTimeWithoutATouchAndGoesAtTheNextPress) {
  // Three seconds on the first three levels, where a new player still learns
  // what a good chain is; eight after them.
  for (auto [level, wait] : {std::pair{1, 180}, std::pair{3, 180}, std::pair{4, 480}}) {
    SCOPED_TRACE("level " + std::to_string(level));
    test::Game g(4);
    g.store().setInt("guidanceShown", 1);
    layOneChain(g, level);
    g.run(kTouch);
    g.run("tick " + std::to_string(wait - 1));
    EXPECT_FALSE(help()->hintShown());
    EXPECT_FALSE(active("hintRing0"));
    g.run("tick 1");
    ASSERT_TRUE(help()->hintShown());
    // The longest chain there is, every tile of it lit.
    ASSERT_EQ(help()->length(), 5);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(help()->cell(i), 42 + i);
      eng::Object* r = eng::E().findAny(("hintRing" + std::to_string(i)).c_str());
      EXPECT_TRUE(r->activeInHierarchy());
      EXPECT_FLOAT_EQ(r->position().x, tab3::v33[42 + i].x);
    }
    EXPECT_FALSE(active("hintRing5"));
    // It pulses: the rings change size.
    const float s0 = eng::E().findAny("hintRing0")->localScale().x;
    g.run("tick 15");
    EXPECT_NE(eng::E().findAny("hintRing0")->localScale().x, s0);
    // After five seconds it stays lit and still, so a waiting phone draws nothing.
    g.run("tick 300");
    const uint64_t v = g.engine().visualVersion();
    g.run("tick 120");
    EXPECT_EQ(g.engine().visualVersion(), v);
    EXPECT_TRUE(active("hintRing0"));
    EXPECT_FLOAT_EQ(eng::E().findAny("hintRing0")->color().a, 1.0f);
    // A press anywhere ends it, and the count starts again.
    g.run("press 2.6,-5.4\ntick 1");
    EXPECT_FALSE(help()->hintShown());
    EXPECT_FALSE(active("hintRing0"));
    g.run("tick 600");
    EXPECT_FALSE(help()->hintShown()) << "not while the finger is down";
    g.run("release\ntick " + std::to_string(wait));  // the release's tick and wait - 1 more
    EXPECT_FALSE(help()->hintShown());
    g.run("tick 1");
    EXPECT_TRUE(help()->hintShown());
  }
}

TEST(IdleHint, WaitsWhileThePausePanelIsOpenOrNoChainExists) {
  test::Game g(4);
  g.store().setInt("guidanceShown", 1);
  layOneChain(g);
  g.run("tap pause333\ntick 600");
  EXPECT_FALSE(help()->hintShown());
  g.run("tap continue333\ntick 180");
  EXPECT_FALSE(help()->hintShown());
  g.run("tick 1");
  EXPECT_TRUE(help()->hintShown());
  // No chain of three on the board: nothing to show.
  setKind(44, 0);
  g.run(kTouch);
  g.run("tick 600");
  EXPECT_FALSE(help()->hintShown());
}

TEST(IdleHint, ChainFoundIsAlwaysPlayable) {
  // Boards of several seeds: the chain is one kind, cells touch in turn,
  // none repeats, and a drag along it is taken as a move.
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    test::Game g(seed);
    g.store().setInt("guidanceShown", 1);
    load(g, static_cast<int>(seed * 7));
    settle(g);
    g.run("tick 481");
    ASSERT_TRUE(help()->hintShown());
    const int n = help()->length();
    ASSERT_GE(n, 3);
    std::string drag = "press " + name(help()->cell(0)) + "\n";
    for (int i = 0; i < n; ++i) {
      const int c = help()->cell(i);
      EXPECT_EQ(tab3::sss[c], tab3::sss[help()->cell(0)]);
      for (int j = 0; j < i; ++j) EXPECT_NE(c, help()->cell(j));
      if (i > 0) {
        EXPECT_TRUE(game::chain::isNeighbour(help()->cell(i - 1), c));
        drag += "move " + name(c) + "\ntick 1\n";
      }
    }
    const int moves = tab3::hod;
    g.run(drag + "release\ntick 1");
    EXPECT_FALSE(tab3::ClickTable) << "the chain was committed";
    g.run("tick 60");
    EXPECT_EQ(tab3::hod, moves - 1);
  }
}

TEST(IdleHint, PracticeBoardToo) {
  test::Game g(5);
  g.engine().loadSceneNow("play");
  g.run("tick 600");
  auto* h = eng::E().find("chainHelp")->get<game::chainHelp<game::tab>>();
  EXPECT_TRUE(h->hintShown());
  EXPECT_TRUE(active("hintRing0"));
  // Not while the auto-player plays.
  g.run("tap auto\ntick 1");
  EXPECT_FALSE(h->hintShown());
  g.run("tick 700");
  EXPECT_FALSE(h->hintShown());
}

TEST(IdleHint, SecondMapShowsAGroupThatATapPops) {
  test::Game g(2);
  g.store().setInt("map2NoteShown", 1);
  g.engine().loadSceneNow("playMap2");
  g.run("tick 100");
  g.run(kTouch);
  auto* h = eng::E().find("pm2Hint")->get<game::pm2Hint>();
  g.run("tick 479");
  EXPECT_FALSE(h->shown());
  g.run("tick 1");
  ASSERT_TRUE(h->shown());
  const int n = h->length();
  ASSERT_GE(n, 2);
  using game::pm2;
  for (int i = 0; i < n; ++i) {
    const int c = h->cell(i);
    EXPECT_EQ(pm2::pm2xxx[c], 1);
    EXPECT_EQ(pm2::pm2sss[c], pm2::pm2sss[h->cell(0)]);
    EXPECT_TRUE(active(("hintRing" + std::to_string(i)).c_str()));
    bool touches = i == 0;
    for (int j = 0; j < n; ++j)
      touches |= j != i && (h->cell(j) - c == 1 || c - h->cell(j) == 1 || h->cell(j) - c == 10 || c - h->cell(j) == 10);
    EXPECT_TRUE(touches) << c;
  }
  const int moves = pm2::hod;
  g.run("tap " + name(h->cell(0)) + "\ntick 1");
  EXPECT_FALSE(h->shown());
  EXPECT_FALSE(active("hintRing0"));
  g.run("tick 120");
  EXPECT_EQ(pm2::hod, moves - 1) << "the tap on the hinted group was a move";
  // Not while the pause panel is open.
  g.run("tap pause\ntick 700");
  EXPECT_FALSE(h->shown());
}

// ---------------------------------------------------------------- settings

TEST(Settings, SoundSwitchIsStoredAppliedAtOnceAndKeptAcrossRuns) {
  std::string dir = test::tempDir();
  {
    test::Game g(1, dir);
    g.engine().loadSceneNow("main");
    g.run("tick 1\ntap fon3\ntick 1");
    EXPECT_FALSE(g.store().hasKey("sound")) << "nothing stored until the player changes it";
    EXPECT_FALSE(active("settings"));
    g.run("tap settingsGear\ntick 1");
    ASSERT_TRUE(active("settings"));
    EXPECT_EQ(g.run("text settingsSoundText"), "text settingsSoundText: ON\n");
    const int before = g.engine().soundsPlayed();
    g.run("tap settingsSound\ntick 1");
    EXPECT_EQ(g.store().getInt("sound"), 0);
    EXPECT_EQ(g.run("text settingsSoundText"), "text settingsSoundText: OFF\n");
    EXPECT_EQ(eng::E().findAny("settingsSound")->sprite()->name, "switch_off");
    EXPECT_EQ(eng::E().findAny("settingsSoundIcon")->sprite()->name, "speaker_off");
    // Applied at once: the next clicks play nothing.
    g.run("tap settingsClose\ntick 1\ntap povorot\ntick 1");
    EXPECT_FALSE(active("settings"));
    EXPECT_EQ(g.engine().soundsPlayed(), before);
  }
  {
    // A new run reads it: silent from the start, and the switch says so.
    test::Game g(1, dir);
    EXPECT_FALSE(g.engine().soundOn());
    g.engine().loadSceneNow("play333");
    g.run("tick 1\ntap pause333\ntick 1\ntap pauseGear\ntick 1");
    ASSERT_TRUE(active("settings"));
    EXPECT_EQ(g.run("text settingsSoundText"), "text settingsSoundText: OFF\n");
    EXPECT_EQ(g.engine().soundsPlayed(), 0);
    g.run("tap settingsSound\ntick 1");
    EXPECT_EQ(g.store().getInt("sound"), 1);
    EXPECT_TRUE(g.engine().soundOn());
    EXPECT_EQ(g.engine().soundsPlayed(), 1) << "the switch clicks once it is on";
    // A tap on the dim sheet beside the card closes the panel; the pause
    // panel below stays.
    g.run("tap 0,-5\ntick 1");
    EXPECT_FALSE(active("settings"));
    EXPECT_TRUE(active("pausePanel"));
  }
  std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(Settings, GearOnThePausePanelOfEveryBoard) {
  for (const char* scene : {"play333", "play", "playMap2"}) {
    SCOPED_TRACE(scene);
    test::Game g(1);
    g.engine().loadSceneNow(scene);
    g.run("tick 2");
    EXPECT_FALSE(active("pauseGear")) << "on the panel only";
    g.run(std::string(scene) == "play333" ? "tap pause333\ntick 1" : "tap pause\ntick 1");
    ASSERT_TRUE(active("pauseGear"));
    g.run("tap pauseGear\ntick 1");
    EXPECT_TRUE(active("settings"));
  }
}

TEST(Settings, BadStoredValueMeansOnAndDefaultsStoreNothing) {
  test::Game g(1);
  g.store().setInt("sound", 7);
  game::settings::load();
  EXPECT_TRUE(g.engine().soundOn());
  g.store().setInt("sound", 0);
  game::settings::load();
  EXPECT_FALSE(g.engine().soundOn());
  // A fresh run of the map writes only the record's keys.
  test::Game fresh(1);
  fresh.engine().loadSceneNow("main");
  fresh.run("tick 200");
  for (auto& [k, v] : fresh.store().all()) {
    EXPECT_NE(k, "sound");
    EXPECT_NE(k, "guidanceShown");
    EXPECT_NE(k, "map2NoteShown");
  }
}

// ---------------------------------------------------------------- back action

TEST(BackAction, DoesWhatTheScreenOffers) {
  struct Case {
    const char* scene;
    const char* before;  // script run first
    const char* open;    // expected active after one back ("" for none)
    const char* closed;  // expected inactive after one back ("" for none)
    const char* sceneAfter;
  } cases[] = {
      {"play333", "", "pausePanel", "", "play333"},
      {"play333", "tap pause333\ntick 1", "", "pausePanel", "play333"},
      {"play333", "tap pause333\ntick 1\ntap pauseGear\ntick 1", "pausePanel", "settings", "play333"},
      {"play", "", "pausePanel", "", "play"},
      {"play", "tap pause\ntick 1", "", "pausePanel", "play"},
      {"playMap2", "", "www", "", "playMap2"},
      {"playMap2", "tap pause\ntick 1", "", "www", "playMap2"},
      {"level", "", "", "", "main"},
      {"main", "tick 1", "", "fon3", "main"},
      {"main", "tick 1\ntap fon3\ntick 1\ntap knopVipClose\ntick 1", "", "vip", "main"},
      {"main", "tick 1\ntap fon3\ntick 1\ntap settingsGear\ntick 1", "", "settings", "main"},
      {"main", "tick 1\ntap fon3\ntick 1", "", "", "main"},  // nothing open: nothing happens
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " after \"" + c.before + "\"");
    test::Game g(1);
    g.engine().loadSceneNow(c.scene);
    g.run(std::string("tick 2\n") + c.before);
    g.run("back\ntick 1");
    if (*c.open) {
      EXPECT_TRUE(active(c.open)) << c.open;
    }
    if (*c.closed) {
      EXPECT_FALSE(active(c.closed)) << c.closed;
    }
    g.run("tick 1");
    EXPECT_EQ(g.engine().sceneName(), c.sceneAfter);
  }
}

TEST(BackAction, LeavesAResultScreenAsItsButtonDoes) {
  test::Game g(1);
  load(g, 1);
  g.run("tick 1");
  tab3::cat1 = tab3::cat2 = tab3::dog1 = 0;
  tab3::hod = 3;
  T().next1();
  g.run("tick 200");
  ASSERT_TRUE(active("youwin"));
  g.run("back\ntick 2");
  EXPECT_EQ(g.engine().sceneName(), "main");
}

TEST(BackAction, ScriptCommandTakesNoArgument) {
  eng::Command c;
  std::string err;
  EXPECT_TRUE(eng::parseCommand("back", c, err));
  EXPECT_EQ(c.kind, eng::Command::Back);
  EXPECT_FALSE(eng::parseCommand("back now", c, err));
  EXPECT_EQ(err, "back takes no argument");
}

// ---------------------------------------------------------------- map and notes

TEST(TitleCard, ATapDismissesItAndTheNextTapWorks) {
  test::Game g(1);
  g.engine().loadSceneNow("main");
  g.run("tick 1");
  ASSERT_TRUE(active("fon3"));
  g.run("tap knopkaLevel1\ntick 1");
  EXPECT_FALSE(active("fon3"));
  EXPECT_EQ(g.engine().sceneName(), "main") << "the tap that dismisses it does nothing else";
  g.run("tap knopkaLevel1\ntick 1");
  EXPECT_EQ(g.engine().sceneName(), "play333");
}

TEST(FirstVisitNote, SecondMapBoardSaysItIsTappedOnce) {
  std::string dir = test::tempDir();
  {
    test::Game g(1, dir);
    g.engine().loadSceneNow("playMap2");
    g.run("tick 30");
    EXPECT_TRUE(active("map2Note"));
    EXPECT_NE(g.run("text map2NoteText").find("tap"), std::string::npos);
    EXPECT_FALSE(g.store().hasKey("map2NoteShown"));
    g.run("tap 2.6,-5.4\ntick 1");
    EXPECT_FALSE(active("map2Note"));
    EXPECT_EQ(g.store().getInt("map2NoteShown"), 1);
    g.run("load playMap2\ntick 30");
    EXPECT_FALSE(active("map2Note"));
  }
  test::Game g(1, dir);
  g.engine().loadSceneNow("playMap2");
  g.run("tick 30");
  EXPECT_FALSE(active("map2Note"));
  std::system(("rm -rf '" + dir + "'").c_str());
}

// ---------------------------------------------------------------- practice

TEST(PracticeWin, LeavesTheStoreAsItWas) {
  // Seed 1, level 7: AUTO wins the practice game.
  auto r = test::runBinary({"--headless", "--seed", "1", "--script", "-"},
                           "tick 1\nset level 7\nload main\ntick 1\nload play\ntick 2\nstore\n"
                           "tap auto\ntick 3000\nobject youwin\nstore\ntext tlvl\ntext practiceTag\n");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string first = r.out.substr(0, r.out.find("You Win!"));
  const size_t obj = r.out.find("object youwin: active=1");
  ASSERT_NE(obj, std::string::npos) << r.out;
  std::string after = r.out.substr(r.out.find('\n', obj) + 1);
  after = after.substr(0, after.find("text tlvl"));
  EXPECT_EQ(after, first);
  EXPECT_NE(first.find("store level=7\n"), std::string::npos);
  EXPECT_NE(r.out.find("text tlvl: Level - 7\n"), std::string::npos);
  EXPECT_NE(r.out.find("text practiceTag: PRACTICE\n"), std::string::npos);
}

// ---------------------------------------------------------------- log

TEST(DiagnosticLog, ALineReachesAPipeAtOnce) {
  // The game runs on after writing a line; the reader must get it now.
  std::string dir = test::tempDir();
  std::string script = dir + "/s.txt";
  {
    std::ofstream f(script);
    f << "tick 2\ntap test1\ntick 1\ntick 50000000\n";
  }
  int fd[2];
  ASSERT_EQ(pipe(fd), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(fd[1], 1);
    close(fd[0]);
    close(fd[1]);
    execl(PAWCHAIN_BIN, PAWCHAIN_BIN, "--headless", "--dev", "--scene", "play", "--script", script.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fd[1]);
  std::string line;
  char ch;
  while (read(fd[0], &ch, 1) == 1 && ch != '\n') line += ch;
  int status = 0;
  const bool stillRunning = waitpid(pid, &status, WNOHANG) == 0;
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  close(fd[0]);
  std::system(("rm -rf '" + dir + "'").c_str());
  EXPECT_EQ(line, "??? = 0");
  EXPECT_TRUE(stillRunning) << "the line came only when the run ended";
}
