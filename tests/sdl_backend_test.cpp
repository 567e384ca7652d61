// Window backend: sound synthesis, and a few real frames through SDL's dummy
// video driver and software renderer (the shared placement code is tested in
// render_test.cpp).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/music.h"
#include "audio/synth.h"
#include "platform/engine.h"
#include "platform/render/draw_list.h"
#include "platform/sdl/quarter_turn.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/store.h"
#include "scenes/game.h"
#include "tests/x11_readback.h"

namespace {

// ------------------------------------------------------------ sounds

TEST(Synth, ClipsAreShortSoftAndRepeatable) {
  const char* names[] = {"up", "down", "udar", "coin", "click", "pulse", "win", "lose", "portal", "spin", "??"};
  const int rate = 44100;
  const int limit = static_cast<int>(audio::kPeak * 32767.0f) + 1;
  std::set<std::vector<int16_t>> distinct;
  for (const char* n : names) {
    SCOPED_TRACE(n);
    std::vector<int16_t> a = audio::synthClip(n, rate);
    ASSERT_FALSE(a.empty());
    EXPECT_LE(a.size(), static_cast<size_t>(audio::maxClipSeconds(n) * rate));
    int peak = 0;
    for (int16_t s : a) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LE(peak, limit);
    EXPECT_GE(peak, 32767 / 20) << "too quiet to hear";
    // Starts and stops at rest: no click at either end.
    EXPECT_LE(std::abs(a.front()), 64);
    EXPECT_LE(std::abs(a.back()), 64);
    EXPECT_EQ(audio::synthClip(n, rate), a) << "not deterministic";
    distinct.insert(a);
  }
  EXPECT_EQ(distinct.size(), std::size(names)) << "two clips sound the same";
  // Another device rate keeps the length in seconds; another pitch changes the sound.
  EXPECT_NEAR(audio::synthClip("coin", 22050).size() * 2.0, audio::synthClip("coin", 44100).size(), 2.0);
  EXPECT_NE(audio::synthClip("up", rate, audio::ChainPitch::factor(3)), audio::synthClip("up", rate));
}

TEST(Synth, ChainSoundClimbsAndResets) {
  struct Step {
    const char* clip;
    double at;
    int want;
  };
  const Step steps[] = {
      {"up", 0, 0},        {"up", 200, 1},      {"up", 400, 2},   {"down", 600, 2},   {"up", 800, 2},
      {"click", 900, 0},   {"up", 1000, 3},     {"udar", 1100, 0}, {"up", 1200, 0},    {"up", 1300, 1},
      {"up", 5000, 0},     // after a pause the chain starts low again
      {"up", 5100, 1},     {"up", 5200, 2},     {"up", 5300, 3},  {"up", 5400, 4},    {"up", 5500, 5},
      {"up", 5600, 6},     {"up", 5700, 7},     {"up", 5800, 7},  // capped
      {"down", 9000, 0},   // stale: no step to fall from
  };
  audio::ChainPitch p;
  for (const Step& s : steps) EXPECT_EQ(p.onClip(s.clip, s.at), s.want) << s.clip << " at " << s.at;
  EXPECT_FLOAT_EQ(audio::ChainPitch::factor(0), 1.0f);
  for (int i = 1; i < audio::ChainPitch::kSteps; ++i)
    EXPECT_GT(audio::ChainPitch::factor(i), audio::ChainPitch::factor(i - 1));
}

// ------------------------------------------------------------ music

TEST(Tunes, QuietUnderTheEffectsSeamlessAndRepeatable) {
  const int rate = 44100;
  std::vector<std::vector<int16_t>> rounds;
  for (const char* name : {"map", "board"}) {
    SCOPED_TRACE(name);
    audio::Tune t(name, rate);
    const size_t n = t.loopSamples();
    ASSERT_GT(n, static_cast<size_t>(rate * 15)) << "long enough not to tire on repeat";
    ASSERT_LT(n, static_cast<size_t>(rate * 40));
    std::vector<int16_t> a(2 * n), b(2 * n);
    t.render(a.data(), a.size(), 1, 1);
    audio::Tune again(name, rate);
    again.render(b.data(), b.size(), 1, 1);
    EXPECT_EQ(a, b) << "not deterministic";
    int peak = 0;
    double sum = 0;
    for (size_t i = n; i < 2 * n; ++i) {
      peak = std::max(peak, std::abs(static_cast<int>(a[i])));
      sum += static_cast<double>(a[i]) * a[i];
    }
    EXPECT_LE(peak, static_cast<int>(audio::kMusicPeak * 32767 * 1.05f));
    EXPECT_GE(std::sqrt(sum / static_cast<double>(n)), 32767 * 0.01) << "too quiet to hear";
    // No click where the round starts again: the step there is like any other.
    int largest = 0;
    for (size_t i = n / 2; i + 1 < 2 * n; ++i) largest = std::max(largest, std::abs(a[i + 1] - a[i]));
    EXPECT_LE(std::abs(a[n] - a[n - 1]), largest);
    EXPECT_LE(largest, 32767 / 20) << "a step that clicks";
    // The second round is the first with the first's ringing tails: after
    // the first notes ring out, both rounds match.
    int apart = 0;
    for (size_t i = rate * 4; i < static_cast<size_t>(rate * 8); ++i) apart = std::max(apart, std::abs(a[n + i] - a[i]));
    EXPECT_LE(apart, 2);
    // A gain ramp scales it.
    audio::Tune soft(name, rate);
    std::vector<int16_t> c(rate);
    soft.render(c.data(), c.size(), 0.5f, 0.5f);
    EXPECT_NEAR(c[rate / 2], a[rate / 2] / 2, 1);
    rounds.push_back(std::vector<int16_t>(a.begin(), a.begin() + rate * 4));
  }
  EXPECT_NE(rounds[0], rounds[1]) << "the map and the boards sound alike";
  std::vector<int16_t> none(1000, 7);
  audio::Tune unknown("??", rate);
  unknown.render(none.data(), none.size(), 1, 1);
  EXPECT_EQ(none, std::vector<int16_t>(1000, 0));
}

// ------------------------------------------------------------ real frames

struct Rgb {
  int r, g, b;
};

class SdlWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // No display needed, and the same pixels everywhere.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::setEngine(&e);
  }
  void TearDown() override {
    if (b) b->shutdown();
    b.reset();
    if (store) eng::setStore(nullptr);
    store.reset();
    eng::setEngine(nullptr);
  }
  // The whole game, its save in memory, registered with a clean start.
  void startGame() {
    store = std::make_unique<eng::Store>();
    store->openMemory();
    eng::setStore(store.get());
    game::resetAllStatics();
    game::registerGame(e, {});
  }
  bool open(int w, int h) {
    b = std::make_unique<eng::SdlBackend>(w, h);
    std::string err;
    bool ok = b->init(e, err);
    EXPECT_TRUE(ok) << err;
    return ok;
  }
  // A file of this test's own: ctest runs the window tests side by side.
  static std::string shotFile(const char* what) {
    return testing::TempDir() + "pawchain_sdl_" + testing::UnitTest::GetInstance()->current_test_info()->name() +
           "_" + what + ".png";
  }
  // The whole frame as a screenshot draws it (from scratch), RGBA bytes row
  // after row; w and h its size.
  std::vector<uint8_t> wholeFrame(int& w, int& h) {
    const std::string file = shotFile("whole");
    std::string err;
    EXPECT_TRUE(b->screenshot(e, file, err)) << err;
    std::vector<uint8_t> out;
    w = h = 0;
    if (SDL_Surface* raw = IMG_Load(file.c_str())) {
      SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
      w = s->w;
      h = s->h;
      for (int y = 0; y < s->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        out.insert(out.end(), row, row + s->w * 4);
      }
      SDL_FreeSurface(s);
    }
    std::remove(file.c_str());
    return out;
  }
  // Saves a screenshot and reads pixels back from the file.
  std::vector<Rgb> pixels(const std::vector<std::pair<int, int>>& at, int& w, int& h) {
    const std::string file = shotFile("shot");
    std::string err;
    EXPECT_TRUE(b->screenshot(e, file, err)) << err;
    std::vector<Rgb> out;
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) {
      ADD_FAILURE() << IMG_GetError();
      return out;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    w = s->w;
    h = s->h;
    for (auto [x, y] : at) {
      const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      out.push_back({p[0], p[1], p[2]});
    }
    SDL_FreeSurface(s);
    std::remove(file.c_str());
    return out;
  }

  eng::Engine e;
  std::unique_ptr<eng::SdlBackend> b;
  std::unique_ptr<eng::Store> store;
};

