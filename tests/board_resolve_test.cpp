// Turn resolution on the campaign board: attack preview, countdown, removal,
// flights, damage to the dogs, and the end of a level.
#include <climits>

#include "tests/board_fixture.h"

using namespace boardtest;
using game::tab3;

namespace {

// Each test starts from a full, settled board without walls, with every tile of kind 0 and
// multiplier 1, so any path of neighbouring cells is a valid chain. The dog's 100000 health and
// the 20 moves keep an ordinary chain from ending the level; tests about the end of a level lower
// them.
class Resolve : public ::testing::Test {
 protected:
  test::Game g{41};
  void SetUp() override {
    load(g, 1, true);
    settle(g);
    layAll(0);
    tab3::dogH = tab3::dogH1 = 100000;
    tab3::hod = 20;
  }
  std::string preview() { return g.run("text tdogattack"); }
};

// A snake through the rows, from 11, that is `n` cells long.
std::vector<int> snake(int n) {
  std::vector<int> v;
  // Odd rows run left to right and even rows right to left, so each cell touches the one before
  // it: nine cells are 11 to 17, then 27 and 26. The seven rows cap the result at 49 cells.
  for (int r = 1; r <= 7 && static_cast<int>(v.size()) < n; ++r)
    for (int i = 0; i < 7 && static_cast<int>(v.size()) < n; ++i) v.push_back(r * 10 + (r % 2 ? 1 + i : 7 - i));
  return v;
}

// Leaves the pointer pressed, so the caller can read the preview or step back before releasing.
// The list must not be empty, because the first cell is read unconditionally.
std::string dragAlong(const std::vector<int>& cells) {
  std::string s = "press " + name(cells[0]) + "\n";
  for (size_t i = 1; i < cells.size(); ++i) s += "move " + name(cells[i]) + "\n";
  return s + "tick 1";
}

}  // namespace

// The cases sit on both sides of the steps at 5, 8, 12 and 16 cells. From 20 cells on the factor
// is the whole tens of the length, so 23 still gives 2 and 49 gives 4.
TEST(AttackBands, FactorAndSuffixByChainLength) {
  struct Case {
    int cells, value;
    const char* suffix;
  } cases[] = {
      {1, 1000, ""},       {4, 1000, ""},        {5, 1200, " X1.2"},   {7, 1200, " X1.2"},  {8, 1400, " X1.4"},
      {11, 1400, " X1.4"}, {12, 1700, " X1.7"},  {15, 1700, " X1.7"},  {16, 2000, " X2"},   {19, 2000, " X2"},
      {20, 2000, " X2"},   {23, 2000, " X2"},    {31, 3000, " X3"},    {49, 4000, " X4"},
  };
  for (const Case& c : cases) {
    char buf[16];
    EXPECT_EQ(tab3::band(1000, c.cells), c.value) << c.cells << " cells";
    EXPECT_STREQ(tab3::bandSuffix(c.cells, buf, sizeof buf), c.suffix) << c.cells << " cells";
  }
  // Values from the save may be huge: the bands saturate instead of overflowing.
  EXPECT_EQ(tab3::band(INT_MAX, 31), INT_MAX);
  EXPECT_EQ(tab3::band(INT_MAX, 5), INT_MAX);
  EXPECT_EQ(tab3::band(INT_MIN, 16), INT_MIN);
}

TEST_F(Resolve, PreviewFollowsTheChainWithItsBand) {
  struct Case {
    int cells;
    const char* text;
  } cases[] = {
      {3, "600"},           // 3 x 200, no band
      {5, "1200 X1.2"},     // 1000
      {16, "6400 X2"},      // 3200
      {23, "9200 X2"},      // 4600, integer tenth of 23 is still 2
      {31, "18600 X3"},     // 6200
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cells) + " cells");
    g.run(dragAlong(snake(c.cells)));
    ASSERT_EQ(static_cast<int>(chain().size()), c.cells);
    EXPECT_EQ(preview(), std::string("text tdogattack: ") + c.text + "\n");
    // Stepping back shrinks the preview at once.
    slide(g, {snake(c.cells)[static_cast<size_t>(c.cells) - 2]});
    EXPECT_EQ(static_cast<int>(chain().size()), c.cells - 1);
    // The first case has stepped back to two cells, while the others release at least four. The
    // countdown in pause tells whether a chain was committed and the board has to be laid again.
    g.run("release\ntick 1");
    if (tab3::pause > 0) {  // committed: wait for the refill and lay the board again
      // Forty ticks outlast the countdown, which stands at 29 after the release tick, before
      // settle looks at the fill state.
      g.run("tick 40");
      settle(g);
      // The refill may bring other kinds and multipliers, and the next snake needs a uniform board
      // with plain tiles.
      layAll(0);
    }
  }
}

