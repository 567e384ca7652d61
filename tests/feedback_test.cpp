// Feedback around the boards and on the map: the locked-level note, the
// dog's draining bar, the victory card's count-up and moves line, the beaten
// dog, the defeat card's dog, the chest caption and the cat screen's notes.
#include <gtest/gtest.h>

#include <string>

#include "board/tab3.h"
#include "maps/map.h"
#include "platform/random.h"
#include "practice/tab.h"
#include "progress/cats.h"
#include "progress/param.h"
#include "screens/feedback.h"
#include "screens/results.h"
#include "tests/harness.h"

using game::param;
using game::tab3;

namespace {

// The level is stored before the scene loads, so the map comes up with its locks set for it. The
// 130 ticks let the title card leave by itself. While it is up, a tap on a level button only
// dismisses the card, and the first tap of a test would be lost.
void enterMap(test::Game& g, int level) {
  g.store().setInt("level", level);
  g.engine().loadSceneNow("main");
  g.run("tick 130");  // past the title card
}

void loadBoard(test::Game& g) {
  g.engine().loadSceneNow("play333");
  g.run("tick 1");
}

// True only if the object exists and it and its parents are switched on. A missing object gives
// false just like a hidden one, so an EXPECT_FALSE on a misspelled name passes unnoticed; pair it
// with a check that sees the same name active.
bool active(test::Game& g, const std::string& name) {
  eng::Object* o = g.engine().findAny(name);
  return o && o->activeInHierarchy();
}

// ---------------------------------------------------------------- map

TEST(LockedLevels, ALockedTapSaysWhichLevelToWinAndOpensNothing) {
  test::Game g;
  enterMap(g, 3);
  // Locks on the levels past the current one only.
  EXPECT_FALSE(active(g, "lockIcon2")) << "won";
  EXPECT_FALSE(active(g, "lockIcon3")) << "current";
  EXPECT_TRUE(active(g, "lockIcon4"));
  EXPECT_TRUE(active(g, "lockIcon50"));
  EXPECT_FALSE(active(g, "lockedNote"));

  // Counted just before the tap, so a click sound from the locked button would raise the number.
  const int sounds = g.engine().soundsPlayed();
  g.run("tap knopkaLevel6\ntick 1");
  EXPECT_EQ(g.engine().sceneName(), "main");
  EXPECT_EQ(g.engine().soundsPlayed(), sounds) << "the feedback is visual";
  EXPECT_TRUE(active(g, "lockedNote"));
  // The note names the current level, 3, and not the one just before the tapped button, which
  // would be 5.
  EXPECT_EQ(g.run("text lockedNoteText"), "text lockedNoteText: Locked: win level 3 first\n");
  EXPECT_NE(g.engine().findAny("lockIcon6")->worldRotation(), 0.0f) << "the lock shakes";
  EXPECT_EQ(g.engine().findAny("knopkaLevel6")->localScale().x, 1.0f) << "the button itself stays put";

  g.run("tick 30");
  EXPECT_EQ(g.engine().findAny("lockIcon6")->worldRotation(), 0.0f) << "the shake ends";
  // The note outlasts the shake: the lock is at rest 31 ticks after the tap, and the note must be
  // gone by 111.
  g.run("tick 80");
  EXPECT_FALSE(active(g, "lockedNote")) << "gone after its time";

  // A won level shows no note; the current one still starts the board.
  g.run("tap knopkaLevel1\ntick 1");
  EXPECT_FALSE(active(g, "lockedNote"));
  g.run("tap knopkaLevel3\ntick 1");
  EXPECT_EQ(g.engine().sceneName(), "play333");
}

TEST(LockedLevels, SwitchingMapsTakesTheNoteAway) {
  test::Game g;
  enterMap(g, 2);
  g.run("tap knopkaLevel9\ntick 2");
  // Makes sure there is a note to take away; without this the last check would pass even if the
  // tap had shown nothing.
  ASSERT_TRUE(active(g, "lockedNote"));
  g.run("tap portal\ntick 2");
  EXPECT_FALSE(active(g, "lockedNote"));
}

TEST(LockedLevels, TheSecondMapShowsTheBalancesAndTheCats) {
  test::Game g;
  param::rib = 321;
  param::gem = 45;
  g.engine().loadSceneNow("main");
  g.run("tick 2");
  // Read before the portal is tapped, so the second map's labels must be filled from the balances
  // soon after the load and not only on the switch.
  EXPECT_EQ(g.run("text map2Rib\ntext map2Gem"), "text map2Rib: 321\ntext map2Gem: 45\n");
  g.run("tap portal\ntick 2\ntick 120\ntap map2CatVibor3\ntick 2");
  EXPECT_EQ(g.engine().sceneName(), "level");
  // The choice travels to the cat screen in param::clickCat; the cat screen tests below set it by
  // hand before loading that scene.
  EXPECT_EQ(param::clickCat, 3);
}

// ---------------------------------------------------------------- board

TEST(DogBar, FullAtTheStartAndDrainsWithTheDamage) {
  test::Game g;
  loadBoard(g);
  g.run("tick 2");
  auto* bar = g.engine().findAny("dogHpBar")->get<game::dogHpBar<tab3>>();
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->shown(), 1.0f);
  // The position is the bar's centre, so the left edge lies half a width to its left. At a quarter
  // full the half width is an eighth of the whole, so the centre must have moved left by three
  // eighths of the width for the edge to stay.
  const float leftEdge = bar->object()->position().x - bar->width * 0.5f;