// A big filled-square glyph stands in for a picture: labels need no art.
eng::Object* square(const char* name, eng::Vec3 at, eng::Color c, int order) {
  auto* o = eng::E().create(name);
  eng::TextStyle st;
  st.size = 2.0f;
  st.color = c;
  st.outline = false;
  o->setTextStyle(st);
  o->setText("\xE2\x96\xA0");  // U+25A0
  o->setPosition(at);
  o->setOrder(order);
  return o;
}

bool fontPresent() {
  for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
    if (std::FILE* f = std::fopen(p, "rb")) {
      std::fclose(f);
      return true;
    }
  return false;
}

TEST_F(SdlWindow, DrawOrderColourAndNoBars) {
  if (!fontPresent()) GTEST_SKIP() << "needs DejaVu Sans";
  e.registerScene("t", [] {
    auto* cam = eng::E().create("cam");
    cam->setCamera(5);
    cam->setPosition({0, 0, -10});
    // Left: same z, higher order wins. Middle: nearer (smaller z) wins over
    // a higher order. Right: the later-created of two equals wins; an
    // inactive one and a missing picture draw nothing.
    square("a", {-1.7f, 0, 0}, {0, 0, 1, 1}, 1);
    square("b", {-1.7f, 0, 0}, {1, 0, 0, 1}, 0);
    square("c", {0, 0, -1}, {0, 1, 0, 1}, 0);
    square("d", {0, 0, 0}, {1, 0, 0, 1}, 5);
    square("e", {1.7f, 0, 0}, {1, 0, 0, 1}, 0);
    square("f", {1.7f, 0, 0}, {1, 1, 0, 1}, 0);
    square("g", {1.7f, 0, 0}, {1, 1, 1, 1}, 0)->setActive(false);
    auto* pic = eng::E().create("pic");
    pic->setSprite(eng::defineSprite("nothing_here", "no_such_picture.svg", 3, 3));
    pic->setPosition({0, 3, -5});
  });
  ASSERT_TRUE(open(1000, 1000));
  e.loadSceneNow("t");
  // Picture box: x 218..781, 563 px for 5*9/16*2 = 5.625 world units.
  auto px = [](float wx) { return static_cast<int>(218 + (wx / 2.8125f + 1) * 0.5f * 563); };
  int w = 0, h = 0;
  std::vector<Rgb> got =
      pixels({{px(-1.7f), 500}, {px(0), 500}, {px(1.7f), 500}, {10, 500}, {990, 10}, {500, 200}}, w, h);
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(w, 1000);
  EXPECT_EQ(h, 1000);
  auto expect = [](Rgb c, int r, int g, int b, const char* what) {
    EXPECT_TRUE(c.r == r && c.g == g && c.b == b) << what << ": " << c.r << "," << c.g << "," << c.b;
  };
  expect(got[0], 0, 0, 255, "higher order on top");
  expect(got[1], 0, 255, 0, "nearer on top");
  expect(got[2], 255, 255, 0, "later created on top");
  // No bars: beside the 9:16 frame the view goes on, with the same backdrop.
  expect(got[3], got[5].r, got[5].g, got[5].b, "left of the frame");
  expect(got[4], got[5].r, got[5].g, got[5].b, "top right, outside the frame");
}