// Five tiles give 1000, and the bonus of 10 percent makes that 1100. The preview applies the band:
// 1100 x 1.2 = 1320. The damage applies the bonus once more: 1320 x 1.1 = 1452, which leaves
// 98548.
TEST_F(Resolve, VipAttackBonusCountsInPreviewAndAgainInDamage) {
  game::vip::pUvelAt = 10;
  g.run(dragAlong({41, 42, 43, 44, 45}));
  EXPECT_EQ(preview(), "text tdogattack: 1320 X1.2\n");
  g.run("release\ntick 1");
  EXPECT_EQ(tab3::dogH, 100000 - 1452);
  EXPECT_EQ(g.run("text tdogh"), "text tdogh: 98548\n");
  EXPECT_EQ(preview(), "text tdogattack: \n");
  EXPECT_EQ(tab3::kolblok, 5) << "kept after the move";
}

// The weights 1 + 3 + 1 make five units of 200, hence 1000. The band goes by the three cells;
// counting the weights there would give 1200.
TEST_F(Resolve, TripleTileCountsThriceButNotForTheBand) {
  setKind(42, 0, 3);
  g.run(dragAlong({41, 42, 43}));
  EXPECT_EQ(preview(), "text tdogattack: 1000\n");
  g.run("release\ntick 1");
  EXPECT_EQ(tab3::dogH, 100000 - 1000);
}

TEST_F(Resolve, RemovalCountsGoalsWithWeightsAndNeverBelowZero) {
  tab3::cat1who = 0;
  tab3::cat2who = 3;
  tab3::cat1 = 1;
  tab3::cat2 = 10;
  play(g, {41, 42, 43});
  EXPECT_EQ(tab3::cat1, 0);
  EXPECT_EQ(g.run("text tcat1"), "text tcat1: 0\n");
  // The goal stops at 0 after needing only one tile, but bomb still counts all three removed.
  // Below, the weights 1 + 2 + 1 add 4 to bomb[3] and take the goal from 10 to 6.
  EXPECT_EQ(tab3::bomb[0], 3);
  g.run("tick 40");
  settle(g);
  layAll(0);
  setKinds({51, 53}, 3);
  setKind(52, 3, 2);
  play(g, {51, 52, 53});
  EXPECT_EQ(tab3::cat2, 6) << "the x2 tile counts twice";
  EXPECT_EQ(tab3::bomb[3], 4);
}

// The steps are counted from the release tick: tiles go at once, the move is spent after 9 ticks,
// presses are accepted after 28 and pause reaches 0 after 29. Checking one tick before a step as
// well as on it pins the exact moment.
TEST_F(Resolve, CountdownRemovesDecidesAndReleasesOnTime) {
  g.run(dragAlong({61, 62, 63}));
  g.run("release\ntick 1");  // release tick: removal
  EXPECT_EQ(tab3::pause, 29);
  EXPECT_EQ(tab3::click, 0);
  EXPECT_EQ(tab3::hod, 20);
  g.run("tick 8");
  EXPECT_EQ(tab3::hod, 20);
  g.run("tick 1");  // 9 ticks later: the move is spent
  EXPECT_EQ(tab3::hod, 19);
  EXPECT_EQ(g.run("text thod"), "text thod: 19\n");
  g.run("tick 18");
  EXPECT_FALSE(tab3::ClickTable);
  g.run("tick 1");  // 28 ticks after the removal
  EXPECT_TRUE(tab3::ClickTable);
  g.run("tick 1");
  EXPECT_EQ(tab3::pause, 0);
}

