#pragma once
#include <cstdint>
#include <string>

#include "platform/engine.h"

namespace game {

// A small notice on the map when progress cannot be written right now, or
// when a damaged save was repaired at start. It reads the store's status, so
// it works the same whatever draws the screen. Shown once: while writes
// fail (until they recover), and for a few seconds on the first map visit
// after a repair. It takes no taps: the buttons under it stay usable.
class SaveNotice : public eng::Behaviour {
 public:
  eng::Object* panel = nullptr;  // what shows; this object stays active to watch
  eng::Object* line1 = nullptr;
  eng::Object* line2 = nullptr;

  void start() override;
  void update() override;
  static void resetStatics();
  // A line to show on this map visit (the reward of a win whose victory
  // screen never came); shown for a few seconds unless a save problem is.
  static void tellReward(std::string line1, std::string line2);

 private:
  void refresh();
  void follow();
  uint64_t seen_ = 0;
  bool seenAny_ = false;
  int hideIn_ = -1;  // ticks left for a repair notice
  eng::Object* cam_ = nullptr;
  float camX_ = 0;
  static bool repairTold_;
  static std::string told1_, told2_;
};

// The notice's objects, hidden; `cam` is the map camera it stays in view of.
eng::Object* buildSaveNotice(eng::Object* cam);

}  // namespace game
