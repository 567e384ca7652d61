// The drawing code every backend shares: fitting the picture, pointer
// ownership, the texture cache's accounting, the draw list and placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/random.h"
#include "platform/render/damage.h"
#include "platform/render/draw_list.h"
#include "platform/render/screen_fit.h"
#include "platform/render/texture_cache.h"
#include "platform/strings.h"
#include "tests/harness.h"

namespace {

using eng::render::Box;
using eng::render::PointerGate;

// ------------------------------------------------------------ screen fitting

TEST(ScreenFit, LetterboxIsLargestCentredPortrait) {
  struct Case {
    int ow, oh;
    Box want;
  };
  const Case cases[] = {
      {540, 960, {0, 0, 540, 960}},      // exact
      {1080, 1920, {0, 0, 1080, 1920}},  // high density, exact
      {1000, 1000, {218, 0, 563, 1000}}, // bars left and right
      {960, 540, {328, 0, 304, 540}},    // landscape
      {540, 2000, {0, 520, 540, 960}},   // tall phone: bars top and bottom
      {1, 1, {0, 0, 1, 1}},
      {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Box b = eng::render::letterbox(c.ow, c.oh);
    SCOPED_TRACE(std::to_string(c.ow) + "x" + std::to_string(c.oh));
    EXPECT_EQ(b.x, c.want.x);
    EXPECT_EQ(b.y, c.want.y);
    EXPECT_EQ(b.w, c.want.w);
    EXPECT_EQ(b.h, c.want.h);
  }
}

TEST(ScreenFit, PointerLandsOnTheVirtualScreen) {
  struct Case {
    const char* what;
    int winW, winH, outW, outH;
    float wx, wy;  // window coordinates
    float vx, vy;  // expected virtual screen point
  };
  const Case cases[] = {
      {"plain centre", 540, 960, 540, 960, 270, 480, 270, 480},
      {"plain corner", 540, 960, 540, 960, 540, 960, 540, 960},
      {"high density", 540, 960, 1080, 1920, 135, 240, 135, 240},
      {"square window, left edge of the picture", 1000, 1000, 1000, 1000, 218, 0, 0, 0},
      {"square window, middle", 1000, 1000, 1000, 1000, 500, 500, (500 - 218) * 540.0f / 563, 480},
      {"square window, left bar", 1000, 1000, 1000, 1000, 0, 500, -218.0f * 540 / 563, 480},
      {"high density square", 500, 500, 1000, 1000, 109, 250, 0, 480},
      {"tall window, top bar", 540, 2000, 540, 2000, 270, 0, 270, -520},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    float vx, vy;
    eng::render::windowToVirtual(c.winW, c.winH, c.outW, c.outH, c.wx, c.wy, vx, vy);
    EXPECT_NEAR(vx, c.vx, 0.01f);
    EXPECT_NEAR(vy, c.vy, 0.01f);
    // And back to output pixels.
    float px, py;
    eng::render::virtualToOutput(eng::render::letterbox(c.outW, c.outH), vx, vy, px, py);
    EXPECT_NEAR(px, c.wx * c.outW / c.winW, 0.01f);
    EXPECT_NEAR(py, c.wy * c.outH / c.winH, 0.01f);
  }
}

// The renderer and the engine's hit testing must agree on where things are.
TEST(ScreenFit, ViewMatchesEngineMapping) {
  eng::Engine e;
  eng::setEngine(&e);
  e.registerScene("cam", [] {
    auto* cam = eng::E().create("cam");
    cam->setCamera(5.15f);
    cam->setPosition({0.06f, -0.33f, -10});
  });
  e.loadSceneNow("cam");
  eng::Object* cam = e.camera();
  ASSERT_NE(cam, nullptr);
  eng::render::View v = eng::render::makeView(eng::render::letterbox(540, 960), cam->position().x,
                                              cam->position().y, cam->cameraSize());
  const eng::Vec3 points[] = {{0, 0, 0}, {-2.5f, -5.1f, 0}, {2.62f, 4.5f, 0}, {20, 3, 0}};
  for (eng::Vec3 p : points) {
    float ex, ey, px, py;
    e.worldToScreen(p, ex, ey);
    v.worldToPixel(p.x, p.y, px, py);
    EXPECT_NEAR(px, ex, 0.01f) << p.x << "," << p.y;
    EXPECT_NEAR(py, ey, 0.01f) << p.x << "," << p.y;
  }
  eng::setEngine(nullptr);
}

TEST(ScreenFit, RasterBucketsCoverAndStayClose) {
  int prev = 0;
  for (float px = 0.5f; px < 5000; px *= 1.013f) {
    int b = eng::render::rasterBucket(px);
    ASSERT_GE(b, px - 0.001f);  // float noise below a thousandth of a pixel is ignored
    ASSERT_LE(b, px * 1.0625f + 4) << px;  // drawn shrunk by at most ~6%
    ASSERT_GE(b, prev) << px;
    ASSERT_EQ(eng::render::rasterBucket(static_cast<float>(b)), b) << px;
    prev = b;
  }
  // A resting tile pulsing between scale 1.8 and 2.3 (about 58..74 px tall)
  // reuses a handful of rasters.
  std::set<int> used;
  for (float px = 58; px <= 74; px += 0.1f) used.insert(eng::render::rasterBucket(px));
  EXPECT_LE(used.size(), 5u);
}

// ------------------------------------------------------------ pointer ownership

TEST(PointerGate, OnePointerAtATime) {
  using Act = PointerGate::Act;
  enum Ev { MDown, MUp, MMove, F1Down, F1Move, F1Up, F2Down, F2Move, F2Up, Cancel };
  struct Case {
    const char* what;
    std::vector<Ev> evs;
    std::vector<Act> want;
  };
  const Case cases[] = {
      {"mouse click and hover", {MMove, MDown, MMove, MUp, MMove},
       {Act::Move, Act::Down, Act::Move, Act::Up, Act::Move}},
      {"first finger only", {F1Down, F2Down, F2Move, F1Move, F2Up, F1Up},
       {Act::Down, Act::None, Act::None, Act::Move, Act::None, Act::Up}},
      {"second finger takes over after the first lifts", {F1Down, F2Down, F1Up, F2Move, F2Down, F2Move, F2Up},
       {Act::Down, Act::None, Act::Up, Act::None, Act::Down, Act::Move, Act::Up}},
      {"mouse ignored while a finger drags", {F1Down, MMove, MDown, MUp, F1Up, MMove},
       {Act::Down, Act::None, Act::None, Act::None, Act::Up, Act::Move}},
      {"finger ignored while the mouse is held", {MDown, F1Down, F1Move, F1Up, MUp},
       {Act::Down, Act::None, Act::None, Act::None, Act::Up}},
      {"stray finger motion and release", {F1Move, F1Up}, {Act::None, Act::None}},
      {"cancel ends the press once", {F1Down, Cancel, Cancel, F1Up, F2Down},
       {Act::Down, Act::Up, Act::None, Act::None, Act::Down}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PointerGate g;
    std::vector<Act> got;
    for (Ev ev : c.evs) {
      switch (ev) {
        case MDown: got.push_back(g.mouseDown()); break;
        case MUp: got.push_back(g.mouseUp()); break;
        case MMove: got.push_back(g.mouseMove()); break;
        case F1Down: got.push_back(g.fingerDown(11)); break;
        case F1Move: got.push_back(g.fingerMove(11)); break;
        case F1Up: got.push_back(g.fingerUp(11)); break;
        case F2Down: got.push_back(g.fingerDown(22)); break;
        case F2Move: got.push_back(g.fingerMove(22)); break;
        case F2Up: got.push_back(g.fingerUp(22)); break;
        case Cancel: got.push_back(g.cancel()); break;
      }
    }
    EXPECT_EQ(got, c.want);
  }
}

// ------------------------------------------------------------ texture cache

// Textures are plain numbers here; the cache's release function records
// which ones it freed.
struct CacheFixture {
  std::vector<int> released;
  eng::render::TextureCache<std::string, int> cache;
  CacheFixture(size_t entries, size_t bytes)
      : cache(entries, bytes, [this](int& t) { released.push_back(t); }) {}
  size_t px(int w, int h) { return static_cast<size_t>(w) * static_cast<size_t>(h) * 4; }
};

TEST(TextureCache, CountsBytesInAndOut) {
  CacheFixture f(10, 1 << 20);
  auto* a = f.cache.put("a", 1, 10, 20, true, 1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->w, 10);
  EXPECT_EQ(a->h, 20);
  EXPECT_TRUE(a->opaque);
  EXPECT_EQ(a->bytes, f.px(10, 20));
  EXPECT_EQ(a->lastUse, 1u);
  f.cache.put("b", 2, 30, 5, false, 1);
  EXPECT_EQ(f.cache.size(), 2u);
  EXPECT_EQ(f.cache.bytes(), f.px(10, 20) + f.px(30, 5));
  auto* b = f.cache.find("b", 4);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->tex, 2);
  EXPECT_FALSE(b->opaque);
  EXPECT_EQ(b->lastUse, 4u) << "a find is a use";
  EXPECT_EQ(f.cache.find("zz", 4), nullptr);
  f.cache.put("c", 3, 2, 2, false, 4);
  EXPECT_TRUE(f.cache.erase("c"));
  EXPECT_FALSE(f.cache.erase("c"));
  EXPECT_EQ(f.released, (std::vector<int>{3}));
  EXPECT_EQ(f.cache.bytes(), f.px(10, 20) + f.px(30, 5));
  f.released.clear();
  f.cache.clear();
  EXPECT_EQ(f.cache.size(), 0u);
  EXPECT_EQ(f.cache.bytes(), 0u);
  std::sort(f.released.begin(), f.released.end());
  EXPECT_EQ(f.released, (std::vector<int>{1, 2}));
}

TEST(TextureCache, EvictsLeastRecentlyDrawnFirst) {
  // By count: room for three.
  CacheFixture f(3, 1 << 20);
  f.cache.put("a", 1, 4, 4, false, 1);
  f.cache.put("b", 2, 4, 4, false, 2);
  f.cache.put("c", 3, 4, 4, false, 3);
  f.cache.find("a", 4);  // a is now the most recent, b the oldest
  f.cache.put("d", 4, 4, 4, false, 5);
  EXPECT_EQ(f.released, (std::vector<int>{2}));
  EXPECT_EQ(f.cache.find("b", 6), nullptr);
  f.cache.put("e", 5, 4, 4, false, 7);
  EXPECT_EQ(f.released, (std::vector<int>{2, 3}));
  EXPECT_EQ(f.cache.size(), 3u);
  EXPECT_EQ(f.cache.bytes(), 3 * f.px(4, 4));
  EXPECT_EQ(f.cache.evictions(), 2u);

  // By bytes: a big texture pushes out as many old ones as it needs, oldest first.
  CacheFixture g(100, 4 * 100 * 4);  // four 10x10 textures
  for (int i = 0; i < 4; ++i) g.cache.put(std::string(1, static_cast<char>('a' + i)), i, 10, 10, false, 1 + i);
  g.cache.put("big", 9, 10, 25, false, 10);  // 2.5 small ones
  EXPECT_EQ(g.released, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(g.cache.bytes(), g.px(10, 10) + g.px(10, 25));
  EXPECT_LE(g.cache.bytes(), g.cache.maxBytes());
}

TEST(TextureCache, NeverEvictsWhatTheCurrentFrameDrew) {
  CacheFixture f(2, 1 << 20);
  f.cache.put("a", 1, 8, 8, false, 5);
  f.cache.put("b", 2, 8, 8, false, 5);
  // A busy frame needs a third: the cache runs over its count for now...
  f.cache.put("c", 3, 8, 8, false, 5);
  EXPECT_TRUE(f.released.empty());
  EXPECT_EQ(f.cache.size(), 3u);
  EXPECT_EQ(f.cache.bytes(), 3 * f.px(8, 8));
  // ...and comes back under it in the next frame, keeping what that frame drew.
  f.cache.find("b", 6);
  f.cache.put("d", 4, 8, 8, false, 6);
  EXPECT_EQ(f.cache.size(), 2u);
  EXPECT_NE(f.cache.find("b", 6), nullptr);
  EXPECT_NE(f.cache.find("d", 6), nullptr);
  std::sort(f.released.begin(), f.released.end());
  EXPECT_EQ(f.released, (std::vector<int>{1, 3}));
  EXPECT_EQ(f.cache.bytes(), 2 * f.px(8, 8));
}

TEST(TextureCache, ReplacingAKeyFreesTheOldTextureOnly) {
  CacheFixture f(2, 1 << 20);
  f.cache.put("a", 1, 8, 8, false, 1);
  f.cache.put("b", 2, 8, 8, false, 2);
  // The cache is full; a new texture under an existing key takes that
  // key's place and pushes out nothing else.
  auto* a = f.cache.put("a", 7, 16, 4, true, 3);
  EXPECT_EQ(f.released, (std::vector<int>{1}));
  EXPECT_EQ(a->tex, 7);
  EXPECT_TRUE(a->opaque);
  EXPECT_EQ(f.cache.size(), 2u);
  EXPECT_EQ(f.cache.bytes(), f.px(16, 4) + f.px(8, 8));
  EXPECT_NE(f.cache.find("b", 3), nullptr);
}

// A long session of random draws, checked against a plain model of what the
// cache holds: byte counts must never drift (a wrong initialiser once put
// the size in the opaque flag and left the last use at 0, so every eviction
// subtracted garbage and the cache emptied itself on each insert).
TEST(TextureCache, LongSessionKeepsItsAccounts) {
  const size_t maxEntries = 24, maxBytes = 40000;
  CacheFixture f(maxEntries, maxBytes);
  struct Held {
    int tex;
    size_t bytes;
  };
  std::map<std::string, Held> model;
  eng::Random rnd(7);
  int nextTex = 1;
  uint64_t puts = 0;
  for (uint64_t frame = 1; frame <= 3000; ++frame) {
    std::set<std::string> drawn;
    for (int d = 0; d < 6; ++d) {
      // Five draws in six come from twelve pictures on screen all the time,
      // the others from a long tail seen once in a while.
      std::string k = eng::numbered("k", d < 5 ? rnd.range(0, 12) : rnd.range(12, 100));
      if (!drawn.insert(k).second) continue;
      if (f.cache.find(k, frame)) {
        ASSERT_TRUE(model.count(k)) << k;
        continue;
      }
      ASSERT_FALSE(model.count(k)) << k << " lost from the cache but not freed";
      int w = rnd.range(1, 41), h = rnd.range(1, 41);
      auto* e = f.cache.put(k, nextTex, w, h, false, frame);
      model[k] = Held{nextTex++, f.px(w, h)};
      ++puts;
      ASSERT_EQ(e->lastUse, frame);
      // Whatever went out was freed exactly once and is no longer held.
      for (int t : f.released)
        for (auto it = model.begin(); it != model.end(); ++it)
          if (it->second.tex == t) {
            model.erase(it);
            break;
          }
      f.released.clear();
      size_t sum = 0;
      for (auto& kv : model) sum += kv.second.bytes;
      ASSERT_EQ(f.cache.bytes(), sum) << "frame " << frame;
      ASSERT_EQ(f.cache.size(), model.size()) << "frame " << frame;
      // Over budget only with this frame's own textures.
      if (f.cache.size() > maxEntries || f.cache.bytes() > maxBytes) {
        ASSERT_LE(f.cache.size(), drawn.size()) << "frame " << frame;
      }
    }
  }
  // The cache stayed useful: the pictures always on screen stay cached, so
  // about one raster a frame is made (the tail), not one a draw.
  EXPECT_LT(puts, 3000u * 3u / 2u);
  EXPECT_GT(f.cache.size(), maxEntries / 2);
}

// ------------------------------------------------------------ draw list and placement

class DrawScene : public ::testing::Test {
 protected:
  void SetUp() override { eng::setEngine(&e); }
  void TearDown() override { eng::setEngine(nullptr); }
  eng::Object* label(const char* name, eng::Vec3 at, int order) {
    auto* o = e.create(name);
    o->setText(name);
    o->setPosition(at);
    o->setOrder(order);
    return o;
  }
  eng::Engine e;
};

TEST_F(DrawScene, BackToFrontByDepthOrderAndCreation) {
  e.registerScene("t", [this] {
    e.create("cam")->setCamera(5);
    label("near", {0, 0, -2}, 0);
    label("far-high", {0, 0, 3}, 9);
    label("far-low", {0, 0, 3}, 1);
    label("mid-b", {0, 0, 0}, 2);
    label("mid-a-later", {0, 0, 0}, 2);
    label("off", {0, 0, 0}, 0)->setActive(false);
    auto* parent = e.create("hidden parent");
    parent->setActive(false);
    label("child", {0, 0, 0}, 0)->setParent(parent);
    e.create("nothing to draw")->setPosition({0, 0, 1});
    e.create("empty label")->setText("");
  });
  e.loadSceneNow("t");
  std::vector<eng::render::DrawItem> items;
  eng::render::collectDrawList(e, items);
  std::vector<std::string> got;
  for (auto& it : items) got.push_back(it.obj->name());
  EXPECT_EQ(got, (std::vector<std::string>{"far-low", "far-high", "mid-b", "mid-a-later", "near"}));
  for (auto& it : items) {
    EXPECT_TRUE(it.label);
    EXPECT_FALSE(it.sprite);
  }
}

// The list kept from frame to frame against one collected afresh, through
// the changes that reorder it (depth, draw order, objects made, destroyed,
// hidden and shown) and those that do not (moving sideways, new text).
TEST_F(DrawScene, KeptOrderFollowsEveryChangeOfOrder) {
  std::vector<eng::Object*> o;
  e.registerScene("t", [&] {
    e.create("cam")->setCamera(5);
    const char* names[] = {"l0", "l1", "l2", "l3", "l4", "l5", "l6", "l7"};
    for (int i = 0; i < 8; ++i) o.push_back(label(names[i], {0, 0, static_cast<float>(i % 3)}, i % 2));
  });
  e.loadSceneNow("t");
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"nothing", [] {}},
      {"moved sideways", [&] { o[3]->setPosition({1.5f, -2, o[3]->position().z}); }},
      {"deeper", [&] { o[0]->setPosition({0, 0, 5}); }},
      {"nearer, ties with another", [&] { o[5]->setPosition({0, 0, 1}); }},
      {"draw order", [&] { o[1]->setOrder(-4); }},
      {"made", [&] { o.push_back(label("new", {0, 0, 1}, 0)); }},
      {"text changed", [&] { o[2]->setText("other"); }},
      {"hidden", [&] { o[4]->setActive(false); }},
      {"shown again", [&] { o[4]->setActive(true); }},
      {"destroyed", [&] { e.destroy(o[6]); }},
      {"label emptied", [&] { o[7]->setText(""); }},
      {"two swapped", [&] {
         const float a = o[0]->position().z;
         o[0]->setPosition({0, 0, o[1]->position().z});
         o[1]->setPosition({0, 0, a});
       }},
  };
  eng::render::DrawOrderMemo memo;
  std::vector<eng::render::DrawItem> kept, fresh;
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    st.change();
    e.tick();
    for (int twice = 0; twice < 2; ++twice) {  // the frame that sorts, and the one that keeps its order
      eng::render::collectDrawList(e, kept, memo);
      eng::render::collectDrawList(e, fresh);
      ASSERT_EQ(kept.size(), fresh.size());
      for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].obj, fresh[i].obj) << "at " << i;
        EXPECT_EQ(kept[i].pos, fresh[i].pos) << "at " << i;
        EXPECT_EQ(kept[i].label, fresh[i].label) << "at " << i;
        EXPECT_EQ(e.objects()[kept[i].index].get(), kept[i].obj) << "at " << i;
      }
    }
  }
}