TEST_F(Resolve, RewardShowsForChainsOfFourOrMore) {
  for (int n : {3, 4}) {
    SCOPED_TRACE(std::to_string(n) + " cells");
    eng::Object* reward = g.engine().findAny("nagrada");
    ASSERT_NE(reward, nullptr);
    // Hidden again for each length, so a reward left showing earlier cannot pass for a new one.
    reward->setActive(false);
    std::vector<int> cells = {71, 72, 73, 74};
    cells.resize(static_cast<size_t>(n));
    g.run(dragAlong(cells));
    g.run("release\ntick 1");
    EXPECT_EQ(reward->activeSelf(), n >= 4);
    g.run("tick 40");
    settle(g);
    layAll(0);
  }
}

TEST_F(Resolve, RemovedTilesFlyToTheDogAndBurst) {
  // The pointer is taken before the move because removal renames the object, after which a lookup
  // by its cell name no longer finds it.
  eng::Object* from61 = obj(61);
  play(g, {61, 62, 63});
  EXPECT_EQ(tab3::raki, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(from61->name(), "rak1") << "numbered in row-major order";
  EXPECT_FALSE(from61->hasCollider()) << "a flying tile takes no presses";
  EXPECT_FALSE(from61->get<game::click333>()->enabled);
  EXPECT_EQ(from61->child("clon2000")->sprite()->name, "pusto");
  const eng::Vec3 target{0.0909f, 3.04f, 0};
  eng::Vec3 a = from61->position();
  g.run("tick 1");
  // One tick must bring the tile 0.21 closer to the target, measured as the drop in remaining
  // distance.
  EXPECT_NEAR((target - a).length() - (target - from61->position()).length(), 0.21f, 1e-4f);
  int bursts = 0;
  for (int i = 0; i < 60 && !tab3::raki.empty(); ++i) {
    g.run("tick 1");
    // A burst that lives for several ticks is counted once per tick, so the total is only compared
    // with zero.
    for (auto& o : g.engine().objects())
      if (o->name() == "effect" && o->position() == target && !o->destroyed()) ++bursts;
  }
  EXPECT_TRUE(tab3::raki.empty());
  EXPECT_EQ(g.engine().find("rak1"), nullptr);
  EXPECT_GT(bursts, 0) << "a burst where they arrive";
}

TEST_F(Resolve, ANewMoveMayStartWhileTilesStillFly) {
  play(g, {71, 72, 73});
  g.run("tick 28");
  EXPECT_TRUE(tab3::ClickTable);
  EXPECT_FALSE(tab3::raki.empty()) << "the bottom row is still on its way";
  layAll(0);
  play(g, {11, 12, 13});
  // A full countdown starts again for the second move, although the first move's tiles have not
  // landed.
  EXPECT_EQ(tab3::pause, 29);
  EXPECT_EQ(tab3::xxx[12], 0);
}

TEST(DogDamage, OverflowFloorAndExactZero) {
  // When a dog is beaten, the excess comes off the next one's dogH1: 1200 against 1000 leaves 200
  // over, so 5000 becomes 4800. An excess of 5000 would leave 0 and gives 100 instead. That is no
  // general minimum: in the saturated case INT_MAX - (INT_MAX - 5) leaves 5, and 5 stays.
  struct Case {
    const char* what;
    int dogH, dogH1, dog1, attack, cells, pUvelAt;
    int wantH, wantDogs;
    const char* hpText;
    const char* dogsText;
  } cases[] = {
      {"beaten, overflow carries", 1000, 5000, 3, 1200, 3, 0, 4800, 2, "4800", "2"},
      {"overflow floor", 1000, 5000, 3, 6000, 3, 0, 100, 2, "100", "2"},
      {"exactly zero is not beaten", 1000, 5000, 3, 1000, 3, 0, 0, 3, "0", "3"},
      {"one more point beats it", 0, 5000, 3, 1, 3, 0, 5000 - 1, 2, "4999", "2"},
      {"the last dog", 1000, 5000, 1, 1200, 3, 0, 0, 0, "", "0"},
      {"band and VIP factor again", 100000, 100000, 3, 1100, 5, 10, 100000 - 1452, 3, "98548", "3"},
      {"huge values saturate", 5, INT_MAX, 3, INT_MAX, 31, INT_MAX, 5, 2, "5", "2"},
  };
  test::Game g(5);
  load(g, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tab3::dogH = c.dogH;
    tab3::dogH1 = c.dogH1;
    tab3::dog1 = c.dog1;
    // fun_dog takes the band from kolblok, not from the held chain, so the length can be set
    // without dragging.
    tab3::kolblok = c.cells;
    game::vip::pUvelAt = c.pUvelAt;
    T().dogAttack = c.attack;
    T().tdog->setText(c.dog1);
    // A visible text is put in first, so the empty result below proves that fun_dog clears it.
    T().tdogattack->setText("preview");
    T().fun_dog();
    EXPECT_EQ(tab3::dogH, c.wantH);
    EXPECT_EQ(tab3::dog1, c.wantDogs);
    EXPECT_EQ(T().tdogh->text(), c.hpText);
    EXPECT_EQ(T().tdog->text(), c.dogsText);
    EXPECT_EQ(T().tdogattack->text(), "");
    EXPECT_EQ(T().dogAttack, 0);
  }
}

// One chain of three meets everything at once: it collects the 3 goal tiles, beats the last dog's
// 10 health and uses the last move. The win must take precedence over running out of moves.
TEST_F(Resolve, LastMoveWinsAndIsStored) {
  tab3::hod = 1;
  tab3::cat1who = 0;
  tab3::cat1 = 3;
  tab3::cat2 = 0;
  tab3::dog1 = 1;
  tab3::dogH = 10;
  play(g, {41, 42, 43});
  EXPECT_EQ(tab3::dog1, 0);
  EXPECT_EQ(g.run("text tdogh"), "text tdogh: \n");
  g.run("tick 9");  // next1
  EXPECT_EQ(g.run("text thod"), "text thod: 0\n");
  EXPECT_EQ(countLog(g, "You Win!"), 1);
  EXPECT_EQ(g.store().getInt("level"), 2);
  EXPECT_EQ(g.store().getInt("vipXp"), 5);
  EXPECT_EQ(game::param::level, 2);
  EXPECT_FALSE(tab3::ClickTable);
  g.run("tick 149");
  EXPECT_FALSE(tab3::ClickTable) << "presses stay blocked after a win";
  EXPECT_FALSE(g.engine().findAny("youwin")->activeInHierarchy());
  EXPECT_TRUE(g.engine().findAny("game_fon")->activeSelf());
  g.run("tick 1");  // 150 ticks after next1
  EXPECT_TRUE(g.engine().findAny("youwin")->activeInHierarchy());
  EXPECT_FALSE(g.engine().findAny("game_fon")->activeSelf());
  EXPECT_TRUE(tab3::ClickTable);
  EXPECT_EQ(T().key_stop, -1);
  EXPECT_EQ(tab3::xxx[41], 0) << "no refill after the level ended";
}

TEST_F(Resolve, OutOfMovesLosesAfter150Ticks) {
  tab3::hod = 1;
  // Three plain tiles can take at most 3 from this goal whatever its kind, so the level cannot be
  // won with the single move.
  tab3::cat1 = 50;
  play(g, {41, 42, 43});
  g.run("tick 9");
  EXPECT_EQ(tab3::hod, 0);
  EXPECT_EQ(T().key_stop_end, 0.02f);
  EXPECT_FALSE(g.store().hasKey("level")) << "nothing stored";
  g.run("tick 149");
  EXPECT_FALSE(g.engine().findAny("gameover")->activeInHierarchy());
  g.run("tick 1");
  EXPECT_TRUE(g.engine().findAny("gameover")->activeInHierarchy());
  EXPECT_FALSE(g.engine().findAny("game_fon")->activeSelf());
  // Presses stay blocked on the losing screen, whereas the winning screen accepts them again.
  EXPECT_FALSE(tab3::ClickTable);
  EXPECT_EQ(countLog(g, "You Win!"), 0);
}

TEST_F(Resolve, BeatenDogsWithGoalsLeftPlayOn) {
  // The board holds only kind 0, so the chain beats the last dog but leaves this goal at 5. With
  // moves remaining, the level is neither won nor lost, and both end timers stay at -1.
  tab3::cat1who = 1;
  tab3::cat1 = 5;
  tab3::cat2 = 0;
  tab3::dog1 = 1;
  tab3::dogH = 10;
  play(g, {41, 42, 43});
  g.run("tick 9");
  EXPECT_EQ(countLog(g, "You Win!"), 0);
  EXPECT_EQ(T().creatTab111, 2) << "the board refills";
  EXPECT_EQ(T().key_stop, -1);
  EXPECT_EQ(T().key_stop_end, -1);
}
