// The settings: music and haptics beside the sound, a script's `set` of a
// setting, the panel's layout and the store-set hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/store.h"
#include "progress/settings.h"
#include "tests/harness.h"

namespace {

using game::settings;

bool active(const char* name) {
  eng::Object* o = eng::E().findAny(name);
  return o && o->activeInHierarchy();
}

void openPanel(test::Game& g) {
  g.run("tick 130\ntap settingsGear\ntick 1");
  ASSERT_TRUE(active("settings"));
}

// ---------------------------------------------------------------- music

TEST(Music, OffInTestsAndHeadlessRunsAndEachSceneAsksForItsTune) {
  test::Game g(1);
  EXPECT_FALSE(settings::music);
  std::vector<std::string> heard;
  g.engine().setMusicSink([&](std::string_view t) { heard.emplace_back(t); });
  struct Case {
    const char* scene;
    const char* tune;
  };
  for (Case c : {Case{"main", "map"}, Case{"play333", "board"}, Case{"level", "map"}, Case{"play", "board"},
                 Case{"playMap2", "board"}}) {
    SCOPED_TRACE(c.scene);
    g.engine().loadSceneNow(c.scene);
    EXPECT_EQ(g.engine().musicTune(), c.tune);
    EXPECT_EQ(g.engine().musicNow(), "") << "music off: nothing to play";
  }
  EXPECT_EQ(heard, std::vector<std::string>{""}) << "the sink hears nothing while music is off";
  for (auto& [k, v] : g.store().all()) EXPECT_NE(k, "music");
  // A script switches it on: the scene's tune sounds, and follows the scenes.
  g.run("set music 1\ntick 1");
  EXPECT_TRUE(settings::music);
  EXPECT_EQ(g.engine().musicNow(), "board");
  g.engine().loadSceneNow("main");
  EXPECT_EQ(g.engine().musicNow(), "map");
  EXPECT_EQ(heard, (std::vector<std::string>{"", "board", "map"}));
  g.run("set music 0\ntick 1");
  EXPECT_EQ(g.engine().musicNow(), "");
}

TEST(Music, SwitchIsStoredOnlyWhenChangedAndOverridesThePlatformDefault) {
  std::string dir = test::tempDir();
  {
    test::Game g(1, dir);
    settings::musicDefault = true;  // as in a window or a browser
    settings::load();
    g.engine().loadSceneNow("main");
    EXPECT_EQ(g.engine().musicNow(), "map");
    openPanel(g);
    EXPECT_FALSE(g.store().hasKey("music"));
    EXPECT_EQ(g.run("text settingsMusicText"), "text settingsMusicText: ON\n");
    g.run("tap settingsMusic\ntick 1");
    EXPECT_EQ(g.store().getInt("music"), 0);
    EXPECT_EQ(g.engine().musicNow(), "");
    EXPECT_EQ(g.run("text settingsMusicText"), "text settingsMusicText: OFF\n");
    EXPECT_EQ(eng::E().findAny("settingsMusicIcon")->sprite()->name, "music_off");
    EXPECT_TRUE(g.engine().soundOn()) << "the music switch leaves the sound alone";
  }
  {
    test::Game g(1, dir);
    settings::musicDefault = true;
    settings::load();
    EXPECT_FALSE(settings::music) << "the stored choice wins over the default";
    g.store().setInt("music", 5);  // anything but 0 is on, as for the sound
    settings::load();
    EXPECT_TRUE(settings::music);
  }
  std::system(("rm -rf '" + dir + "'").c_str());
}

// A replay's `set` reaches the settings as the switch would: what is held in
// memory, the engine and the switch on screen.
TEST(Music, ScriptSetOfASettingAppliesItAtOnce) {
  test::Game g(1);
  g.engine().loadSceneNow("main");
  openPanel(g);
  const int before = g.engine().soundsPlayed();
  g.run("set sound 0\ntick 1");
  EXPECT_FALSE(settings::sound);
  EXPECT_FALSE(g.engine().soundOn());
  EXPECT_EQ(g.field("settings.sound"), "false");
  EXPECT_EQ(g.run("text settingsSoundText"), "text settingsSoundText: OFF\n");
  g.run("tap settingsClose\ntick 1\ntap povorot\ntick 1");
  EXPECT_EQ(g.engine().soundsPlayed(), before) << "silent after `set sound 0`";
  g.run("set music 1\nset sound 1\ntick 1");
  EXPECT_TRUE(g.engine().soundOn());
  EXPECT_EQ(g.field("settings.music"), "true");
  // The player record's own hook still runs beside the settings' one.
  g.run("set rib 321\ntick 1");
  EXPECT_EQ(g.field("param.rib"), "321");
}

// A session recorded in a window (music on by default) in which the player
// switched the music off and a script set the sound off: the replay, run
// headless (music off by default), ends with the same settings and store.
TEST(Music, ReplayEndsWithTheSettingsOfItsSession) {
  const std::string dir = test::tempDir();
  const std::string session =
      "tick 130\ntap settingsGear\ntick 2\ntap settingsMusic\ntick 2\nset sound 0\ntick 2\ntap settingsClose\ntick 2\n";
  const std::string ask = "field settings.music\nfield settings.sound\nstore\nsounds\n";
  // The window's default, given as a recorded window session's prelude gives it.
  test::Run window = test::runBinary({"--headless", "--seed", "4", "--save-dir", dir + "/a", "--record",
                                      dir + "/replay.txt", "--script", "-"},
                                     "seed 4\nscene main\ndefault music 1\n" + session + ask);
  ASSERT_EQ(window.code, 0) << window.err;
  EXPECT_NE(window.out.find("field settings.music: false\nfield settings.sound: false\n"), std::string::npos) << window.out;
  EXPECT_NE(window.out.find("store music=0\n"), std::string::npos);
  EXPECT_NE(window.out.find("store sound=0\n"), std::string::npos);
  std::string replay;
  {
    std::FILE* f = std::fopen((dir + "/replay.txt").c_str(), "r");
    ASSERT_TRUE(f);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) replay.append(buf, n);
    std::fclose(f);
  }
  EXPECT_NE(replay.find("\ndefault music 1\n"), std::string::npos) << replay;
  test::Run replayed = test::runBinary({"--headless", "--save-dir", dir + "/b", "--script", "-"}, replay + ask);
  ASSERT_EQ(replayed.code, 0) << replayed.err;
  EXPECT_EQ(replayed.out, window.out);
  // `default` belongs to the prelude, and names a setting.
  test::Run late = test::runBinary({"--headless", "--script", "-"}, "tick 1\ndefault music 1\n");
  EXPECT_EQ(late.code, 2);
  EXPECT_NE(late.err.find("default belongs to the prelude"), std::string::npos) << late.err;
  test::Run unknown = test::runBinary({"--headless", "--script", "-"}, "seed 1\ndefault level 3\ntick 1\n");
  EXPECT_EQ(unknown.code, 2);
  EXPECT_NE(unknown.err.find("no setting \"level\""), std::string::npos) << unknown.err;
  std::system(("rm -rf '" + dir + "'").c_str());
}

