// What teaches a new player what wins: the longest-chain guidance, the pace
// cue, the first-bomb note, the defeat card's hit points and its way to a
// stronger cat, the upgrade hand and the goal cats on the map; and that none
// of it changes a rule.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board/guide.h"
#include "progress/cats.h"
#include "progress/upgrade_guide.h"
#include "screens/coach.h"
#include "screens/results.h"
#include "tests/board_fixture.h"

namespace {

using namespace boardtest;
using game::param;
using game::vip;

bool active(const char* name) {
  eng::Object* o = eng::E().findAny(name);
  return o && o->activeInHierarchy();
}

void show(test::Game& g, const char* screen) {
  g.engine().findAny(screen)->setActive(true);
  g.run("tick 1");
}

void enterMapTwice(test::Game& g) {
  // The run's start, then a return.
  g.engine().loadSceneNow("main");
  g.run("tick 2\nload main\ntick 2");
}

// The longest chain of the board with no bound on the search.
int longestChain() {
  game::guide::ChainSearch<tab3> s;
  s.budget = 1 << 30;
  int out[game::guide::kMaxChain];
  return s.run(out);
}

}  // namespace

// ---------------------------------------------------------------- first board

TEST(FirstBoard, TheHandDragsTheLongestChainOfTheBoard) {
  // Seven tiles or more whenever the board holds such a chain.
  int sawSeven = 0;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    test::Game g(seed);
    load(g, 1);
    settle(g);
    g.run("tick 2");
    ASSERT_TRUE(eng::E().find("chainHelp")->get<game::chainHelp<tab3>>()->guidanceShown());
    const int longest = longestChain();
    const int shown = eng::E().find("chainHelp")->get<game::chainHelp<tab3>>()->length();
    EXPECT_EQ(shown, std::min(longest, game::guide::kMaxChain));
    sawSeven += shown >= 7;
    // The note says what wins.
    EXPECT_NE(g.run("text guideNoteText").find("as long as you can: long chains hit much harder"), std::string::npos);
  }
  EXPECT_GT(sawSeven, 0) << "boards with long chains were met";
}

// ---------------------------------------------------------------- pace cue

TEST(PaceCue, KeepingPaceIsTheDamageDealtAgainstWhatIsLeftPerMove) {
  struct Case {
    int preview, cells, dogsLeft, dogHp, fullHp, moves, vipAttack;
    long long damage, need;
  } cases[] = {
      {600, 3, 1, 66176, 66176, 33, 0, 600, 2006},     // a short chain on level 1 falls short
      {1600, 8, 1, 66176, 66176, 33, 0, 2240, 2006},   // eight cells, band x1.4: keeps pace
      {1000, 4, 3, 500, 4000, 10, 0, 1000, 850},       // the dogs still to come count
      {1000, 4, 1, 900, 900, 0, 0, 1000, 900},         // no moves left: the whole rest
      {1000, 4, 1, 5000, 5000, 5, 10, 1100, 1000},     // the VIP factor once more, as dealt
  };
  for (const Case& c : cases) {
    test::Game g;
    vip::pUvelAt = c.vipAttack;
    const game::Pace p = game::paceOf(c.preview, c.cells, c.dogsLeft, c.dogHp, c.fullHp, c.moves);
    EXPECT_EQ(p.damage, c.damage) << c.preview << "/" << c.cells;
    EXPECT_EQ(p.need, c.need) << c.preview << "/" << c.cells;
    EXPECT_EQ(p.kept(), c.damage >= c.need);
  }
}

