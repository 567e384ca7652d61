#pragma once
#include "platform/backend.h"

namespace eng {

// No window, no sound device: ticks only when told to.
class HeadlessBackend : public Backend {
 public:
  bool init(Engine&, std::string&) override { return true; }
  bool pump(Engine&) override { return true; }
  void present(Engine&, bool) override {}
  bool screenshot(Engine&, const std::string&, std::string& err) override {
    err = "screenshots need the window backend (run without --headless)";
    return false;
  }
  bool realtime() const override { return false; }
  std::string saveFolder() override { return ""; }
  double nowMs() override;
  void sleepMs(double) override {}
  // No keyboard to show: a script's `type` stands for it.
  void textInput(bool on) override { textOn = on; }
  bool textOn = false;
};

}  // namespace eng
