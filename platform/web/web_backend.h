#pragma once
// The browser backend: WebGL drawing, canvas 2D text, Web Audio, Pointer
// Events (the save is web_store.cpp and storage.js). The page side lives in
// library.js and pre.js; this class is the C++ half the engine talks to.
#include <memory>
#include <string>

#include "platform/backend.h"

namespace eng {

class WebBackend : public Backend {
 public:
  // manualClock: ticks come only from the script entry (tests).
  explicit WebBackend(bool manualClock);
  ~WebBackend() override;
  bool init(Engine& e, std::string& err) override;
  bool pump(Engine& e) override;
  // Notes that a frame is due; the page draws it in its next animation frame,
  // so a script that ticks a thousand times does not draw a thousand frames.
  void present(Engine& e, bool force = false) override;
  bool screenshot(Engine& e, const std::string& file, std::string& err) override;
  bool realtime() const override { return !manual_; }
  std::string saveFolder() override { return "/save"; }
  double nowMs() override;
  void sleepMs(double) override {}
  void shutdown() override;
  // The code field and progress files (web_transfer.cpp, transfer.js).
  void textInput(bool on) override;
  bool offersFiles() const override { return true; }
  bool saveFile(const std::string& name, const std::string& text) override;
  bool pickFile() override;
  bool copyText(const std::string& text) override;

  // Called from the page.
  // Draws now if something changed (or force); true when a frame was drawn.
  bool drawIfChanged(Engine& e, bool force);
  bool redrawOwed() const override;
  // Whether drawIfChanged would draw: something changed and the page is shown.
  bool wantsFrame(const Engine& e) const;
  bool pageIsHidden() const;
  // kind: 0 move, 1 down, 2 up, 3 cancel. x, y in canvas pixels.
  void pointer(Engine& e, int kind, int id, bool mouse, float x, float y);
  void pageHidden(Engine& e);
  void pageShown();
  void contextRestored();
  // The canvas changed size, or a picture finished loading.
  void invalidate();
  // Virtual screen (540 x 960) -> canvas pixels.
  void virtualToCanvas(float vx, float vy, float& px, float& py) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  bool manual_;
};

}  // namespace eng