// Frames drawn in part (only where something changed) must equal whole
// redraws: things moving (also by less than a pixel, which draws nothing),
// turning, fading, appearing and going away.
TEST_F(SdlWindow, PartlyDrawnFramesMatchWholeOnes) {
  if (!fontPresent()) GTEST_SKIP() << "needs DejaVu Sans";
  setenv("PAWCHAIN_CHECK_DAMAGE", "1", 1);
  std::vector<eng::Object*> o;
  e.registerScene("t", [&] {
    auto* cam = eng::E().create("cam");
    cam->setCamera(5);
    cam->setPosition({0, 0, -10});
    o.push_back(square("still", {-1.5f, 2, 0}, {1, 1, 1, 1}, 0));
    o.push_back(square("mover", {-2, 0, 0}, {1, 0, 0, 1}, 1));
    o.push_back(square("turner", {1, -1, 0}, {0, 1, 0, 1}, 2));
    o.push_back(square("fader", {0, -3, 0}, {0, 0, 1, 1}, 3));
    o.push_back(square("blinker", {1.5f, 3, 0}, {1, 1, 0, 1}, 4));
    o.push_back(square("over", {-0.5f, 0, -1}, {1, 0, 1, 1}, 0));
    // A picture (labels sit on whole pixels) creeping a third of a pixel a
    // frame: most of its frames draw nothing.
    auto* creeper = eng::E().create("creeper");
    creeper->setSprite(eng::defineSprite("creeper_paw", "paw.svg", 1, 1));
    creeper->setPosition({2, -1.5f, 0});
    creeper->setOrder(5);
    o.push_back(creeper);
  });
  ASSERT_TRUE(open(540, 960));
  e.loadSceneNow("t");
  b->present(e, true);
  for (int f = 1; f <= 40; ++f) {
    o[1]->setPosition({-2 + 0.1f * static_cast<float>(f), 0.05f * static_cast<float>(f), 0});
    o[2]->setRotation(9.0f * static_cast<float>(f));
    o[3]->setColor({1, 1, 1, 1.0f - 0.02f * static_cast<float>(f)});
    o[4]->setActive(f % 3 != 0);
    if (f == 20) o[5]->setOrder(9);  // passes in front of what it overlaps
    if (f == 30) o[0]->setText("\xE2\x97\x8F");
    o[6]->setPosition({2 - 0.0035f * static_cast<float>(f), -1.5f + 0.002f * static_cast<float>(f), 0});
    b->present(e);
  }
  // The creeper alone: frames within a pixel and frames across one.
  for (int f = 41; f <= 80; ++f) {
    o[6]->setPosition({2 - 0.0035f * static_cast<float>(f), -1.5f + 0.002f * static_cast<float>(f), 0});
    b->present(e);
  }
  EXPECT_EQ(b->damageFaults(), 0);
  unsetenv("PAWCHAIN_CHECK_DAMAGE");
}

// A label's texture is found again from frame to frame without looking it
// up: a new text, a new size, or another object in its place must each be
// drawn as they are now, also when going back to a texture drawn before.
TEST_F(SdlWindow, LabelsChangedBetweenFramesAreDrawnAsTheyAreNow) {
  if (!fontPresent()) GTEST_SKIP() << "needs DejaVu Sans";
  eng::Object* s = nullptr;
  e.registerScene("t", [&] {
    auto* cam = eng::E().create("cam");
    cam->setCamera(5);
    cam->setPosition({0, 0, -10});
    s = square("s", {0, 0, 0}, {1, 0, 0, 1}, 0);
    square("other", {0, 3, 0}, {0, 0, 1, 1}, 0);
  });
  ASSERT_TRUE(open(540, 960));
  e.loadSceneNow("t");
  const char* filled = "\xE2\x96\xA0";  // U+25A0
  const char* hollow = "\xE2\x96\xA1";  // U+25A1: only its edge
  struct Step {
    const char* what;
    std::function<void()> change;
    bool centreRed, offCentreRed;  // at the middle, and 0.4 units right of it
  };
  const Step steps[] = {
      {"first frame", [] {}, true, true},
      {"hollow", [&] { s->setText(hollow); }, false, false},
      {"filled again", [&] { s->setText(filled); }, true, true},
      {"smaller", [&] { s->setLocalScale({0.3f, 0.3f, 1}); }, true, false},
      {"its size again", [&] { s->setLocalScale({1, 1, 1}); }, true, true},
      {"another in its place", [&] {
         eng::E().destroy(s);
         s = square("s2", {0, 0, 0}, {1, 0, 0, 1}, 0);
         s->setText(hollow);
       }, false, false},
      {"and filled", [&] { s->setText(filled); }, true, true},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    st.change();
    e.tick();
    for (int f = 0; f < 3; ++f) b->present(e);
    int w = 0, h = 0;
    std::vector<Rgb> got = pixels({{270, 480}, {270 + static_cast<int>(0.4f * 96), 480}}, w, h);
    ASSERT_EQ(got.size(), 2u);
    auto red = [](Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; };
    EXPECT_EQ(red(got[0]), st.centreRed) << got[0].r << "," << got[0].g << "," << got[0].b;
    EXPECT_EQ(red(got[1]), st.offCentreRed) << got[1].r << "," << got[1].g << "," << got[1].b;
  }
}

TEST_F(SdlWindow, PointerEventsReachTheEngineOnce) {
  e.registerScene("t", [] {
    auto* cam = eng::E().create("cam");
    cam->setCamera(5);
  });
  ASSERT_TRUE(open(1000, 1000));
  e.loadSceneNow("t");
  auto push = [](SDL_Event ev) { SDL_PushEvent(&ev); };
  auto mouse = [&](Uint32 type, int x, int y, Uint32 which) {
    SDL_Event ev{};
    ev.type = type;
    if (type == SDL_MOUSEMOTION) {
      ev.motion.x = x;
      ev.motion.y = y;
      ev.motion.which = which;
    } else {
      ev.button.x = x;
      ev.button.y = y;
      ev.button.which = which;
      ev.button.button = SDL_BUTTON_LEFT;
    }
    push(ev);
  };
  auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.touchId = 1;
    ev.tfinger.fingerId = id;
    ev.tfinger.x = x;
    ev.tfinger.y = y;
    push(ev);
  };

  // The mouse, in the middle of the letterboxed picture.
  mouse(SDL_MOUSEBUTTONDOWN, 500, 250, 0);
  ASSERT_TRUE(b->pump(e));
  e.tick();
  EXPECT_NEAR(e.pointerX(), 270, 1);
  EXPECT_NEAR(e.pointerY(), 240, 0.5);
  EXPECT_TRUE(e.pointerHeld());
  mouse(SDL_MOUSEBUTTONUP, 500, 250, 0);
  b->pump(e);
  e.tick();
  EXPECT_FALSE(e.pointerHeld());

  // Mouse events that a touch screen made up (SDL sends them ahead of the
  // finger's own) are dropped: only the finger counts.
  mouse(SDL_MOUSEMOTION, 0, 0, SDL_TOUCH_MOUSEID);
  mouse(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_TOUCH_MOUSEID);
  finger(SDL_FINGERDOWN, 7, 0.5f, 0.75f);
  finger(SDL_FINGERDOWN, 8, 0.0f, 0.0f);  // second finger
  finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);
  b->pump(e);
  e.tick();
  EXPECT_NEAR(e.pointerX(), 270, 1);
  EXPECT_NEAR(e.pointerY(), 720, 0.5);
  EXPECT_TRUE(e.pointerHeld());
  finger(SDL_FINGERUP, 8, 0.0f, 0.0f);
  b->pump(e);
  e.tick();
  EXPECT_TRUE(e.pointerHeld()) << "the second finger lifted the first one's press";
  finger(SDL_FINGERUP, 7, 0.5f, 0.75f);
  b->pump(e);
  e.tick();
  EXPECT_FALSE(e.pointerHeld());
}