  tab3::dogH = tab3::dogH1 / 4;
  g.run("tick 2");
  EXPECT_GT(bar->shown(), 0.3f) << "drains over a few ticks, not at once";
  g.run("tick 60");
  EXPECT_NEAR(bar->shown(), 0.25f, 0.01f);
  EXPECT_NEAR(bar->object()->localScale().x, 0.25f, 0.01f);
  EXPECT_NEAR(bar->object()->position().x - bar->width * bar->shown() * 0.5f, leftEdge, 1e-4) << "left edge kept";

  // The next dog comes on with a full bar; no dog left, no bar.
  tab3::dogH = tab3::dogH1;
  // One tick is enough here: refilling is immediate, while draining is spread over many ticks.
  g.run("tick 1");
  EXPECT_FLOAT_EQ(bar->shown(), 1.0f);
  // dogH was last set to the full dogH1, so it is the count of dogs, not the health, that empties
  // the bar.
  tab3::dog1 = 0;
  g.run("tick 60");
  EXPECT_FLOAT_EQ(bar->shown(), 0.0f);
}

TEST(Victory, MovesLineReadsTheMovesLeft) {
  struct Case {
    int moves;
    const char* text;
  } cases[] = {{0, "Won on the last move!"}, {1, "1 move to spare!"}, {12, "12 moves to spare!"}, {-3, "Won on the last move!"}};
  // Covers the singular at 1 and a negative count, which reads the same as 0.
  for (const Case& c : cases) EXPECT_EQ(game::movesLeftText(c.moves), c.text) << c.moves;

  test::Game g;
  loadBoard(g);
  tab3::hod = 7;
  g.engine().findAny("youwin")->setActive(true);
  g.run("tick 1");
  EXPECT_EQ(g.run("text youwinMoves"), "text youwinMoves: 7 moves to spare!\n");
}

TEST(Victory, RewardsCountUpWhileTheLabelsKeepTheirText) {
  test::Game g;
  loadBoard(g);
  g.engine().findAny("youwin")->setActive(true);
  g.run("tick 1");
  const std::string real = g.run("text youwin_tgem");
  ASSERT_EQ(real.rfind("text youwin_tgem: +", 0), 0u) << real;
  // The script's output ends in a newline and amount keeps it: a label of "+5" would give "+5\n".
  // That is why a newline is added to the counter's text before the two are compared.
  const std::string amount = real.substr(std::string("text youwin_tgem: ").size());
  // The real label is hidden by its alpha alone and keeps its final text; a separate object,
  // youwinCount_tgem, shows the running number.
  EXPECT_EQ(g.engine().findAny("youwin_tgem")->color().a, 0.0f) << "hidden while the count runs";
  g.run("tick 30");
  EXPECT_EQ(g.run("text youwin_tgem"), real) << "scripts read the real amount throughout";
  const std::string mid = g.engine().findAny("youwinCount_tgem")->text();
  EXPECT_NE(mid + "\n", amount) << "still counting";
  g.run("tick 60");
  EXPECT_FALSE(active(g, "youwinCount_tgem"));
  EXPECT_EQ(g.engine().findAny("youwin_tgem")->color().a, 1.0f);
  EXPECT_EQ(g.engine().findAny("youwinCard")->localScale().x, 1.0f) << "the pop ends at full size";
}

