// Screens of every shape: where the frame sits in them, the objects pinned
// to their edges, colliders that grow with them, and replays that carry
// the shape they were played on.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine.h"
#include "platform/render/draw_list.h"
#include "platform/sprites.h"
#include "tests/harness.h"

namespace {

TEST(ScreenShape, FrameFitsInsideAndTheViewReachesPast) {
  struct Case {
    eng::ScreenShape s;
    float left, top, right, bottom;          // visible, in virtual-screen units
    float safeTop, safeBottom;
  } cases[] = {
      {{540, 960, 0, 0, 0, 0}, 0, 0, 540, 960, 0, 960},          // the frame itself
      {{1080, 1920, 0, 0, 0, 0}, 0, 0, 540, 960, 0, 960},        // the same shape, larger
      {{390, 844, 0, 0, 0, 0}, 0, -104.31f, 540, 1064.31f, -104.31f, 1064.31f},
      {{390, 844, 47, 0, 34, 0}, 0, -104.31f, 540, 1064.31f, -39.23f, 1017.23f},
      {{768, 1024, 0, 0, 0, 0}, -90, 0, 630, 960, 0, 960},
      {{844, 390, 0, 0, 0, 0}, -768.77f, 0, 1308.77f, 960, 0, 960},
  };
  for (const Case& c : cases) {
    eng::Engine e;
    eng::setEngine(&e);
    e.setScreenShape(c.s);
    EXPECT_EQ(e.screenShape(), eng::ScreenShape{}) << "applied only by the next tick";
    e.tick();
    EXPECT_EQ(e.screenShape(), c.s);
    eng::ScreenRect v = e.visibleScreen(), safe = e.safeScreen();
    SCOPED_TRACE(std::to_string(c.s.w) + "x" + std::to_string(c.s.h));
    EXPECT_NEAR(v.left, c.left, 0.01f);
    EXPECT_NEAR(v.top, c.top, 0.01f);
    EXPECT_NEAR(v.right, c.right, 0.01f);
    EXPECT_NEAR(v.bottom, c.bottom, 0.01f);
    EXPECT_NEAR(safe.top, c.safeTop, 0.01f);
    EXPECT_NEAR(safe.bottom, c.safeBottom, 0.01f);
    eng::setEngine(nullptr);
  }
}

class Pinned : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::setEngine(&e);
    e.registerScene("t", [this] {
      e.create("cam")->setCamera(5);
      top = e.create("top");
      top->setPosition({1, 4.5f, 0});
      e.pinToEdge(top, eng::Engine::Edge::Top);
      bottom = e.create("bottom");
      bottom->setPosition({0, -4.5f, 0});
      e.pinToEdge(bottom, eng::Engine::Edge::Bottom);
      sheet = e.create("sheet");
      sheet->setCollider(5.625f, 10);
      e.growWithScreen(sheet);
    });
    e.loadSceneNow("t");
  }
  void TearDown() override { eng::setEngine(nullptr); }
  eng::Engine e;
  eng::Object *top = nullptr, *bottom = nullptr, *sheet = nullptr;
};

TEST_F(Pinned, EdgesMoveWithTheScreenAndKeepTheGamesMoves) {
  const float unit = 10.0f / 960.0f;  // world units per virtual pixel, camera 5
  e.setScreenShape({390, 844, 47, 0, 34, 0});
  e.tick();
  const float upBy = (104.31f - 47 * 540.0f / 390.0f) * unit, downBy = (104.31f - 34 * 540.0f / 390.0f) * unit;
  EXPECT_NEAR(top->position().y, 4.5f + upBy, 1e-3f);
  EXPECT_NEAR(bottom->position().y, -4.5f - downBy, 1e-3f);
  EXPECT_FLOAT_EQ(top->position().x, 1.0f);
  EXPECT_NEAR(sheet->colliderH(), 10 + 2 * 104.31f * unit, 1e-3f);
  EXPECT_FLOAT_EQ(sheet->colliderW(), 5.625f);
  // A move of the game's own stays when the shape changes again.
  top->setPosition({1, top->position().y - 0.25f, 0});
  e.setScreenShape({768, 1024, 0, 0, 0, 0});
  e.tick();
  EXPECT_NEAR(top->position().y, 4.25f, 1e-3f);
  EXPECT_NEAR(bottom->position().y, -4.5f, 1e-3f);
  EXPECT_NEAR(sheet->colliderW(), 5.625f + 180 * unit, 1e-3f);
  EXPECT_NEAR(sheet->colliderH(), 10.0f, 1e-3f);
  // Back to 9:16: everything where the scene put it.
  e.setScreenShape({});
  e.tick();
  EXPECT_NEAR(top->position().y, 4.25f, 1e-3f);
  EXPECT_FLOAT_EQ(sheet->colliderW(), 5.625f);
  // A destroyed pinned object is let go.
  e.destroy(top);
  e.tick();
  e.setScreenShape({390, 844, 0, 0, 0, 0});
  e.tick();
  EXPECT_NEAR(bottom->position().y, -4.5f - 104.31f * unit, 1e-3f);
}

TEST_F(Pinned, ScriptsKeepTheNineBySixteenScreen) {
  e.setFollowScreen(false);
  e.screenResized({390, 844, 0, 0, 0, 0});  // what a backend reports
  e.tick();
  EXPECT_EQ(e.screenShape(), eng::ScreenShape{});
  EXPECT_FLOAT_EQ(top->position().y, 4.5f);
  e.setFollowScreen(true);
  e.screenResized({390, 844, 0, 0, 0, 0});
  e.tick();
  EXPECT_GT(top->position().y, 4.5f);
  // A shape without area (a minimised window) changes nothing; insets
  // larger than half the screen are cut to half.
  e.screenResized({0, 0, 0, 0, 0, 0});
  e.screenResized({390, 844, 900, 0, 0, 0});
  e.tick();
  EXPECT_EQ(e.screenShape().top, 422);
}