struct QuitCounter : eng::Behaviour {
  int* n;
  explicit QuitCounter(int* c) : n(c) {}
  void onApplicationQuit() override { ++*n; }
};

TEST_F(SdlWindow, BackgroundSavesOnceAndQuitEndsTheLoop) {
  static int quits = 0;
  quits = 0;
  e.registerScene("t", [] { eng::E().create("saver")->add<QuitCounter>(&quits); });
  ASSERT_TRUE(open(540, 960));
  e.loadSceneNow("t");
  auto app = [](Uint32 type) {
    SDL_Event ev{};
    ev.type = type;
    SDL_PushEvent(&ev);
  };
  app(SDL_APP_WILLENTERBACKGROUND);
  app(SDL_APP_DIDENTERBACKGROUND);
  EXPECT_TRUE(b->pump(e)) << "going to the background is not quitting";
  EXPECT_EQ(quits, 1);
  app(SDL_APP_DIDENTERFOREGROUND);
  app(SDL_APP_WILLENTERBACKGROUND);
  EXPECT_TRUE(b->pump(e));
  EXPECT_EQ(quits, 2);
  app(SDL_QUIT);
  EXPECT_FALSE(b->pump(e));
}

// Calls f with the /proc/self/task folder of each of SDL's audio threads.
template <class F>
void eachAudioThread(F f) {
  for (const auto& t : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream in(t.path() / "comm");
    std::string name;
    std::getline(in, name);
    if (name.rfind("SDLAudio", 0) == 0) f(t.path());
  }
}

// SDL's audio threads of this process (each wakes the CPU every buffer).
int audioThreads() {
  int n = 0;
  eachAudioThread([&](const std::filesystem::path&) { ++n; });
  return n;
}

// Pumps events for `ms` milliseconds of real time.
void pumpFor(eng::SdlBackend& b, eng::Engine& e, int ms) {
  Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(ms);
  while (SDL_GetTicks64() < until) {
    b.pump(e);
    SDL_Delay(5);
  }
}

// With music off the device closes after the silence as before, whatever
// the scene's tune: no device and no audio thread stay. With music on it
// stays open and the tune plays; switched off or hidden, it closes again.
TEST_F(SdlWindow, MusicOffOpensNoDeviceAndAddsNoWakeUps) {
  e.registerScene("t", [] {});
  e.setSceneMusic("t", "map");
  ASSERT_TRUE(open(540, 960));
  if (!b->audioState().deviceOpen) GTEST_SKIP() << "no audio device, not even the dummy one";
  b->setAudioIdleMs(150);
  e.loadSceneNow("t");
  EXPECT_EQ(e.musicTune(), "map");
  pumpFor(*b, e, 400);
  EXPECT_FALSE(b->audioState().deviceOpen) << "music off: the device closes in the silence";
  EXPECT_FALSE(b->audioState().musicPlaying);
  EXPECT_EQ(audioThreads(), 0);
  pumpFor(*b, e, 300);
  EXPECT_FALSE(b->audioState().deviceOpen) << "and nothing opens it again";

  e.setMusicOn(true);
  EXPECT_TRUE(b->audioState().deviceOpen);
  EXPECT_TRUE(b->audioState().musicPlaying);
  pumpFor(*b, e, 400);
  EXPECT_TRUE(b->audioState().deviceOpen) << "the music keeps the device open";
  EXPECT_GE(audioThreads(), 1) << "the count above sees the audio thread";

  SDL_Event ev{};
  ev.type = SDL_APP_DIDENTERBACKGROUND;
  SDL_PushEvent(&ev);
  pumpFor(*b, e, 400);
  EXPECT_FALSE(b->audioState().musicPlaying) << "suspended with the app";
  EXPECT_FALSE(b->audioState().deviceOpen);
  ev.type = SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&ev);
  b->pump(e);
  EXPECT_TRUE(b->audioState().musicPlaying) << "and back with it";

  e.setMusicOn(false);
  EXPECT_FALSE(b->audioState().musicPlaying);
  pumpFor(*b, e, 400);
  EXPECT_FALSE(b->audioState().deviceOpen);
  EXPECT_EQ(audioThreads(), 0);
}

// Context switches so far of the sound device's threads (each a wake-up).
long audioSwitches() {
  long n = 0;
  eachAudioThread([&](const std::filesystem::path& t) {
    std::ifstream status(t / "status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        n += std::stol(line.substr(line.find(':') + 1));
  });
  return n;
}

// A short silence holds the device's thread: it stops waking while the
// device stays open. A sound or a press lets it go, and it plays again at
// once; the long silence still closes the device, held or not.
TEST_F(SdlWindow, ShortSilenceHoldsTheSoundThreadAndASoundOrPressLetsGo) {
  e.registerScene("t", [] {});
  ASSERT_TRUE(open(540, 960));
  if (!b->audioState().deviceOpen) GTEST_SKIP() << "no audio device, not even the dummy one";
  b->setAudioHoldMs(60);
  b->setAudioIdleMs(1200);
  e.loadSceneNow("t");
  const eng::Clip* click = eng::defineClip("click");
  auto running = [&](const char* what) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(b->audioState().deviceHeld);
    const long before = audioSwitches();
    pumpFor(*b, e, 40);
    EXPECT_GE(audioSwitches() - before, 2) << "the thread plays its buffers (11.6 ms each)";
  };
  auto held = [&](const char* what) {
    SCOPED_TRACE(what);
    pumpFor(*b, e, 250);
    EXPECT_TRUE(b->audioState().deviceOpen);
    EXPECT_TRUE(b->audioState().deviceHeld);
    const long before = audioSwitches();
    pumpFor(*b, e, 200);
    EXPECT_LE(audioSwitches() - before, 1) << "a held thread does not wake";
  };
  e.playSound(click);
  running("a sound plays");
  held("silence after it");
  e.playSound(click);
  running("the next sound");
  held("silence again");
  SDL_Event ev{};
  ev.type = SDL_MOUSEBUTTONDOWN;
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.x = 270;
  ev.button.y = 480;
  SDL_PushEvent(&ev);
  b->pump(e);
  running("a press begins");
  ev.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&ev);
  b->pump(e);
  held("silence after the press");
  pumpFor(*b, e, 1200);
  EXPECT_FALSE(b->audioState().deviceOpen) << "the long silence closes it";
  EXPECT_EQ(audioThreads(), 0);
  e.playSound(click);
  EXPECT_TRUE(b->audioState().deviceOpen) << "and a sound opens it again";
  running("after opening again");
}