// The ticks between the winning move and the victory screen, with or without
// the beaten dog's animation: same random draws, same board dog object.
std::string winCountdown(bool withAnimation) {
  // A fixed seed gives both runs the same random stream, so a difference in the result can come
  // only from the animation.
  test::Game g(9);
  loadBoard(g);
  g.run("tick 120");
  if (!withAnimation) eng::E().destroy(g.engine().findAny("dogBeaten"));
  g.run("tick 1");
  // The won state is set by hand instead of being played, so both runs start the countdown on the
  // same tick.
  tab3::current->key_stop = 0;
  tab3::ClickTable = false;
  tab3::current->levelOver = true;
  std::string out;
  // Sixteen samples ten ticks apart cover 160 ticks, enough to include the victory screen that
  // comes after 150.
  for (int i = 0; i < 16; ++i) out += g.run("tick 10\nobject dogs\nobject youwin");
  // The next random number is part of the result: an animation that drew even one number from the
  // shared generator would shift it.
  out += std::to_string(eng::rng().range(0, 1000000));
  return out;
}

TEST(Victory, TheBeatenDogIsOnlyAPicture) {
  const std::string with = winCountdown(true), without = winCountdown(false);
  EXPECT_EQ(with, without);
  // Two runs that both failed to reach the victory screen would also be equal, so its arrival is
  // checked separately.
  EXPECT_NE(with.find("object youwin: active=1"), std::string::npos) << "the screen still comes after 150 ticks";

  test::Game g;
  loadBoard(g);
  g.run("tick 2");
  tab3::current->key_stop = 0;
  g.run("tick 40");
  EXPECT_TRUE(active(g, "dogBeatenPicture"));
  EXPECT_EQ(g.engine().findAny("dogBeatenPicture")->sprite(), g.engine().findAny("dogs")->sprite());
  EXPECT_EQ(g.engine().findAny("dogs")->color().a, 0.0f) << "the stand-in takes its place";
}

TEST(Defeat, TheCardShowsTheDogOfTheBoard) {
  test::Game g;
  loadBoard(g);
  // The sprite is changed on the board before the card opens, so the card has to take it from the
  // board's dog at that moment.
  g.engine().findAny("dogs")->setSprite(eng::findSprite("dog2"));
  g.engine().findAny("gameover")->setActive(true);
  g.run("tick 1");
  EXPECT_EQ(g.engine().findAny("gameoverDog")->sprite()->name, "dog2");
}

TEST(BonusChest, TheCaptionGoesWhenTheChestOpens) {
  test::Game g;
  g.store().setInt("level", 5);
  param::level = 5;
  loadBoard(g);
  g.engine().findAny("youwin")->setActive(true);
  g.run("tick 40");
  EXPECT_TRUE(active(g, "prizCaption"));
  g.run("tap priz\ntick 1");
  // The caption is seen active before the tap, so this shows that opening the chest removed it.
  EXPECT_FALSE(active(g, "prizCaption")) << "never beside the reward";
  EXPECT_TRUE(active(g, "prizAmount"));
}

// ---------------------------------------------------------------- cat screen

TEST(CatScreenFeedback, NamesTheBalanceThatFallsShort) {
  struct Case {
    int fish, gems;
    const char* text;
  } cases[] = {{0, 0, ""}, {-5, -1, ""}, {12, 0, "Need 12 more fish"}, {0, 5, "Need 5 more gems"},
               {3, 4, "Need 3 more fish and 4 gems"}};
  // The arguments are shortfalls, so zero or less means there is enough and that balance is left
  // out. With both short, "more" is said only once.
  for (const Case& c : cases) EXPECT_EQ(game::levelup::shortText(c.fish, c.gems), c.text) << c.fish << " " << c.gems;

  test::Game g;
  param::cat0lvl = 1;
  param::clickCat = 0;
  param::rib = 20;  // 28 fish and 24 gems are needed
  // Gems are well above the 24 needed, so only fish is named: 28 - 20 = 8.
  param::gem = 100;
  g.engine().loadSceneNow("level");
  g.run("tick 1");
  EXPECT_EQ(g.run("text levelupShort"), "text levelupShort: Need 8 more fish\n");
  EXPECT_TRUE(active(g, "levelupShort"));
}