// ---------------------------------------------------------------- haptics

TEST(Haptics, OnlyWhereTheDeviceVibratesAndIndependentOfTheSound) {
  struct Case {
    bool available;
    const char* stored;  // "" for none
    bool want;
  };
  for (Case c : {Case{false, "", false}, Case{false, "1", false}, Case{true, "", true}, Case{true, "0", false}}) {
    SCOPED_TRACE(std::string(c.available ? "vibrates" : "no vibration") + " stored=" + c.stored);
    test::Game g(1);
    g.engine().setHapticsAvailable(c.available);
    if (*c.stored) g.store().setInt("haptics", std::atoi(c.stored));
    settings::load();
    EXPECT_EQ(settings::haptics, c.want);
    EXPECT_EQ(g.engine().hapticsOn(), c.want);
    g.engine().loadSceneNow("main");
    g.run("tick 1");
    EXPECT_EQ(eng::E().findAny("settingsHaptics") != nullptr, c.available) << "the switch only where it means something";
  }
  test::Game g(1);
  g.engine().setHapticsAvailable(true);
  settings::load();
  std::vector<std::vector<int>> buzzes;
  g.engine().setHapticSink([&](const std::vector<int>& p) { buzzes.push_back(p); });
  g.run("set sound 0\ntick 1");
  g.engine().playSound(eng::defineClip("udar"));
  g.engine().playSound(eng::defineClip("click"));
  g.engine().playSound(eng::defineClip("win"));
  EXPECT_EQ(buzzes, (std::vector<std::vector<int>>{{14}, {35, 70, 50}})) << "a chain and a win, with the sound off";
  EXPECT_EQ(g.engine().soundsPlayed(), 0);
  g.engine().loadSceneNow("main");
  openPanel(g);
  g.run("tap settingsHaptics\ntick 1");
  EXPECT_EQ(g.store().getInt("haptics"), 0);
  g.engine().playSound(eng::defineClip("udar"));
  EXPECT_EQ(buzzes.size(), 2u) << "switched off: no more buzzes";
}