TEST(SdlBackendPlain, SaveFolderFollowsXdg) {
  std::string dir = testing::TempDir() + "pawchain_xdg";
  const char* old = std::getenv("XDG_DATA_HOME");
  std::string keep = old ? old : "";
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  eng::SdlBackend b;
  std::string got = b.saveFolder();
  if (old)
    setenv("XDG_DATA_HOME", keep.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(got.rfind(dir, 0), 0u) << got;
  EXPECT_NE(got.find("pawchain"), std::string::npos) << got;
}

// ------------------------------------------------------------ every screen shape

// The game's screens in windows of other shapes than 9:16 (a tall phone, a
// tablet, a desktop window made wide): the scenery fills the window, so no
// edge row or column is one flat colour, as a letterbox bar would be.
TEST_F(SdlWindow, ScreensFillWindowsOfEveryShape) {
  if (!fontPresent()) GTEST_SKIP() << "needs DejaVu Sans";
  startGame();
  struct Case {
    int w, h;
    const char* what;
  } cases[] = {{390, 844, "tall phone"}, {768, 1024, "tablet"}, {1024, 768, "tablet sideways"},
               {900, 560, "desktop window made wide"}, {420, 1000, "desktop window made tall"}};
  const char* keep = std::getenv("PAWCHAIN_BLEED_SHOTS");  // a folder to keep the pictures in
  for (const Case& c : cases) {
    for (const char* scene : {"main", "play333", "playMap2", "level", "play"}) {
      SCOPED_TRACE(std::string(c.what) + ", " + scene);
      ASSERT_TRUE(open(c.w, c.h));
      e.loadSceneNow(scene);
      for (int i = 0; i < 150; ++i) {
        b->pump(e);
        e.tick();
      }
      EXPECT_EQ(e.screenShape().w, c.w);
      EXPECT_EQ(e.screenShape().h, c.h);
      b->present(e, true);
      std::string file = testing::TempDir() + "pawchain_bleed.png";
      if (keep) file = std::string(keep) + "/" + scene + "-" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png";
      std::string err;
      ASSERT_TRUE(b->screenshot(e, file, err)) << err;
      SDL_Surface* raw = IMG_Load(file.c_str());
      ASSERT_NE(raw, nullptr) << IMG_GetError();
      SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
      auto at = [&](int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return (p[0] << 16) | (p[1] << 8) | p[2];
      };
      // A bar is a line all of one colour, the colour of the window where
      // nothing is drawn (a flat line of the game's own bar picture is fine).
      const int bare[] = {(eng::render::kBarColour.r << 16) | (eng::render::kBarColour.g << 8) | eng::render::kBarColour.b,
                          (eng::render::kBackdropColour.r << 16) | (eng::render::kBackdropColour.g << 8) |
                              eng::render::kBackdropColour.b};
      auto isBare = [&](int c) { return c == bare[0] || c == bare[1]; };
      auto flatRow = [&](int y) {
        for (int x = 1; x < s->w; ++x)
          if (at(x, y) != at(0, y)) return false;
        return isBare(at(0, y));
      };
      auto flatColumn = [&](int x) {
        for (int y = 1; y < s->h; ++y)
          if (at(x, y) != at(x, 0)) return false;
        return isBare(at(x, 0));
      };
      for (int y : {0, 1, 2, s->h - 3, s->h - 2, s->h - 1}) EXPECT_FALSE(flatRow(y)) << "row " << y;
      for (int x : {0, 1, s->w - 2, s->w - 1}) EXPECT_FALSE(flatColumn(x)) << "column " << x;
      SDL_FreeSurface(s);
      if (!keep) std::remove(file.c_str());
      b->shutdown();
      b.reset();
    }
  }
}

}  // namespace

void pushKey(SDL_Keycode k, Uint8 repeat, Uint16 mod = 0) {
  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.keysym.sym = k;
  ev.key.keysym.mod = mod;
  ev.key.repeat = repeat;
  SDL_PushEvent(&ev);
}

TEST_F(SdlWindow, EscapeAndThePhonesBackKeyAreTheBackAction) {
  static int backs = 0;
  backs = 0;
  e.registerScene("t", [] {});
  e.setBackHandler([] { ++backs; });
  ASSERT_TRUE(open(540, 960));
  e.loadSceneNow("t");
  auto key = [](SDL_Keycode k, Uint8 repeat) { pushKey(k, repeat); };
  key(SDLK_ESCAPE, 0);
  key(SDLK_ESCAPE, 1);  // a held key repeats: one back only
  key(SDLK_a, 0);
  ASSERT_TRUE(b->pump(e));
  EXPECT_EQ(backs, 0) << "dispatched in the tick, not in the pump";
  e.tick();
  EXPECT_EQ(backs, 1);
  key(SDLK_AC_BACK, 0);
  b->pump(e);
  e.tick();
  EXPECT_EQ(backs, 2);
  e.setBackHandler(nullptr);
}