TEST_F(DrawScene, SpritePlacementTintFlipAndCulling) {
  const eng::Sprite* pic = eng::defineSprite("render_test_pic", "render_test.svg", 2, 1);
  eng::Object* o = test::onePictureScene(e, pic);
  Box box;
  eng::render::View v = eng::render::frameView(e, 540, 1000, box);  // frame at y 20
  // The view reaches past the frame: the whole output is drawn.
  EXPECT_EQ(box.y, 0);
  EXPECT_EQ(box.h, 1000);
  EXPECT_FLOAT_EQ(v.boxY, 20.0f);
  const float ppu = 96.0f;  // 960 px for 10 units
  ASSERT_FLOAT_EQ(v.pxPerUnit(), ppu);

  o->setPosition({1, 2, 0});
  o->setLocalScale({-1.5f, 1, 1});
  o->setColor({1, 0.5f, 0, 0.25f});
  eng::render::SpriteDraw d{};
  ASSERT_TRUE(eng::render::placeSprite(*o, o->position(), v, d));
  EXPECT_NEAR(d.x + d.w / 2, 270 + 1 * ppu, 0.01f);
  EXPECT_NEAR(d.y + d.h / 2, 500 - 2 * ppu, 0.01f);
  EXPECT_NEAR(d.w, 3 * ppu, 0.01f);
  EXPECT_NEAR(d.h, ppu, 0.01f);
  EXPECT_TRUE(d.flipX);
  EXPECT_FALSE(d.flipY);
  EXPECT_TRUE(d.turned());
  EXPECT_EQ(d.r, 255);
  EXPECT_EQ(d.g, 128);
  EXPECT_EQ(d.b, 0);
  EXPECT_EQ(d.a, 64);
  EXPECT_FALSE(eng::render::drawOpaque(true, d.a));
  EXPECT_TRUE(eng::render::drawOpaque(true, 255));

  // A card half turned about its vertical axis is squeezed, but its raster
  // is made for the unturned width.
  o->setLocalScale({1, 1, 1});
  o->setTurnY(60);
  ASSERT_TRUE(eng::render::placeSprite(*o, o->position(), v, d));
  EXPECT_NEAR(d.w, ppu, 0.05f);
  EXPECT_NEAR(d.rasterW, 2 * ppu, 0.01f);
  EXPECT_FALSE(d.turned());
  o->setTurnY(0);
  o->setRotation(90);
  ASSERT_TRUE(eng::render::placeSprite(*o, o->position(), v, d));
  EXPECT_TRUE(d.turned());
  o->setRotation(360);
  ASSERT_TRUE(eng::render::placeSprite(*o, o->position(), v, d));
  EXPECT_FALSE(d.turned());

  // Not drawn: transparent, too small, or off the picture (but drawn while
  // any corner can still reach it).
  o->setColor({1, 1, 1, 0});
  EXPECT_FALSE(eng::render::placeSprite(*o, o->position(), v, d));
  o->setColor({1, 1, 1, 1});
  o->setLocalScale({0.001f, 1, 1});
  EXPECT_FALSE(eng::render::placeSprite(*o, o->position(), v, d));
  o->setLocalScale({1, 1, 1});
  o->setPosition({0, 12, 0});
  EXPECT_FALSE(eng::render::placeSprite(*o, o->position(), v, d));
  o->setPosition({0, 5.7f, 0});  // centre 67 px above the picture, corners reach 107 px
  EXPECT_TRUE(eng::render::placeSprite(*o, o->position(), v, d));

  // Raster height: covers the drawn size in the picture's own proportions.
  EXPECT_EQ(eng::render::spriteRasterHeight(*pic, 200, 100, 0), eng::render::rasterBucket(100));
  EXPECT_EQ(eng::render::spriteRasterHeight(*pic, 200, 100, 1.0f), eng::render::rasterBucket(200));
  EXPECT_EQ(eng::render::spriteRasterHeight(*pic, 1e6f, 1e6f, 1.0f), eng::render::kMaxRaster);
}

