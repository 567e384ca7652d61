// The replay recorder: what it writes for each kind of pointer sample, and
// coordinates that turn back into exactly the screen point recorded.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/random.h"
#include "platform/replay.h"
#include "platform/script.h"
#include "platform/store.h"
#include "tests/harness.h"

namespace {

class RecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::setEngine(&e);
    store.openMemory();
    eng::setStore(&store);
    dir = test::tempDir();
    file = dir + "/replay.txt";
  }
  void TearDown() override {
    eng::setStore(nullptr);
    eng::setEngine(nullptr);
    std::filesystem::remove_all(dir);
  }
  // A scene with only a camera, placed off the origin as the second map's is.
  void scene(eng::Vec3 cam, float halfHeight) {
    e.registerScene("t", [&, cam, halfHeight] {
      eng::Object* c = e.create("cam");
      c->setCamera(halfHeight);
      c->setPosition(cam);
    });
    e.loadSceneNow("t");
  }
  // The lines after the prelude, without comments.
  std::vector<std::string> body() {
    std::ifstream in(file);
    std::vector<std::string> v;
    std::string line;
    bool prelude = true;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      bool setting = line.rfind("seed ", 0) == 0 || line.rfind("scene ", 0) == 0 || line.rfind("set ", 0) == 0;
      if (prelude && setting) continue;
      prelude = false;
      v.push_back(line);
    }
    return v;
  }
  eng::Engine e;
  eng::Store store;
  std::string dir, file;
};

TEST_F(RecorderTest, PointerSamplesBecomeScriptLinesAtTheirTicks) {
  scene({0.06f, -0.33f, -10}, 5.15f);
  store.setInt("level", 7);
  eng::Recorder rec(e);
  std::string err;
  ASSERT_TRUE(rec.open(file, "", err)) << err;
  rec.begin(42, "t", "test", false);
  float ax, ay, bx, by;
  e.worldToScreen({0.5f, -1.0f, 0}, ax, ay);
  e.worldToScreen({1.5f, 2.0f, 0}, bx, by);
  e.pointerMove(ax, ay);  // a move then a press at the same point: one press
  e.pointerDown(ax, ay);
  e.tick();
  e.tick();
  e.pointerMove(bx, by);  // a drag: the move waits for the end of the tick
  e.tick();
  e.pointerUp(bx, by);  // where the pointer already is: a plain release
  for (int i = 0; i < 130; ++i) e.tick();
  e.pointerDown(ax, ay);  // a press elsewhere, no move first
  e.pointerUp(bx, by);    // released somewhere else: a move, then the release
  e.tick();
  rec.finish();
  // Coordinates to the float that comes back to the recorded screen point.
  std::vector<std::string> lines = body();
  for (std::string& l : lines)
    if (l.rfind("press ", 0) == 0 || l.rfind("move ", 0) == 0) l = l.substr(0, l.find(' '));
  EXPECT_EQ(lines, (std::vector<std::string>{"press", "tick 2", "move", "tick 1", "release", "tick 60", "tick 60",
                                             "tick 10", "press", "move", "release", "tick 1"}));
  std::ifstream in(file);
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_NE(all.str().find("\nseed 42\nscene t\nset level 7\n"), std::string::npos) << all.str();
  EXPECT_NE(all.str().find("# end of the session at tick 134\n"), std::string::npos) << all.str();
  EXPECT_EQ(e.inputObserver(), nullptr);
}

TEST_F(RecorderTest, BackActionIsWrittenAtItsTickAndReplays) {
  // Escape on a board, in a recorded session: the replay presses it too.
  static int backs = 0;
  backs = 0;
  scene({0.06f, -0.33f, -10}, 5.15f);
  e.setBackHandler([] { ++backs; });
  eng::Recorder rec(e);
  std::string err;
  ASSERT_TRUE(rec.open(file, "", err)) << err;
  rec.begin(1, "t", "test", false);
  float ax, ay;
  e.worldToScreen({0.5f, -1.0f, 0}, ax, ay);
  e.tick();
  e.pointerMove(ax, ay);
  e.back();
  e.tick();
  e.tick();
  rec.finish();
  EXPECT_EQ(backs, 1);
  std::vector<std::string> lines = body();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "tick 1");
  EXPECT_EQ(lines[1].substr(0, 5), "move ");
  EXPECT_EQ(lines[2], "back");
  EXPECT_EQ(lines[3], "tick 2");
  e.setBackHandler(nullptr);
}

TEST_F(RecorderTest, TypedTextIsWrittenAsTypeLinesThatReplayTheSameKeys) {
  // The code field's keys in a recorded session: a replay types them again.
  scene({0, 0, -10}, 5.0f);
  eng::Recorder rec(e);
  std::string err;
  ASSERT_TRUE(rec.open(file, "", err)) << err;
  rec.begin(1, "t", "test", false);
  e.type(eng::Engine::Typed::Chars, "1ab c#d<x");
  e.type(eng::Engine::Typed::Erase);
  e.type(eng::Engine::Typed::Enter);
  e.type(eng::Engine::Typed::Chars, " ");
  e.tick();
  rec.finish();
  std::vector<std::string> lines = body();
  EXPECT_EQ(lines, (std::vector<std::string>{"type 1abcdx", "type <backspace>", "type <enter>", "tick 1"}));

  test::Game g;
  g.run("type 1abcdx\ntype <backspace>\ntype <enter>\n");
  g.engine().tick();
  const auto& typed = g.engine().typed();
  ASSERT_EQ(typed.size(), 3u);
  EXPECT_EQ(typed[0].text, "1abcdx");
  EXPECT_EQ(typed[1].kind, eng::Engine::Typed::Erase);
  EXPECT_EQ(typed[2].kind, eng::Engine::Typed::Enter);
  g.engine().tick();
  EXPECT_TRUE(g.engine().typed().empty()) << "typed text lasts one tick";
}

// Any screen point, under cameras like the game's (the second map's at
// x = 20): the written world point, read back as a replay reads it, is
// exactly the recorded float screen point.
TEST_F(RecorderTest, CoordinatesComeBackToTheSameScreenPoint) {
  const eng::Vec3 cams[] = {{0, 0, -10}, {0.06f, -0.33f, -10}, {20, 0, -10}, {-7.3f, 15.5f, -10}};
  eng::Random r(9);
  for (eng::Vec3 cam : cams) {
    scene(cam, 5.15f);
    eng::Recorder rec(e);
    std::string err;
    ASSERT_TRUE(rec.open(file, "", err)) << err;
    rec.begin(1, "t", "test", false);
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < 3000; ++i) {
      // Whole and fractional pixels, some outside the screen (letterbox bars).
      float sx = static_cast<float>(r.range(-2000, 56000)) / 100.0f;
      float sy = static_cast<float>(r.range(-2000, 98000)) / 100.0f;
      if (i % 7 == 0) sx = static_cast<float>(r.range(0, 541));
      points.emplace_back(sx, sy);
      e.pointerDown(sx, sy);
      e.pointerUp(sx, sy);
      e.tick();
    }
    rec.finish();
    size_t k = 0;
    for (const std::string& line : body()) {
      if (line.rfind("press ", 0) != 0) continue;
      ASSERT_LT(k, points.size());
      eng::Command c;
      ASSERT_TRUE(eng::parseCommand(line, c, err)) << line;
      float sx, sy;
      e.worldToScreenExact(c.preciseX, c.preciseY, sx, sy);
      EXPECT_EQ(sx, points[k].first) << line;
      EXPECT_EQ(sy, points[k].second) << line;
      ++k;
    }
    EXPECT_EQ(k, points.size());
  }
}

}  // namespace