TEST_F(SdlWindow, TypedTextOnlyWhileTheCodeFieldAsksForIt) {
  e.registerScene("t", [] {});
  ASSERT_TRUE(open(540, 960));
  e.loadSceneNow("t");
  auto text = [](const char* s) {
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    std::snprintf(ev.text.text, sizeof ev.text.text, "%s", s);
    SDL_PushEvent(&ev);
  };
  auto key = [](SDL_Keycode k, Uint8 repeat) { pushKey(k, repeat); };
  auto typed = [&] {
    b->pump(e);
    e.tick();
    std::string s;
    for (const auto& t : e.typed())
      s += t.kind == eng::Engine::Typed::Chars ? t.text : t.kind == eng::Engine::Typed::Erase ? "<bs>" : "<enter>";
    return s;
  };
  text("1a");
  key(SDLK_BACKSPACE, 0);
  EXPECT_EQ(typed(), "") << "nothing asked for text";
  EXPECT_FALSE(SDL_IsTextInputActive());
  b->textInput(true);
  EXPECT_TRUE(SDL_IsTextInputActive());
  text("1a");
  key(SDLK_BACKSPACE, 0);
  key(SDLK_BACKSPACE, 1);  // held: Backspace repeats
  key(SDLK_RETURN, 0);
  key(SDLK_RETURN, 1);     // held: Enter does not
  EXPECT_EQ(typed(), "1a<bs><bs><enter>");
  ASSERT_EQ(SDL_SetClipboardText(""), 0);
  ASSERT_TRUE(b->copyText("1ZZZ-WW9A"));
  pushKey(SDLK_v, 0, KMOD_LCTRL);
  EXPECT_EQ(typed(), "1ZZZ-WW9A");
  b->textInput(false);
  EXPECT_FALSE(SDL_IsTextInputActive());
  text("x");
  EXPECT_EQ(typed(), "");
}

// The map in a big window (full screen on a large display) needs more
// picture memory than a small one; its working set fits, so once every
// picture it shows has been made (the pulsing buttons at each size they
// take), animating it makes none: no picture is pushed out and made again.
TEST_F(SdlWindow, AnimatingMapInABigWindowMakesNoPicturesAgain) {
  if (!fontPresent()) GTEST_SKIP() << "needs DejaVu Sans";
  startGame();
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1440, 2560}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    ASSERT_TRUE(open(w, h));
    e.loadSceneNow("main");
    auto run = [&](int ticks) {
      for (int i = 0; i < ticks; ++i) {
        // The pointer over the sky now and then keeps the map animating.
        if (i % 240 == 0) e.pointerMove(260.0f + static_cast<float>(i % 480) / 24.0f, 60.0f);
        b->pump(e);
        e.tick();
        b->present(e);
      }
    };
    run(600);  // the pulses' and clouds' cycles, every size made once
    const size_t before = b->picturesMade();
    EXPECT_GT(before, 0u);
    run(600);
    EXPECT_EQ(b->picturesMade(), before);
    b->shutdown();
    b.reset();
  }
}

namespace {

// ------------------------------------------------------------ quarter turns

// SDL's software renderer turning a picture by quarter turns (or mirroring
// it) against the picture's pixels moved once and copied plainly: every
// output pixel the same, for odd and even sizes, places and sizes between
// pixels (SDL truncates them, but turns about the unrounded centre), given
// pivots, tints and both blend modes.
TEST(QuarterTurns, MovedPixelsDrawAsSdlTurnsThem) {
  constexpr int kOut = 64;
  struct Case {
    float x, y, w, h;  // destination; the texture is the truncated size
    double angle;
    int flip;
    bool pivot;
    SDL_FPoint at;
    Uint8 r, g, b, a;
    bool opaque;  // an opaque texture drawn without blending
  };
  const Case cases[] = {
      {10, 12, 13, 7, 180, 0, false, {}, 255, 255, 255, 255, false},
      {10.3f, 12.8f, 13.6f, 7.4f, 180, 0, false, {}, 255, 255, 255, 255, false},
      {10.7f, 12.2f, 13.2f, 7.7f, -180, 0, false, {}, 255, 255, 255, 255, false},
      {9, 11, 12, 8, 90, 0, false, {}, 255, 255, 255, 255, false},
      {9.5f, 11.5f, 13.5f, 7.5f, -90, 0, false, {}, 255, 255, 255, 255, false},
      {20.2f, 5.9f, 9.9f, 14.3f, 270, SDL_FLIP_HORIZONTAL, false, {}, 255, 255, 255, 255, false},
      {20, 6, 10, 14, 450, SDL_FLIP_VERTICAL, false, {}, 255, 255, 255, 255, false},
      {3.4f, 30.6f, 15.8f, 9.1f, 0, SDL_FLIP_HORIZONTAL, false, {}, 255, 255, 255, 255, false},
      {3, 30, 15, 9, 0, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL, false, {}, 255, 255, 255, 255, false},
      {3, 30, 15, 9, 360, SDL_FLIP_VERTICAL, false, {}, 255, 255, 255, 255, false},
      {30.5f, 30.25f, 11.5f, 5.75f, 90, SDL_FLIP_HORIZONTAL, true, {2.3f, 4.6f}, 255, 255, 255, 255, false},
      {30, 30, 11, 5, 180, 0, true, {0, 0}, 255, 255, 255, 255, false},
      {30, 30, 11, 5, -270, SDL_FLIP_VERTICAL, true, {7.9f, -1.2f}, 255, 255, 255, 255, false},
      {10.3f, 12.8f, 13.6f, 7.4f, 180, 0, false, {}, 200, 150, 100, 180, false},
      {9.5f, 11.5f, 13.5f, 7.5f, 90, SDL_FLIP_VERTICAL, false, {}, 255, 255, 153, 179, false},
      {10.3f, 12.8f, 13.6f, 7.4f, 180, 0, false, {}, 255, 255, 255, 255, true},
      {9.5f, 11.5f, 13.5f, 7.5f, 270, SDL_FLIP_HORIZONTAL, false, {}, 255, 255, 255, 255, true},
  };
  for (Uint32 outFormat : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(testing::Message() << "format " << SDL_GetPixelFormatName(outFormat) << ", at " << k.x << ","
                                      << k.y << " size " << k.w << "x" << k.h << ", angle " << k.angle << ", flip "
                                      << k.flip << (k.pivot ? ", pivot" : "") << ", alpha " << int(k.a)
                                      << (k.opaque ? ", opaque" : ""));
      const int tw = static_cast<int>(k.w), th = static_cast<int>(k.h);
      const SDL_RendererFlip flip = static_cast<SDL_RendererFlip>(k.flip);
      eng::sdlturn::QuarterTurn q;
      ASSERT_TRUE(eng::sdlturn::quarterTurn(SDL_FRect{k.x, k.y, k.w, k.h}, k.angle, k.pivot ? &k.at : nullptr, flip,
                                            tw, th, q));
      // A picture with every pixel its own: soft and clear ones unless opaque.
      std::vector<Uint32> pic(static_cast<size_t>(tw * th));
      for (int i = 0; i < tw * th; ++i) {
        const Uint32 alpha = k.opaque ? 255 : (i * 37) % 256;
        pic[static_cast<size_t>(i)] = alpha << 24 | static_cast<Uint32>((i * 53) % 256) << 16 |
                                      static_cast<Uint32>((i * 91 + 7) % 256) << 8 | static_cast<Uint32>(i % 256);
      }
      std::vector<Uint32> moved(static_cast<size_t>(q.w * q.h));
      eng::sdlturn::movePixels(pic.data(), tw * 4, tw, th, q, moved.data(), q.w * 4);
      auto draw = [&](bool bySdl) {
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, kOut, kOut, 32, outFormat);
        for (int y = 0; y < kOut; ++y)  // a backdrop that shows what was blended over what
          for (int x = 0; x < kOut; ++x)
            static_cast<Uint32*>(out->pixels)[y * out->pitch / 4 + x] = 0xff000000u | static_cast<Uint32>(x * 4) << 16 |
                                                                          static_cast<Uint32>(y * 4) << 8 | 0x60;
        SDL_Renderer* ren = SDL_CreateSoftwareRenderer(out);
        const int w = bySdl ? tw : q.w, h = bySdl ? th : q.h;
        SDL_Texture* t = SDL_CreateTexture(ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        SDL_UpdateTexture(t, nullptr, bySdl ? pic.data() : moved.data(), w * 4);
        SDL_SetTextureBlendMode(t, k.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_SetTextureColorMod(t, k.r, k.g, k.b);
        SDL_SetTextureAlphaMod(t, k.a);
        if (bySdl) {
          const SDL_FRect dst{k.x, k.y, k.w, k.h};
          EXPECT_EQ(SDL_RenderCopyExF(ren, t, nullptr, &dst, k.angle, k.pivot ? &k.at : nullptr, flip), 0);
        } else {
          const SDL_FRect dst{static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.w),
                              static_cast<float>(q.h)};
          EXPECT_EQ(SDL_RenderCopyF(ren, t, nullptr, &dst), 0);
        }
        SDL_RenderFlush(ren);
        std::vector<Uint32> px(static_cast<size_t>(kOut * kOut));
        for (int y = 0; y < kOut; ++y)
          for (int x = 0; x < kOut; ++x)
            px[static_cast<size_t>(y * kOut + x)] = static_cast<Uint32*>(out->pixels)[y * out->pitch / 4 + x];
        SDL_DestroyTexture(t);
        SDL_DestroyRenderer(ren);
        SDL_FreeSurface(out);
        return px;
      };
      const std::vector<Uint32> want = draw(true), got = draw(false);
      int differ = 0, firstAt = -1;
      for (size_t i = 0; i < want.size(); ++i)
        if (want[i] != got[i] && differ++ == 0) firstAt = static_cast<int>(i);
      EXPECT_EQ(differ, 0) << "first at " << firstAt % kOut << "," << firstAt / kOut << ": SDL " << std::hex
                           << (firstAt >= 0 ? want[static_cast<size_t>(firstAt)] : 0) << ", moved "
                           << (firstAt >= 0 ? got[static_cast<size_t>(firstAt)] : 0);
    }
  }
  // Not moving pixels: a turn between quarters, or a copy SDL stretches.
  eng::sdlturn::QuarterTurn q;
  EXPECT_FALSE(eng::sdlturn::quarterTurn(SDL_FRect{0, 0, 10, 10}, 45, nullptr, SDL_FLIP_NONE, 10, 10, q));
  EXPECT_FALSE(eng::sdlturn::quarterTurn(SDL_FRect{0, 0, 10, 10}, 90.5, nullptr, SDL_FLIP_NONE, 10, 10, q));
  EXPECT_FALSE(eng::sdlturn::quarterTurn(SDL_FRect{0, 0, 12, 10}, 180, nullptr, SDL_FLIP_NONE, 10, 10, q));
}

}  // namespace

