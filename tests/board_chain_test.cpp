// Chain selection on the campaign board: press, extend, step back, release,
// path marks, pulse, dimming and sounds.
#include <functional>
#include <vector>

#include "tests/board_fixture.h"

using namespace boardtest;
using game::click333;
using game::tab3;

namespace {

// A settled board of 49 tiles (level walls removed), every tile of kind 3
// unless a test lays something else.
class Chain : public ::testing::Test {
 protected:
  test::Game g{17};
  void SetUp() override {
    load(g, 1, true);
    settle(g);
    layAll(3);
  }
  int sounds() {
    std::string s = g.run("sounds");
    return std::stoi(s.substr(s.find(':') + 1));
  }
  float scaleOf(int cell) { return part(cell, "clon1000")->localScale().x; }
};

}  // namespace

TEST_F(Chain, MarksDrawTheCourseOf33To44To45) {
  drag(g, {33, 44, 45});
  EXPECT_EQ(chain(), (std::vector<int>{33, 44, 45}));
  EXPECT_EQ(g.run("object Clon44/clon2000").find("sprite=mark10") != std::string::npos, true);
  EXPECT_EQ(spriteOf(33, "clon2000"), "mark0");
  EXPECT_EQ(spriteOf(44, "clon2000"), "mark10");
  EXPECT_EQ(spriteOf(45, "clon2000"), "mark0");
  EXPECT_EQ(spriteOf(46, "clon2000"), "pusto");
  for (int c : {33, 44, 45}) EXPECT_EQ(tab3::vvv[c], 2);
  EXPECT_EQ(sounds(), 3) << "one up sound per cell";
}

TEST_F(Chain, ExtendsOnlyOntoSameKindNeighbours) {
  setKind(45, 1);  // other kind between 44 and 46
  drag(g, {44, 46});
  EXPECT_EQ(chain(), (std::vector<int>{44})) << "46 is no neighbour of 44";
  g.run("release\ntick 1");
  drag(g, {44, 55});
  EXPECT_EQ(chain(), (std::vector<int>{44, 55})) << "diagonal";
  g.run("release\ntick 1");
  setKind(54, 1);
  drag(g, {44, 54});
  EXPECT_EQ(chain(), (std::vector<int>{44})) << "another kind";
}

TEST_F(Chain, StepsBackOnlyOntoTheSecondToLastCell) {
  drag(g, {33, 34, 44, 43});
  int before = sounds();
  // 33 neighbours the head 43 but is not the second-to-last cell.
  slide(g, {33});
  EXPECT_EQ(chain(), (std::vector<int>{33, 34, 44, 43}));
  EXPECT_EQ(sounds(), before);
  slide(g, {43, 44});
  EXPECT_EQ(chain(), (std::vector<int>{33, 34, 44}));
  EXPECT_EQ(tab3::vvv[43], 0);
  EXPECT_EQ(spriteOf(43, "clon2000"), "pusto");
  EXPECT_FLOAT_EQ(scaleOf(43), 1.8f);
  EXPECT_EQ(spriteOf(44, "clon2000"), "mark0");
  EXPECT_EQ(sounds(), before + 1) << "down sound";
  // All the way back: the first cell stays.
  slide(g, {34, 33});
  EXPECT_EQ(chain(), (std::vector<int>{33}));
  g.run("release\ntick 1");
  EXPECT_TRUE(chain().empty());
  EXPECT_EQ(tab3::vvv[33], 0);
  EXPECT_EQ(tab3::pause, 0);
}

TEST_F(Chain, MultipliedTilesWeighTheirMultiplier) {
  setKind(34, 3, 3);
  drag(g, {33, 34, 35});
  EXPECT_EQ(tab3::kolblokxxx, 5);
  EXPECT_EQ(g.run("text tdogattack"), "text tdogattack: 1000\n") << "3 cells: no band, 5 x 200";
  slide(g, {34});
  EXPECT_EQ(tab3::kolblokxxx, 4);
  slide(g, {33});
  EXPECT_EQ(tab3::kolblokxxx, 1) << "stepping back over the x3 tile takes 3 off";
}

