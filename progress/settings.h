#pragma once
// The player's settings (sound, music, haptics) and the buttons of the
// settings panel. A setting is stored only once the player changes it, so a
// first run writes nothing but the record's keys.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace game {

class settings {
 public:
  enum Which { Sound, Music, Haptics };
  static bool sound;
  static bool music;
  static bool haptics;
  // Music where the store holds no choice: on in a window or a browser,
  // off in headless runs and tests.
  static bool musicDefault;
  // Reads the stored settings (defaults where none is stored) and applies
  // them. Haptics are on by default wherever the device can vibrate.
  static void load();
  // Stores the new value and applies it at once.
  static void setSound(bool on);
  static void set(Which w, bool on);
  static bool get(Which w);
  // A replay prelude's `default KEY N`; false for a key that is no setting.
  static bool setDefault(std::string_view key, int value);
  static void resetStatics();
  // Inspectable fields, and the store-set hook: a script's `set` of a
  // setting's key applies it, as the switch would.
  static void registerFields();
  static constexpr const char* kSoundKey = "sound";
  static constexpr const char* kMusicKey = "music";      // 1 music on, 0 off; absent: the platform's default
  static constexpr const char* kHapticsKey = "haptics";  // 1 vibrate on chains and wins, 0 never; absent: on
};

// The gear: opens the settings panel.
class settingsOpen : public eng::Behaviour {
 public:
  eng::Object* panel = nullptr;
  const eng::Clip* clip = nullptr;
  void onTap() override;
};

// Closes the settings panel (its close button and the dim sheet around the card).
class settingsClose : public eng::Behaviour {
 public:
  eng::Object* panel = nullptr;
  const eng::Clip* clip = nullptr;
  void onTap() override;
};

// A setting's switch: its look and caption follow the setting.
class settingToggle : public eng::Behaviour {
 public:
  settings::Which which = settings::Sound;
  eng::Object* caption = nullptr;
  const eng::Sprite* onLook = nullptr;
  const eng::Sprite* offLook = nullptr;
  eng::Object* icon = nullptr;  // optional: a picture beside the switch that follows it
  const eng::Sprite* iconOn = nullptr;
  const eng::Sprite* iconOff = nullptr;
  const eng::Clip* clip = nullptr;
  void start() override { show(); }
  void onTap() override;
  void show();
  // Every switch on screen shows its setting again (after a script's `set`).
  static void showAll();
};

// A note shown the first time a screen is seen: up until the player's first
// press, then gone for good (the key is written when it goes).
class firstTimeNote : public eng::Behaviour {
 public:
  std::string key;
  void start() override;
  void update() override;

 private:
  uint64_t presses_ = 0;
};

// What the back action (Escape, a phone's or a browser's back) does in a
// scene: the first rule whose condition object is active taps its button,
// as a player's tap would. An empty condition always holds.
class backKey : public eng::Behaviour {
 public:
  // A rule applies while the object `when` is active (any time when empty)
  // and `holds` says so (when given); an empty `tap` makes back do nothing.
  struct Rule {
    std::string when;
    std::string tap;
    bool (*holds)() = nullptr;
  };
  std::vector<Rule> rules;
  void run();
  // The engine's back handler: runs the rules of the loaded scene.
  static void dispatch();
};

}  // namespace game