// The software renderer's plain copies, tinted copies, labels and fills are
// drawn into the window's pixels by the backend itself; frames must come
// out exactly as SDL's own blitters draw them: the game's pictures,
// soft-edged and overlapping, on a board at rest, held mid-chain, falling
// after the move, and on the map; with the rows blended eight pixels at a
// time where the processor can, and four at a time. Partly drawn frames are
// checked against whole ones meanwhile.
TEST_F(SdlWindow, OwnCompositingGivesSdlsPixels) {
  if (!fontPresent()) GTEST_SKIP() << "needs DejaVu Sans";
  for (bool narrow : {false, true}) {
    SCOPED_TRACE(narrow ? "four pixels at a time" : "eight pixels at a time where the processor can");
    if (narrow) setenv("PAWCHAIN_NARROW_BLENDS", "1", 1);
    startGame();
    ASSERT_TRUE(open(540, 960));
    setenv("PAWCHAIN_CHECK_DAMAGE", "1", 1);
    auto run = [&](int ticks) {
      for (int i = 0; i < ticks; ++i) {
        b->pump(e);
        e.tick();
        b->present(e);
      }
    };
    auto frame = [&] {
      int w = 0, h = 0;
      return wholeFrame(w, h);
    };
    std::vector<uint8_t> last;
    auto compare = [&](const char* what) {
      SCOPED_TRACE(what);
      b->setOwnCompositing(false);
      const std::vector<uint8_t> sdl = frame();
      b->setOwnCompositing(true);
      const std::vector<uint8_t> own = frame();
      ASSERT_EQ(own.size(), size_t{540} * 960 * 4);
      ASSERT_EQ(sdl.size(), own.size());
      size_t differ = 0, first = own.size();
      for (size_t i = 0; i < own.size(); i += 4)
        if (std::memcmp(&own[i], &sdl[i], 3) != 0) {
          ++differ;
          first = std::min(first, i / 4);
        }
      EXPECT_EQ(differ, 0u) << "first at x " << first % 540 << ", y " << first / 540;
      EXPECT_NE(own, last) << "the frame should have changed";
      last = own;
    };
    // A board cell's point on the screen (rows and columns from 1).
    auto cell = [](int r, int c) {
      const float wx = -1.86f + static_cast<float>(c - 1) * 0.64f, wy = -0.2f - static_cast<float>(r - 1) * 0.7f;
      return std::pair{270 + (wx - 0.06f) / (5.15f * 9 / 16) * 270, 480 - (wy + 0.33f) / 5.15f * 480};
    };
    e.loadSceneNow("play333");
    run(200);
    compare("board at rest");
    auto [x0, y0] = cell(3, 3);
    e.pointerDown(x0, y0);
    run(2);
    for (auto [r, c] : {std::pair{4, 4}, std::pair{5, 5}, std::pair{4, 5}}) {
      auto [x, y] = cell(r, c);
      e.pointerMove(x, y);
      run(3);
    }
    ASSERT_TRUE(e.pointerHeld());
    compare("held mid-chain");
    auto [x1, y1] = cell(4, 5);
    e.pointerUp(x1, y1);
    run(12);
    compare("after the move");
    e.loadSceneNow("main");
    run(130);
    compare("map");
    EXPECT_EQ(b->damageFaults(), 0);
    unsetenv("PAWCHAIN_CHECK_DAMAGE");
    unsetenv("PAWCHAIN_NARROW_BLENDS");
    b->shutdown();
    b.reset();
  }
}

