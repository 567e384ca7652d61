#pragma once
// The player's settings (sound on or off) and the buttons of the settings
// panel. A setting is stored only once the player changes it, so a first run
// writes nothing but the record's keys.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace game {

class settings {
 public:
  static bool sound;
  // Reads the stored settings (defaults where none is stored) and applies them.
  static void load();
  // Stores the new value and applies it at once.
  static void setSound(bool on);
  static void resetStatics();
  static void registerFields();
  static constexpr const char* kSoundKey = "sound";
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

// The sound switch: its look and caption follow the setting.
class soundToggle : public eng::Behaviour {
 public:
  eng::Object* caption = nullptr;
  const eng::Sprite* onLook = nullptr;
  const eng::Sprite* offLook = nullptr;
  eng::Object* icon = nullptr;  // optional: a speaker beside the switch
  const eng::Sprite* iconOn = nullptr;
  const eng::Sprite* iconOff = nullptr;
  const eng::Clip* clip = nullptr;
  void start() override { show(); }
  void onTap() override;
  void show();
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