TEST_F(DrawScene, TextRasterAndAnchor) {
  eng::Object* o = nullptr;
  e.registerScene("t", [&] {
    e.create("cam")->setCamera(5);
    o = label("score", {0, 0, 0}, 0);
  });
  e.loadSceneNow("t");
  Box box;
  eng::render::View v = eng::render::frameView(e, 540, 960, box);  // 96 px a unit
  eng::TextStyle st;
  st.size = 0.5f;
  st.outline = true;
  st.boxWidth = 2;
  st.color = {1, 1, 1, 0.5f};
  struct Case {
    eng::Align align;
    float wantX;  // left edge for a 100 px wide raster at x 270
  };
  for (Case c : {Case{eng::Align::Center, 220}, Case{eng::Align::Left, 270}, Case{eng::Align::Right, 170}}) {
    st.align = c.align;
    o->setTextStyle(st);
    o->setColor({1, 1, 1, 0.5f});
    eng::render::TextRaster tr{};
    ASSERT_TRUE(eng::render::textRaster(*o, v, tr));
    EXPECT_EQ(tr.px, 48);
    EXPECT_EQ(tr.outline, 4);  // 8% of the glyph size
    EXPECT_EQ(tr.wrapPx, 192);
    EXPECT_EQ(tr.a, 64);       // the label's alpha times the object's
    eng::render::TextDraw d{};
    ASSERT_TRUE(eng::render::placeText(*o, o->position(), v, tr, 100, 60, d));
    EXPECT_FLOAT_EQ(d.x, c.wantX);
    EXPECT_FLOAT_EQ(d.y, 450);
    EXPECT_FLOAT_EQ(d.x + d.pivotX, 270);  // turns about the object's position
  }
  // Too small to read: not drawn.
  st.size = 0.01f;
  o->setTextStyle(st);
  eng::render::TextRaster tr{};
  EXPECT_FALSE(eng::render::textRaster(*o, v, tr));
}

}  // namespace