#if defined(PAWCHAIN_TEST_X11)
namespace {

// The window SDL made for the backend (the one window it holds).
SDL_Window* onlyWindow() {
  for (Uint32 id = 1; id < 1000; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

}  // namespace
#endif

// On an X display the software renderer's redrawn rectangles are sent by
// the backend without waiting for the server: through shared memory, or
// without it (a remote server) the small ones in the request and the big
// ones by SDL. After each present the server must show the frame drawn,
// also once the window has been resized (SDL then makes the window's pixels
// again, elsewhere, and the shared segment is made again at the new size).
TEST_F(SdlWindow, TheServerShowsTheFrameDrawnAfterEachPresent) {
  if (!fontPresent()) GTEST_SKIP() << "needs DejaVu Sans";
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs an X display";
#if !defined(PAWCHAIN_TEST_X11)
  GTEST_SKIP() << "built without Xlib and Composite to read the window back";
#else
  eng::Object *small = nullptr, *big = nullptr;
  e.registerScene("t", [&] {
    auto* cam = eng::E().create("cam");
    cam->setCamera(5);
    cam->setPosition({0, 0, -10});
    square("still", {1, 2, 0}, {1, 1, 1, 1}, 0);
    small = square("small", {-1.5f, -2, 0}, {1, 0, 0, 1}, 1);
    big = square("big", {0, 0, 0}, {0, 0, 1, 0.6f}, 2);
    eng::TextStyle st;
    st.size = 8.0f;
    st.color = {0, 0, 1, 0.6f};
    st.outline = false;
    big->setTextStyle(st);
    big->setActive(false);
  });
  // The whole frame as drawn, as the server's 0xRRGGBB pixels.
  auto drawn = [&](int& w, int& h) {
    const std::vector<uint8_t> rgba = wholeFrame(w, h);
    std::vector<uint32_t> out(rgba.size() / 4);
    for (size_t i = 0; i < out.size(); ++i)
      out[i] = uint32_t{rgba[i * 4]} << 16 | uint32_t{rgba[i * 4 + 1]} << 8 | rgba[i * 4 + 2];
    return out;
  };
  float x = -1.5f;
  struct Step {
    const char* what;
    std::function<void()> change;
    bool small;  // few pixels: sent by the backend also without shared memory
    bool whole;  // a whole frame (SDL presents it)
  };
  const Step steps[] = {
      {"a small square moves", [&] { small->setPosition({x += 0.3f, -2, 0}); }, true, false},
      {"and again, over what it left", [&] { small->setPosition({x -= 0.15f, -1.9f, 0}); }, true, false},
      {"a big square appears", [&] { big->setActive(true); }, false, false},
      {"the small one moves under it", [&] { small->setPosition({x += 0.2f, -1.5f, 0}); }, true, false},
      {"the window is resized",
       [&] {
         SDL_SetWindowSize(onlyWindow(), 600, 900);
         for (int i = 0; i < 200; ++i) {
           int w = 0, h = 0;
           SDL_GetWindowSize(onlyWindow(), &w, &h);
           if (w == 600 && h == 900) break;
           SDL_Delay(10);
           b->pump(e);
         }
       },
       false, true},
      {"a small move in the resized window", [&] { small->setPosition({x += 0.3f, -2, 0}); }, true, false},
      {"the big one goes", [&] { big->setActive(false); }, false, false},
      {"a last small move", [&] { small->setPosition({x -= 0.4f, -2.2f, 0}); }, true, false},
  };
  setenv("SDL_VIDEODRIVER", "x11", 1);
  for (bool shared : {true, false}) {
    SCOPED_TRACE(shared ? "shared memory" : "no shared memory");
    if (shared) setenv("PAWCHAIN_XSHM", "1", 1);
    x = -1.5f;
    // A display busy with other tests' windows may refuse a connection for
    // a moment; reaching it is not what is tested here.
    for (int attempt = 0; attempt < 5 && !b; ++attempt) {
      b = std::make_unique<eng::SdlBackend>(540, 960);
      std::string err;
      if (!b->init(e, err)) {
        b.reset();
        SDL_Delay(200);
      }
    }
    ASSERT_TRUE(b) << "cannot open a window on " << display;
    testx11::ServerPixels server;
    if (!server.attach(onlyWindow())) GTEST_SKIP() << "not on X11, or no Composite";
    e.loadSceneNow("t");
    // The window's first events (shown, exposed) ask for whole frames.
    for (int i = 0; i < 20; ++i) {
      SDL_Delay(10);
      b->pump(e);
      b->present(e, true);
    }
    for (const Step& s : steps) {
      SCOPED_TRACE(s.what);
      s.change();
      b->pump(e);
      const long before = b->presentsWithoutSync();
      b->present(e);
      EXPECT_EQ(b->presentsWithoutSync() - before, !s.whole && (shared || s.small) ? 1 : 0);
      std::vector<uint32_t> shown;
      int sw = 0, sh = 0, dw = 0, dh = 0;
      ASSERT_TRUE(server.read(shown, sw, sh));
      const std::vector<uint32_t> want = drawn(dw, dh);
      ASSERT_EQ(sw, dw);
      ASSERT_EQ(sh, dh);
      ASSERT_EQ(shown.size(), want.size());
      size_t differ = 0, first = 0;
      for (size_t i = 0; i < want.size(); ++i)
        if (shown[i] != want[i] && differ++ == 0) first = i;
      EXPECT_EQ(differ, 0u) << "first at x " << first % static_cast<size_t>(dw) << ", y "
                            << first / static_cast<size_t>(dw);
    }
    b->shutdown();
    b.reset();
    unsetenv("PAWCHAIN_XSHM");
  }
  unsetenv("SDL_VIDEODRIVER");
#endif
}