TEST_F(Chain, ShortChainReleaseUndoesSilently) {
  drag(g, {33, 34});
  int before = sounds();
  g.run("release\ntick 1");
  EXPECT_EQ(sounds(), before);
  EXPECT_TRUE(tab3::ClickTable);
  EXPECT_TRUE(chain().empty());
  EXPECT_EQ(tab3::pause, 0);
  for (int c : {33, 34}) {
    EXPECT_EQ(tab3::vvv[c], 0);
    EXPECT_EQ(spriteOf(c, "clon2000"), "pusto");
    EXPECT_FLOAT_EQ(scaleOf(c), 1.8f);
  }
  EXPECT_EQ(g.run("text tdogattack"), "text tdogattack: \n");
}

TEST_F(Chain, ReleaseOfThreeCommits) {
  drag(g, {33, 34, 35});
  int before = sounds();
  g.run("release\ntick 1");
  EXPECT_EQ(sounds(), before + 1) << "udar";
  EXPECT_FALSE(tab3::ClickTable);
  EXPECT_EQ(tab3::pause, 29) << "removal ran in the release tick";
  EXPECT_TRUE(chain().empty());
  for (int c : {33, 34, 35}) EXPECT_EQ(tab3::xxx[c], 0);
  // Presses are ignored until the countdown lets go.
  drag(g, {51, 52});
  EXPECT_TRUE(chain().empty());
}

TEST_F(Chain, PressOnABombTileStartsNothing) {
  setKind(44, 13);
  drag(g, {44, 45, 46});
  EXPECT_TRUE(chain().empty());
  EXPECT_EQ(sounds(), 0);
  EXPECT_EQ(tab3::vvv[45], 0);
}

TEST_F(Chain, OtherKindsAreDimmedWhileTheChainIsHeld) {
  setKind(55, 1);
  setKind(56, 13);  // the bomb of the chain's kind
  drag(g, {33, 34});
  g.run("tick 1");
  auto col = [](int c) { return part(c, "clon1000")->color(); };
  EXPECT_EQ(col(35), (eng::Color{1, 1, 1, 1}));
  EXPECT_EQ(col(55), (eng::Color{1, 1, 0.6f, 0.7f}));
  EXPECT_EQ(col(56), (eng::Color{1, 1, 0.6f, 1}));
  g.run("release\ntick 1");
  EXPECT_EQ(col(55), (eng::Color{1, 1, 1, 1}));
  EXPECT_EQ(col(56), (eng::Color{1, 1, 1, 1}));
}

TEST_F(Chain, SelectedTilesPulseBetweenTheTwoScales) {
  drag(g, {33});
  float lo = 9, hi = 0;
  bool grewAgain = false;
  float prev = scaleOf(33);
  for (int i = 0; i < 80; ++i) {
    g.run("tick 1");
    float s = scaleOf(33);
    lo = std::min(lo, s);
    hi = std::max(hi, s);
    if (lo < 1.81f && s > prev) grewAgain = true;
    prev = s;
    EXPECT_FLOAT_EQ(part(33, "clon1000")->localScale().z, 1.0f);
  }
  EXPECT_NEAR(hi, 2.32f, 0.005f);
  EXPECT_NEAR(lo, 1.78f, 0.005f);
  EXPECT_TRUE(grewAgain);
  EXPECT_FLOAT_EQ(scaleOf(34), 1.8f) << "tiles at rest do not pulse";
}