TEST(PaceCue, ColoursThePreviewAndMarksTheBarOnlyWhileAChainIsHeld) {
  test::Game g(3);
  g.store().setInt("guidanceShown", 1);
  load(g, 1, true);
  settle(g);
  layAll(0);
  auto* cue = eng::E().find("paceCue")->get<game::paceCue>();
  eng::Object* preview = eng::E().find("tdogattack");
  const eng::Color gold = preview->textStyle().color;
  g.run("tick 1");
  EXPECT_EQ(cue->state(), 0);
  EXPECT_FALSE(active("paceMarker"));
  // Three cells on level 1 (66176 over 33 moves): short of the pace.
  drag(g, {11, 12, 13});
  g.run("tick 1");
  EXPECT_EQ(cue->state(), 2);
  EXPECT_TRUE(active("paceMarker"));
  const eng::Color shortColour = preview->textStyle().color;
  EXPECT_NE(shortColour.g, gold.g);
  const std::string shortText = g.run("text tdogattack");
  // Eight cells keep it: another colour, and the label's text is still the board's.
  slide(g, {14, 15, 16, 17, 27});
  g.run("tick 1");
  EXPECT_EQ(cue->state(), 1);
  EXPECT_NE(preview->textStyle().color.g, shortColour.g);
  EXPECT_NE(g.run("text tdogattack"), shortText);
  // The notch sits where the bar must drain to: 2006 of 66176 off a full bar.
  const float left = -0.43f, width = 1.2267f;
  EXPECT_NEAR(eng::E().find("paceMarker")->position().x, left + width * (66176.0f - 2006.0f) / 66176.0f, 1e-3);
  g.run("release\ntick 1");
  g.run("tick 1");
  EXPECT_EQ(cue->state(), 0);
  EXPECT_FALSE(active("paceMarker"));
  EXPECT_FLOAT_EQ(preview->textStyle().color.g, gold.g);
}

// ---------------------------------------------------------------- bomb note

TEST(BombNote, ShowsWithTheFirstBombUntilAPressAndIsStoredOnce) {
  std::string dir = test::tempDir();
  auto layBomb = [] {
    setKind(44, 12);
    tab3::bombEst[2] = 1;
  };
  {
    test::Game g(2, dir);
    g.store().setInt("guidanceShown", 1);
    load(g, 1);
    settle(g);
    g.run("tick 5");
    EXPECT_FALSE(active("bombNote")) << "no bomb yet";
    layBomb();
    g.run("tick 2");
    EXPECT_TRUE(active("bombNote"));
    EXPECT_NE(g.run("text bombNoteText").find("can't start a chain"), std::string::npos);
    EXPECT_FALSE(g.store().hasKey("bombNoteShown")) << "written when seen, at the next press";
    g.run("tap 2.6,-5.4\ntick 1");
    EXPECT_FALSE(active("bombNote"));
    EXPECT_EQ(g.store().getInt("bombNoteShown"), 1);
    g.run("tick 100");
    EXPECT_FALSE(active("bombNote")) << "the bomb is still there, the note is done";
  }
  test::Game g(2, dir);
  load(g, 1);
  settle(g);
  layBomb();
  g.run("tick 60");
  EXPECT_FALSE(active("bombNote")) << "never again on this save";
  std::system(("rm -rf '" + dir + "'").c_str());
}

// ---------------------------------------------------------------- defeat card