TEST(CatScreenFeedback, ALevelUpIsCelebrated) {
  test::Game g;
  param::cat0lvl = 1;
  param::clickCat = 0;
  param::rib = 1000;
  param::gem = 1000;
  g.engine().loadSceneNow("level");
  g.run("tick 1");
  EXPECT_FALSE(active(g, "levelupCheer"));
  EXPECT_FALSE(active(g, "levelupShort"));
  g.run("tap levelup\ntick 1");
  EXPECT_TRUE(active(g, "levelupCheer"));
  EXPECT_EQ(g.run("text levelupCheer"), "text levelupCheer: Level 2!\n");
  g.run("tick 70");
  EXPECT_FALSE(active(g, "levelupCheer"));
  // The cat rests at a scale of 5.4, not 1, so the bounce has to return to the object's own size.
  EXPECT_FLOAT_EQ(g.engine().findAny("cat")->localScale().x, 5.4f) << "the bounce ends where it began";
}

}  // namespace

namespace {

TEST(LockedLevels, TheSecondMapsLockedButtonsSayItToo) {
  test::Game g;
  // The second map keeps its progress under its own key. The level 1 given to enterMap is the
  // first map's, and the note below must say 2.
  g.store().setInt("levelMap2", 2);
  enterMap(g, 1);
  g.run("tap portal\ntick 2");
  // The lock icons here share one name, so each is looked up by a path through its button.
  EXPECT_FALSE(active(g, "knopka2mapLvl2/lockIcon"));
  EXPECT_TRUE(active(g, "knopka2mapLvl3/lockIcon"));
  const int sounds = g.engine().soundsPlayed();
  g.run("tap knopka2mapLvl5\ntick 1");
  EXPECT_EQ(g.engine().sceneName(), "main");
  EXPECT_EQ(g.engine().soundsPlayed(), sounds);
  EXPECT_EQ(g.run("text lockedNoteText"), "text lockedNoteText: Locked: win level 2 first\n");
}

TEST(DogBar, ThePracticeBoardHasOneToo) {
  test::Game g;
  g.engine().loadSceneNow("play");
  g.run("tick 3");
  // The bar is a template on the board class, so the practice board's must be asked for with tab;
  // asking for the tab3 one would be a different component type.
  auto* bar = g.engine().findAny("dogHpBar")->get<game::dogHpBar<game::tab>>();
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->shown(), 1.0f);
}

}  // namespace

namespace {

TEST(SecondMapBoard, PauseTopLeftSaysRestartAndTheDefeatCardListsWhatWasLeft) {
  test::Game g;
  g.engine().loadSceneNow("playMap2");
  g.run("tick 60");
  EXPECT_EQ(g.engine().findAny("restartText")->text(), "RESTART") << "as on the other pause panels";
  EXPECT_LT(g.engine().findAny("pause")->position().x, 0.0f) << "top left, as on every board";
  EXPECT_EQ(g.engine().findAny("gameOverRestart")->sprite()->name, "button_green") << "not two alike";
  // Read before the card opens. No move has been made, so what was left is the whole goal, and the
  // card must list it in this order: three cats, then the dog.
  const std::string goals[4] = {g.engine().findAny("tcat1")->text(), g.engine().findAny("tcat2")->text(),
                                g.engine().findAny("tcat3")->text(), g.engine().findAny("tdog1")->text()};
  // This board spells the name with a capital O, unlike "gameover" on play333.
  g.engine().findAny("gameOver")->setActive(true);
  g.run("tick 1");
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(g.engine().findAny("loseCount" + std::to_string(k + 1))->text(), goals[k]) << k;
  EXPECT_EQ(g.engine().findAny("loseIcon1")->sprite(), g.engine().findAny("cat1")->sprite());
}

}  // namespace