// A tile at rest skips its step while nothing it reads has changed; each
// thing it reads, changed on its own, must bring its look up to date in the
// next tick.
TEST_F(Chain, ATileAtRestFollowsEveryChangeItReads) {
  eng::Object* pic = part(44, "clon1000");
  auto color = [&] { return pic->color(); };
  struct Case {
    const char* what;
    std::function<void()> prepare, change, undo;
    std::function<void()> check;  // after one tick
  };
  const std::vector<Case> cases = {
      {"its picture is scaled", [] {}, [&] { pic->setLocalScale({2, 2, 1}); }, [] {},
       [&] { EXPECT_FLOAT_EQ(scaleOf(44), 1.8f); }},
      {"its picture is coloured", [] {}, [&] { pic->setColor({0.5f, 0.5f, 0.5f, 0.5f}); }, [] {},
       [&] { EXPECT_EQ(color(), (eng::Color{1, 1, 1, 1})); }},
      {"the tile is pushed off its slot", [] {},
       [] { obj(44)->setPosition(tab3::v33[44] + eng::Vec3{0, 0.5f, 0}); }, [] {},
       [] { EXPECT_NEAR((obj(44)->position() - tab3::v33[44]).length(), 0.4f, 1e-5f); }},
      {"its cell joins the chain", [] {}, [] { tab3::vvv[44] = 2; }, [] { tab3::vvv[44] = 0; },
       [&] { EXPECT_FLOAT_EQ(scaleOf(44), 1.82f); }},
      {"its cell is in a blast", [] {}, [] { tab3::bbb[44] = 1; }, [] { tab3::bbb[44] = 0; },
       [&] { EXPECT_FLOAT_EQ(scaleOf(44), 1.82f); }},
      {"a chain of another kind is held", [] {},
       [] {
         tab3::sss[33] = 1;
         tab3::list = {33};
       },
       [] {
         tab3::list.clear();
         tab3::sss[33] = 3;
       },
       [&] { EXPECT_EQ(color(), (eng::Color{1, 1, 0.6f, 0.7f})); }},
      {"its kind changes under a chain of its old kind", [] { tab3::list = {33}; },
       [] { tab3::sss[44] = 1; },
       [] {
         tab3::list.clear();
         tab3::sss[44] = 3;
       },
       [&] { EXPECT_EQ(color(), (eng::Color{1, 1, 0.6f, 0.7f})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    g.run("tick 3");  // at rest, and known to be
    c.change();
    g.run("tick 1");
    c.check();
    c.undo();
    g.run("tick 60");
    EXPECT_EQ(obj(44)->position(), tab3::v33[44]);
    EXPECT_FLOAT_EQ(scaleOf(44), 1.8f);
    EXPECT_EQ(color(), (eng::Color{1, 1, 1, 1}));
  }
}

TEST_F(Chain, FastDragEntersEveryCellOnTheWay) {
  // One pointer sample at each end: the engine walks the path in between.
  g.run("press Clon41\nmove Clon47\ntick 1");
  EXPECT_EQ(chain(), (std::vector<int>{41, 42, 43, 44, 45, 46, 47}));
  g.run("release\ntick 40");
  settle(g);
  layAll(3);
  g.run("press Clon11\nmove Clon77\ntick 1");
  EXPECT_EQ(chain(), (std::vector<int>{11, 22, 33, 44, 55, 66, 77})) << "diagonal, no side cells";
}

TEST_F(Chain, FallingChainTileStaysInTheChain) {
  // A press may begin while tiles are still falling: the chain follows them.
  clearCell(43);
  setKind(23, 1);  // what falls into 33 must not join the chain by itself
  g.run("tick 1");
  T().creatTab111 = 8;
  T().creatTab222 = 0;
  T().creatTabOK = 1;
  drag(g, {32, 33});
  g.run("tick 4");  // the settle step drops 33 into 43
  EXPECT_EQ(tab3::vvv[43], 2);
  EXPECT_EQ(chain(), (std::vector<int>{32, 43}));
  g.run("release\ntick 1");
  for (int i = 11; i < 78; ++i) EXPECT_NE(tab3::vvv[i], 2) << "cell " << i;
  EXPECT_EQ(spriteOf(43, "clon2000"), "pusto");
}

TEST(ChainMarks, ConnectorTableForEveryPairOfDirections) {
  // Directions from cell 44 in the order L R U D UR DL UL DR.
  const int dir[8] = {43, 45, 34, 54, 35, 53, 33, 55};
  const int table[8][8] = {
      {0, 3, 7, 8, 11, 18, 17, 9},   {3, 0, 5, 6, 21, 12, 10, 22},   {7, 5, 0, 4, 19, 13, 20, 16},
      {8, 6, 4, 0, 14, 24, 15, 23},  {11, 21, 19, 14, 0, 2, 27, 25}, {18, 12, 13, 24, 2, 0, 28, 26},
      {17, 10, 20, 15, 27, 28, 0, 1}, {9, 22, 16, 23, 25, 26, 1, 0},
  };
  for (int a = 0; a < 8; ++a)
    for (int b = 0; b < 8; ++b)
      EXPECT_EQ(click333::fun_run(dir[a], 44, dir[b]), table[a][b]) << "pred " << dir[a] << " succ " << dir[b];
  EXPECT_EQ(click333::fun_run(0, 44, 45), 0) << "no predecessor";
}