// Every scene laid out on a tall phone is the same whether the phone's
// shape came before the scene was built or after: nothing is moved twice.
TEST(ScreenShape, AScenePlacesItsObjectsAlikeWhicheverCameFirst) {
  // One game at a time: the game's code reaches the newest engine.
  auto layout = [](const std::string& script) {
    test::Game g(5);
    g.run(script);
    std::string s;
    for (const auto& up : g.engine().objects()) {
      const eng::Object* o = up.get();
      eng::Vec3 p = o->position();
      s += o->name() + " " + std::to_string(p.x) + "," + std::to_string(p.y) + " " +
           std::to_string(o->colliderW()) + "x" + std::to_string(o->colliderH()) + "\n";
    }
    return s;
  };
  // No insets: the bars move furthest, past the band fitToScreen() looks in.
  const std::string tall = "screen 390 844\ntick 1\n";
  for (std::string scene : {"main", "play333", "play", "playMap2", "level"}) {
    SCOPED_TRACE(scene);
    // Each run ticks once after the scene is built.
    std::string before = layout(tall + "load " + scene + "\ntick 2");
    std::string after = layout("load " + scene + "\ntick 1\n" + tall);
    EXPECT_EQ(before, after);
    EXPECT_NE(after, layout("load " + scene + "\ntick 2")) << "the tall phone moved nothing";
  }
}

// Scenery marked to bleed is drawn again beside itself, mirrored at each
// seam, until the output is covered; other pictures are not.
TEST(Bleed, MirroredCopiesCoverTheOutput) {
  eng::Engine e;
  eng::setEngine(&e);
  const eng::Sprite* pic = eng::defineSprite("bleed_test_pic", "bleed_test.svg", 5.625f, 10);
  eng::Object* o = test::onePictureScene(e, pic);
  eng::render::Box box;
  eng::render::View v = eng::render::frameView(e, 768, 1024, box);  // a tablet: the frame is 576 wide
  EXPECT_EQ(box.w, 768);
  eng::render::SpriteDraw d{}, out[eng::render::kMaxBleedCopies];
  ASSERT_TRUE(eng::render::placeSprite(*o, o->position(), v, d));
  EXPECT_EQ(eng::render::bleedCopies(*o, d, v, out, eng::render::kMaxBleedCopies, 2), 0) << "not marked";
  o->setBleed(true, false);
  int n = eng::render::bleedCopies(*o, d, v, out, eng::render::kMaxBleedCopies, 2);
  ASSERT_EQ(n, 2);
  for (int i = 0; i < n; ++i) {
    EXPECT_TRUE(out[i].flipX) << "mirrored against the picture";
    EXPECT_FALSE(out[i].flipY);
    EXPECT_FLOAT_EQ(out[i].y, d.y);
  }
  EXPECT_LE(out[0].x, 0.0f);
  EXPECT_GE(out[0].x + out[0].w, d.x + 1);  // over the seam
  EXPECT_GE(out[1].x + out[1].w, 768.0f);
  EXPECT_LE(out[1].x, d.x + d.w - 1);
  // Both ways, for a small picture: a grid of copies, each mirrored
  // against its neighbours, and never more than asked for.
  o->setBleed(true, true);
  o->setLocalScale({0.2f, 0.2f, 1});  // 108 x 192 px in a 540 x 960 output
  v = eng::render::frameView(e, 540, 960, box);
  ASSERT_TRUE(eng::render::placeSprite(*o, o->position(), v, d));
  EXPECT_EQ(eng::render::bleedCopies(*o, d, v, out, 4, 2), 4);
  n = eng::render::bleedCopies(*o, d, v, out, eng::render::kMaxBleedCopies, 2);
  EXPECT_EQ(n, 5 * 5 - 1);  // two more columns and two more rows on each side
  int mirroredBoth = 0;
  for (int i = 0; i < n; ++i) mirroredBoth += out[i].flipX && out[i].flipY;
  EXPECT_GT(mirroredBoth, 0);
  eng::setEngine(nullptr);
}

// A session on a tall phone, recorded, replays with that phone's shape:
// the top bar's cats button was higher there, and the replay still hits it.
TEST(ShapeReplay, ASessionOnATallPhoneReplaysExactly) {
  std::string dir = test::tempDir(), file = dir + "/tall.txt";
  test::Run rec = test::runBinary({"--headless", "--seed", "4", "--record", file, "--script", "-"},
                                  "screen 390 844 47 0 34 0\ntick 130\ntap catLevel\ntick 20\n");
  ASSERT_EQ(rec.code, 0) << rec.err;
  std::ifstream in(file);
  std::stringstream replay;
  replay << in.rdbuf();
  ASSERT_NE(replay.str().find("\nscreen 390 844 47 0 34 0\n"), std::string::npos) << replay.str();
  test::Run again = test::runBinary({"--headless", "--script", "-"}, replay.str() + "text catLvl\n");
  EXPECT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(again.out, "text catLvl: Level - 1\n");
  // Without its shape, the same press lands above the 9:16 screen's bar.
  std::string flat = replay.str();
  flat.erase(flat.find("screen 390"), std::string("screen 390 844 47 0 34 0\n").size());
  test::Run wrong = test::runBinary({"--headless", "--script", "-"}, flat + "text catLvl\n");
  EXPECT_NE(wrong.code, 0);
  std::remove(file.c_str());
}

}  // namespace