// ---------------------------------------------------------------- the panel

// Every button of the panel can be hit by a finger: at least 44 CSS pixels
// on a 390x844 phone and 36 on a 320x568 one (0.66 world units either way),
// no two hit areas overlap, and everything sits on the card.
TEST(SettingsPanel, ButtonsAreFingerSizedApartAndOnTheCard) {
  for (bool vibrates : {false, true}) {
    SCOPED_TRACE(vibrates ? "with haptics" : "without haptics");
    test::Game g(1);
    g.engine().setHapticsAvailable(vibrates);
    settings::load();
    g.engine().loadSceneNow("main");
    openPanel(g);
    struct Box {
      std::string name;
      float x0, y0, x1, y1;
    };
    auto box = [](const char* name) {
      eng::Object* o = eng::E().findAny(name);
      EXPECT_TRUE(o && o->hasCollider()) << name;
      if (!o || !o->hasCollider()) return Box{name, 0, 0, 0, 0};
      eng::Vec3 p = o->position(), s = o->worldScale();
      float w = o->colliderW() * std::fabs(s.x), h = o->colliderH() * std::fabs(s.y);
      return Box{name, p.x - w / 2, p.y - h / 2, p.x + w / 2, p.y + h / 2};
    };
    std::vector<Box> buttons = {box("settingsClose"), box("settingsSound"), box("settingsMusic")};
    if (vibrates) buttons.push_back(box("settingsHaptics"));
    const Box card = box("settingsCard");
    const float minHit = 44.0f * 10.3f / 693.0f;  // 390 CSS px wide: 693 px for the 10.3 units of the view
    for (const Box& b : buttons) {
      SCOPED_TRACE(b.name);
      EXPECT_GE(b.x1 - b.x0, minHit);
      EXPECT_GE(b.y1 - b.y0, minHit);
      const float cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
      EXPECT_TRUE(cx > card.x0 && cx < card.x1 && cy > card.y0 && cy < card.y1) << "off the card";
      for (const Box& o : buttons) {
        if (&o == &b) continue;
        EXPECT_TRUE(b.x1 <= o.x0 || o.x1 <= b.x0 || b.y1 <= o.y0 || o.y1 <= b.y0) << "overlaps " << o.name;
      }
    }
    // The card picture's orange band (its top 98.5 of 560) grows with the
    // card: the first row stays clear of it however many rows there are.
    const float band = (card.y1 - card.y0) * 98.5f / 560.0f;
    EXPECT_LT(box("settingsSound").y1, card.y1 - band) << "the first row under the card's band";
    const eng::Vec3 note = eng::E().findAny("settingsNote")->position();
    EXPECT_GT(note.y, card.y0);
    EXPECT_LT(note.y, box(vibrates ? "settingsHaptics" : "settingsMusic").y0) << "the note under the last row";
  }
}

// ---------------------------------------------------------------- hooks

TEST(StoreSetHooks, EveryOwnerHearsASetAndRegisteringAgainReplaces) {
  std::vector<std::string> heard;
  eng::addStoreSetHook("test-a", [&](std::string_view k, int v) { heard.push_back("a " + std::string(k) + std::to_string(v)); });
  eng::addStoreSetHook("test-b", [&](std::string_view k, int) { heard.push_back("b " + std::string(k)); });
  eng::addStoreSetHook("test-a", [&](std::string_view k, int) { heard.push_back("A " + std::string(k)); });
  eng::storeSetByScript("x", 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"A x", "b x"}));
  eng::addStoreSetHook("test-a", nullptr);
  eng::addStoreSetHook("test-b", nullptr);
  heard.clear();
  eng::storeSetByScript("x", 1);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