TEST(DefeatCard, ShowsTheHitPointsLeftForACloseLossAndForARout) {
  struct Case {
    int dogsAtStart, dogsLeft, dogHp, fullHp;
    const char* text;
    float bar;
  } cases[] = {
      {1, 1, 4900, 66176, "So close! 4900 left", 4900.0f / 66176},
      {1, 1, 25496, 66176, "25496 of 66176 hit points left", 25496.0f / 66176},
      {4, 1, 4900, 9790, "So close! 4900 left", 4900.0f / 39160},  // the last of four dogs
      {4, 3, 3000, 9790, "22580 of 39160 hit points left", 22580.0f / 39160},
      {2, 0, 0, 5000, "The dog is beaten: only cats were missing", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    test::Game g;
    g.engine().loadSceneNow("play333");
    g.run("tick 1");
    tab3::current->dogsAtStart = c.dogsAtStart;
    tab3::dog1 = c.dogsLeft;
    tab3::dogH = c.dogHp;
    tab3::dogH1 = c.fullHp;
    show(g, "gameover");
    EXPECT_EQ(g.run("text tdogLeft"), std::string("text tdogLeft: ") + c.text + "\n");
    eng::Object* bar = eng::E().findAny("gameoverHpBar");
    if (c.bar > 0.02f) {
      EXPECT_NEAR(bar->localScale().x, c.bar, 1e-4);
    }
    EXPECT_EQ(bar->color().a, c.bar > 0 ? 1.0f : 0.0f);
  }
  EXPECT_TRUE((game::DefeatGap{14, 100}.close()));
  EXPECT_FALSE((game::DefeatGap{15, 100}.close()));
}

TEST(DefeatCard, TheThirdButtonOnlyWhenAGoalCatCanBeUpgradedAndForTheRightCat) {
  struct Case {
    int rib, gem, vipLevel;
    int cat1Left, cat2Left;
    int catLevels[5];
    int opens;  // -1: no button
  } cases[] = {
      {100, 50, 1, 10, 20, {1, 1, 1, 1, 1}, 2},   // the goal with more to collect
      {100, 50, 1, 20, 10, {1, 1, 1, 1, 1}, 1},
      {100, 50, 1, 15, 15, {1, 1, 1, 1, 1}, 1},   // a tie: the first goal
      {100, 50, 1, 5, 20, {1, 1, 6, 1, 1}, 1},    // goal 2 too dear: goal 1
      {27, 24, 1, 10, 20, {1, 1, 1, 1, 1}, -1},   // 28 fish needed
      {100, 50, 1, 0, 0, {1, 9, 9, 1, 1}, -1},    // only other cats affordable
      {27, 23, 4, 10, 20, {1, 1, 1, 1, 1}, 2},    // VIP 4's 2 % off: what the cat screen takes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rib) + "/" + std::to_string(c.gem) + " " + std::to_string(c.opens));
    test::Game g;
    g.store().setInt("vip", c.vipLevel);
    g.engine().loadSceneNow("main");
    g.run("tick 2");
    param::rib = c.rib;
    param::gem = c.gem;
    for (int k = 0; k < 5; ++k) *param::catLevelRef(k) = c.catLevels[k];
    g.engine().loadSceneNow("play333");
    g.run("tick 1");
    tab3::cat1who = 1;
    tab3::cat2who = 2;
    tab3::cat1 = c.cat1Left;
    tab3::cat2 = c.cat2Left;
    show(g, "gameover");
    EXPECT_EQ(active("upgrade333"), c.opens >= 0);
    EXPECT_EQ(active("upgradeHand"), c.opens >= 0) << "the hand points at it while it shows";
    if (c.opens < 0) continue;
    EXPECT_EQ(eng::E().findAny("upgrade333Cat")->sprite()->name, "cat" + std::to_string(c.opens));
    g.run("tap upgrade333\ntick 2");
    ASSERT_EQ(g.engine().sceneName(), "level");
    EXPECT_EQ(param::clickCat, c.opens);
    EXPECT_FALSE(active("retryLevel")) << "offered after an upgrade";
    // What the cat screen accepts is what the card promised.
    g.run("tap levelup\ntick 1");
    EXPECT_EQ(param::fun_catLevel(c.opens), c.catLevels[c.opens] + 1);
    ASSERT_TRUE(active("retryLevel"));
    EXPECT_EQ(g.run("text retryLevelText"), "text retryLevelText: Retry level " + std::to_string(param::level) + "\n");
    const int level = param::level;
    g.run("tap retryLevel\ntick 2");
    EXPECT_EQ(g.engine().sceneName(), "play333");
    EXPECT_EQ(param::level, level);
    EXPECT_EQ(g.run("text tlvl"), "text tlvl: Level - " + std::to_string(level) + "\n");
  }
}

// ---------------------------------------------------------------- upgrade hand

TEST(UpgradeHand, OnReturnsToTheMapWhileAffordableUntilTheFirstUpgrade) {
  std::string dir = test::tempDir();
  {
    test::Game g(1, dir);
    g.engine().loadSceneNow("main");
    g.run("tick 2");
    EXPECT_FALSE(active("catsHand")) << "not at the run's start";
    g.run("load main\ntick 2");
    EXPECT_TRUE(active("catsHand")) << "a new save holds enough for two upgrades";
    EXPECT_TRUE(active("catsHandText"));
    EXPECT_FALSE(g.store().hasKey("catUpgraded"));
    // Once more on the next return, while it is still affordable.
    g.run("load main\ntick 2");
    EXPECT_TRUE(active("catsHand"));
    // A press ends it on this screen; the hand never takes the press itself.
    g.run("tap catLevel\ntick 2");
    EXPECT_EQ(g.engine().sceneName(), "level");
    g.run("tap levelup\ntick 1");
    EXPECT_EQ(g.store().getInt("catUpgraded"), 1);
    g.run("load main\ntick 2");
    EXPECT_FALSE(active("catsHand")) << "gone for good after the first upgrade";
    g.run("load level\ntick 1\ntap levelup\ntick 1\nload main\ntick 2");
    EXPECT_EQ(g.store().getInt("catUpgraded"), 1);
  }
  {
    test::Game g(1, dir);
    enterMapTwice(g);
    EXPECT_FALSE(active("catsHand")) << "nor in a later run";
  }
  std::system(("rm -rf '" + dir + "'").c_str());
  // Nothing affordable: no hand.
  test::Game g(1);
  g.store().setInt("gem", 3);
  enterMapTwice(g);
  EXPECT_FALSE(active("catsHand"));
}

TEST(UpgradeHand, RestsStillAfterItsTaps) {
  test::Game g(1);
  enterMapTwice(g);
  ASSERT_TRUE(active("catsHand"));
  g.run("tick 600");
  const uint64_t v = g.engine().visualVersion();
  eng::Object* hand = eng::E().find("catsHand");
  const eng::Vec3 at = hand->position();
  g.run("tick 1");
  EXPECT_EQ(hand->position(), at);
  (void)v;
}

// The map's notice (a reward paid, a save problem) stands where the hand's
// line does: the line waits under it and comes back once it is gone.
TEST(UpgradeHand, ItsLineWaitsWhileAMapNoticeShows) {
  test::Game g(1);
  g.engine().loadSceneNow("main");
  g.run("tick 2\nset winRewardOwed 1\nload main\ntick 2");
  ASSERT_TRUE(active("saveNotice")) << "the reward line";
  EXPECT_TRUE(active("catsHand"));
  EXPECT_FALSE(active("catsHandNote"));
  g.run("tick 500");
  EXPECT_FALSE(active("saveNotice"));
  EXPECT_TRUE(active("catsHand"));
  EXPECT_TRUE(active("catsHandNote"));
}

// ---------------------------------------------------------------- map and cat screen

TEST(GoalCatMarks, TheNextLevelsGoalCatsOnTheMapsCatBar) {
  for (auto [level, a, b] : {std::tuple{1, 1, 2}, std::tuple{4, 0, 1}, std::tuple{7, 3, 4}}) {
    SCOPED_TRACE("level " + std::to_string(level));
    test::Game g;
    g.store().setInt("level", level);
    g.engine().loadSceneNow("main");
    g.run("tick 2");
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(active(("goalCatMark" + std::to_string(k)).c_str()), k == a || k == b) << k;
  }
}

TEST(CatScreen, SaysWhatTheUpgradeChangesInThePlayersTerms) {
  EXPECT_EQ(game::upgradeValueText(1), "Attack 200 \u2192 220: this cat's chains hit 10 % harder");
  EXPECT_EQ(game::upgradeValueText(2), "Attack 220 \u2192 240: this cat's chains hit 9 % harder");
  EXPECT_EQ(game::upgradeValueText(10), "Attack 380 \u2192 400: this cat's chains hit 5 % harder");
  // The block value the board multiplies is the attack shown.
  test::Game g;
  param::cat3lvl = 4;
  EXPECT_EQ(tab3::blockValue(3), game::catAttack(4));
  // On the screen, and kept current by an upgrade.
  g.engine().loadSceneNow("main");
  g.run("tick 2");
  param::clickCat = 0;
  g.run("load level\ntick 2");
  EXPECT_EQ(g.run("text tupgradeValue"), "text tupgradeValue: " + game::upgradeValueText(1) + "\n");
  g.run("tap levelup\ntick 1");
  EXPECT_EQ(g.run("text tupgradeValue"), "text tupgradeValue: " + game::upgradeValueText(2) + "\n");
  EXPECT_FALSE(active("retryLevel")) << "opened from the map: no retry to offer";
}

// ---------------------------------------------------------------- the aids change no rule

namespace {

struct Outcome {
  std::string board, store, log, scene;
  uint32_t nextRandom = 0;
  int moves = 0;
  bool guided = false, handOnCard = false;
};

// A fixed session from a new save: short chains on level 1 until the moves
// run out, the defeat card's way to the cat screen, an upgrade, the retry
// and a few moves there, then the map. With aidsOff every aid's object is
// taken away as each scene loads.
Outcome session(bool aidsOff) {
  test::Game g(11);
  int played = 0;
  auto strip = [&] {
    if (!aidsOff) return;
    for (const char* n : {"chainHelp", "paceCue", "paceMarker", "bombHelp", "bombNote", "upgradeHand",
                          "upgradeHandText", "catsHand", "catsHandNote"})
      if (eng::Object* o = eng::E().findAny(n)) eng::E().destroy(o);
  };
  auto playShort = [&](int moves) {
    for (int m = 0; m < moves && !tab3::current->levelOver && tab3::hod > 0; ++m) {
      int cells[game::guide::kMaxChain];
      int n = 0;
      // Wait for a board at rest whose chain's tiles sit in their cells.
      for (int t = 0; t < 600 && n == 0; ++t) {
        g.run("tick 1");
        if (!tab3::ClickTable || tab3::current->creatTab222 < 22) continue;
        n = game::guide::findChain<tab3>(cells, 3);
        for (int i = 0; i < n; ++i)
          if (!obj(cells[i]) || obj(cells[i])->position() != tab3::v33[cells[i]]) n = 0;
      }
      if (n == 0) break;
      std::string s = "press " + name(cells[0]) + "\n";
      for (int i = 1; i < n; ++i) s += "move " + name(cells[i]) + "\n";
      g.run(s + "tick 1\nrelease\ntick 1");
      ++played;
    }
  };
  g.engine().loadSceneNow("main");
  g.run("tick 3\nload main\ntick 3");
  strip();
  g.run("tick 20\nload play333\ntick 1");
  strip();
  playShort(60);
  g.run("tick 300");
  const bool handOnCard = active("upgradeHand");
  g.run("tap upgrade333\ntick 2\ntap levelup\ntick 2\ntap retryLevel\ntick 1");
  strip();
  playShort(6);
  g.run("tick 200\nload main\ntick 3");
  strip();
  g.run("tick 100");
  Outcome o;
  o.moves = played;
  o.handOnCard = handOnCard;
  o.guided = g.store().hasKey("guidanceShown");
  o.scene = g.engine().sceneName();
  for (int c = 0; c < tab3::N; ++c) o.board += std::to_string(tab3::sss[c]) + ":" + std::to_string(tab3::mmm[c]) + " ";
  for (auto& [k, v] : g.store().all())
    if (k != "guidanceShown" && k != "bombNoteShown") o.store += k + "=" + std::to_string(v) + " ";
  for (const std::string& l : g.log()) o.log += l + "\n";
  o.nextRandom = static_cast<uint32_t>(eng::rng().range(0, 1 << 30));
  return o;
}

}  // namespace

TEST(Aids, TheSameScriptGivesTheSameBoardStoreAndLogWithTheAidsShown) {
  const Outcome shown = session(false), off = session(true);
  EXPECT_EQ(shown.scene, "main");
  EXPECT_GE(shown.moves, 33 + 3) << "a whole level lost, then the retry";
  EXPECT_TRUE(shown.guided);
  EXPECT_TRUE(shown.handOnCard);
  EXPECT_FALSE(off.handOnCard);
  EXPECT_EQ(shown.moves, off.moves);
  EXPECT_NE(shown.store.find("catUpgraded=1"), std::string::npos) << "the session reached an upgrade";
  EXPECT_EQ(shown.board, off.board);
  EXPECT_EQ(shown.store, off.store);
  EXPECT_EQ(shown.log, off.log);
  EXPECT_EQ(shown.nextRandom, off.nextRandom);
}