// ------------------------------------------------------------ damage

namespace damage_test {

using eng::render::Drawn;

const Box kPicture{0, 0, 540, 960};

Drawn item(uint64_t key, uint64_t look, Box at) { return Drawn{key, look, at}; }

bool same(const Box& a, const Box& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Area covered by the rectangles (they may overlap; counted per pixel).
bool covers(const std::vector<Box>& rects, const Box& b) {
  for (int y = b.y; y < b.y + b.h; ++y)
    for (int x = b.x; x < b.x + b.w; ++x) {
      bool in = false;
      for (const Box& r : rects) in = in || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
      if (!in) return false;
    }
  return true;
}

}  // namespace damage_test

TEST(Damage, RepaintsOnlyWhatChanged) {
  using namespace damage_test;
  const Box a{10, 10, 20, 20}, b{200, 300, 40, 40}, c{400, 800, 30, 30}, moved{100, 500, 20, 20};
  const std::vector<Drawn> base = {item(1, 7, a), item(2, 7, b), item(3, 7, c)};
  struct Case {
    const char* what;
    std::vector<Drawn> next;
    std::vector<Box> mustCover;  // repainted
    std::vector<Box> mustSpare;  // left alone
    bool none = false;           // nothing at all repainted
  };
  const Case cases[] = {
      {"nothing changed", base, {}, {a, b, c}, true},
      {"one changed look", {item(1, 7, a), item(2, 8, b), item(3, 7, c)}, {b}, {a, c}},
      {"one moved", {item(1, 7, a), item(2, 7, moved), item(3, 7, c)}, {b, moved}, {a, c}},
      {"one removed", {item(1, 7, a), item(3, 7, c)}, {b}, {a, c}},
      {"one added between", {item(1, 7, a), item(9, 7, moved), item(2, 7, b), item(3, 7, c)}, {moved}, {a, b, c}},
      // Apart, the two show the same either way; one of them is repainted.
      {"two swapped places", {item(1, 7, a), item(3, 7, c), item(2, 7, b)}, {}, {a}},
      // The rest keep their order: only the one that moved is repainted.
      {"the first drawn last", {item(2, 7, b), item(3, 7, c), item(1, 7, a)}, {a}, {b, c}},
      {"the last drawn first", {item(3, 7, c), item(1, 7, a), item(2, 7, b)}, {c}, {a, b}},
      {"all gone", {}, {a, b, c}, {}},
      {"all new", {item(4, 7, a), item(5, 7, b)}, {a, b, c}, {}},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    eng::render::DamageTracker t;
    std::vector<Box> out;
    std::vector<Drawn> first = base;
    t.damage(first, kPicture, out);
    ASSERT_EQ(out.size(), 1u) << "the first frame is drawn whole";
    EXPECT_TRUE(same(out[0], kPicture));
    std::vector<Drawn> next = cs.next;
    t.damage(next, kPicture, out);
    if (cs.none) {
      EXPECT_TRUE(out.empty());
    }
    for (const Box& m : cs.mustCover) EXPECT_TRUE(covers(out, m));
    for (const Box& s : cs.mustSpare)
      for (const Box& r : out) EXPECT_FALSE(eng::render::intersects(r, s));
    // And the list just given is now the one compared against.
    std::vector<Drawn> again = cs.next;
    t.damage(again, kPicture, out);
    EXPECT_TRUE(out.empty());
  }
}

TEST(Damage, WholePictureWhenAskedOrResizedAndClippedToIt) {
  using namespace damage_test;
  eng::render::DamageTracker t;
  std::vector<Box> out;
  auto frame = [&](std::vector<Drawn> list, Box picture) {
    t.damage(list, picture, out);
    return out;
  };
  frame({item(1, 1, {10, 10, 5, 5})}, kPicture);
  EXPECT_TRUE(frame({item(1, 1, {10, 10, 5, 5})}, kPicture).empty());
  t.invalidate();
  auto whole = frame({item(1, 1, {10, 10, 5, 5})}, kPicture);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_TRUE(same(whole[0], kPicture));
  const Box bigger{0, 0, 1080, 1920};
  auto resized = frame({item(1, 1, {10, 10, 5, 5})}, bigger);
  ASSERT_EQ(resized.size(), 1u);
  EXPECT_TRUE(same(resized[0], bigger));
  // Damage off the picture is cut to it.
  frame({item(1, 1, {-50, -50, 60, 60})}, kPicture);
  auto cut = frame({item(1, 2, {-50, -50, 60, 60})}, kPicture);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_TRUE(same(cut[0], Box{0, 0, 10, 10}));
}

TEST(Damage, ManySmallChangesBecomeFewRectangles) {
  using namespace damage_test;
  eng::render::DamageTracker t;
  std::vector<Box> out;
  std::vector<Drawn> a, b;
  // A board's worth of tiles all pulsing: many changes, few rectangles.
  for (int i = 0; i < 49; ++i) {
    Box at{20 + (i % 7) * 70, 300 + (i / 7) * 70, 60, 60};
    a.push_back(item(static_cast<uint64_t>(i), 1, at));
    b.push_back(item(static_cast<uint64_t>(i), 2, at));
  }
  std::vector<Drawn> first = a;
  t.damage(first, kPicture, out);
  t.damage(b, kPicture, out);
  EXPECT_LE(out.size(), 12u);
  for (int i = 0; i < 49; ++i) EXPECT_TRUE(covers(out, a[static_cast<size_t>(i)].bounds)) << i;
}

// Changes near each other but not side by side (tiles falling in two
// columns at different heights) are repainted each on its own: their
// bounding box would repaint the still tiles in its corners. Changes side
// by side are repainted as one.
TEST(Damage, ChangesAreUnitedOnlyWhereLittleStillIsRepainted) {
  using namespace damage_test;
  struct Case {
    const char* what;
    std::vector<Box> changed;
    std::vector<Box> still;  // must be left alone
    size_t rects;            // at most this many rectangles
  };
  const Case cases[] = {
      {"a staircase of three", {{0, 0, 60, 60}, {65, 65, 60, 60}, {130, 130, 60, 60}}, {{130, 0, 60, 60}, {0, 130, 60, 60}}, 3},
      {"two columns, one falling further", {{20, 100, 60, 300}, {90, 380, 60, 300}}, {{90, 100, 60, 60}, {20, 620, 60, 60}}, 2},
      {"a row of neighbours", {{0, 500, 60, 60}, {62, 500, 60, 60}, {124, 500, 60, 60}}, {{0, 400, 180, 60}}, 1},
      {"one inside another", {{100, 100, 200, 200}, {150, 150, 20, 20}}, {{0, 0, 90, 90}}, 1},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    eng::render::DamageTracker t;
    std::vector<Box> out;
    std::vector<Drawn> first, next;
    uint64_t key = 1;
    for (const Box& b : cs.still) {
      first.push_back(item(key, 1, b));
      next.push_back(item(key++, 1, b));
    }
    for (const Box& b : cs.changed) {
      first.push_back(item(key, 1, b));
      next.push_back(item(key++, 2, b));
    }
    t.damage(first, kPicture, out);
    t.damage(next, kPicture, out);
    for (const Box& c : cs.changed) EXPECT_TRUE(covers(out, c));
    for (const Box& st : cs.still)
      for (const Box& r : out) EXPECT_FALSE(eng::render::intersects(r, st)) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    EXPECT_LE(out.size(), cs.rects);
  }
}

// What is sent to the screen covers every repainted rectangle, in few
// requests: near ones as one, far ones apart, never more than twelve.
TEST(Damage, RectanglesSentCoverAllRepaintedInFewRequests) {
  using namespace damage_test;
  std::vector<Box> many;
  for (int i = 0; i < 30; ++i) many.push_back(Box{(i % 5) * 100, (i / 5) * 150, 40, 40});
  struct Case {
    const char* what;
    std::vector<Box> drawn;
    size_t sent;  // rectangles sent
  };
  const Case cases[] = {
      {"none", {}, 0},
      {"one", {{10, 10, 50, 50}}, 1},
      {"a staircase of neighbours", {{0, 0, 60, 60}, {65, 65, 60, 60}, {130, 130, 60, 60}}, 1},
      {"two far apart", {{0, 0, 60, 60}, {300, 600, 60, 60}}, 2},
      {"overlapping", {{0, 0, 100, 100}, {50, 50, 100, 100}}, 1},
      {"thirty scattered", many, 1},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    std::vector<Box> sent;
    eng::render::fewerToSend(cs.drawn, sent);
    EXPECT_EQ(sent.size(), cs.sent);
    for (const Box& d : cs.drawn) EXPECT_TRUE(covers(sent, d));
    for (size_t i = 0; i < sent.size(); ++i)
      for (size_t j = i + 1; j < sent.size(); ++j) EXPECT_FALSE(eng::render::intersects(sent[i], sent[j]));
  }
}

// A tiny compositor: every entry paints its box with a colour of its own,
// in order. Frame after frame of random changes (looks, moves, entries
// added, removed and moved in the drawing order, overlapping), repainting
// only the damage must give what a whole redraw gives.
TEST(Damage, RepaintingTheDamageGivesTheWholeRedraw) {
  using namespace damage_test;
  constexpr int kW = 96, kH = 96;
  const Box picture{0, 0, kW, kH};
  auto paint = [&](std::vector<uint64_t>& px, const std::vector<Drawn>& list, const Box& clip) {
    for (int y = clip.y; y < clip.y + clip.h; ++y)
      for (int x = clip.x; x < clip.x + clip.w; ++x) px[static_cast<size_t>(y * kW + x)] = 0;
    for (const Drawn& d : list) {
      Box r = eng::render::intersection(d.bounds, clip);
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) px[static_cast<size_t>(y * kW + x)] = d.key * 1000003u + d.look;
    }
  };
  eng::Random rnd(7);
  auto pick = [&](int n) { return rnd.range(0, n); };
  auto someBox = [&]() { return Box{pick(kW + 20) - 10, pick(kH + 20) - 10, 1 + pick(30), 1 + pick(30)}; };
  uint64_t nextKey = 1;
  std::vector<Drawn> list;
  for (int i = 0; i < 12; ++i) list.push_back(item(nextKey++, 1, someBox()));
  eng::render::DamageTracker t;
  std::vector<uint64_t> kept(kW * kH), whole(kW * kH);
  std::vector<Box> out;
  long repainted = 0;
  for (int f = 0; f < 600; ++f) {
    if (f > 0) {
      for (int changes = pick(4); changes >= 0; --changes) {
        const size_t n = list.size();
        const int what = n ? pick(6) : 3;
        const size_t at = n ? static_cast<size_t>(pick(static_cast<int>(n))) : 0;
        if (what == 0) list[at].look++;
        else if (what == 1) list[at].bounds = someBox();
        else if (what == 2 && n > 2) list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
        else if (what == 3) list.insert(list.begin() + static_cast<std::ptrdiff_t>(n ? at : 0), item(nextKey++, 1, someBox()));
        else if (n > 1) {  // moved in the drawing order
          Drawn d = list[at];
          list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
          list.insert(list.begin() + pick(static_cast<int>(n)), d);
        }
      }
    }
    std::vector<Drawn> given = list;
    t.damage(given, picture, out);
    EXPECT_LE(out.size(), 12u);
    for (const Box& r : out) {
      paint(kept, list, r);
      repainted += static_cast<long>(r.w) * r.h;
    }
    paint(whole, list, picture);
    ASSERT_EQ(kept, whole) << "frame " << f;
  }
  // And it is not everything every time.
  EXPECT_LT(repainted, 600L * kW * kH / 2);
}
