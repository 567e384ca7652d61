#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "platform/backend.h"

namespace eng {

// SDL2 window: portrait, letterboxed, sharp on high-density screens; mouse
// and the first finger; SDL2_mixer sound; SDL2_ttf text; SVG art.
class SdlBackend : public Backend {
 public:
  SdlBackend(int width = 540, int height = 960);
  ~SdlBackend() override;
  bool init(Engine& e, std::string& err) override;
  bool pump(Engine& e) override;
  void present(Engine& e, bool force = false) override;
  bool redrawOwed() const override;
  bool screenshot(Engine& e, const std::string& file, std::string& err) override;
  bool realtime() const override { return true; }
  std::string saveFolder() override;
  double nowMs() override;
  void sleepMs(double ms) override;
  void waitEvents(double ms) override;
  void shutdown() override;
  void textInput(bool on) override;
  bool copyText(const std::string& text) override;
  // Textures held for pictures and labels, and their bytes (benchmarks).
  void textureUse(size_t& count, size_t& bytes) const;
  // Picture textures made so far (rasterised, copied at a size or tinted).
  size_t picturesMade() const;
  // With PAWCHAIN_CHECK_DAMAGE set: partly drawn frames that differed from
  // a whole redraw.
  long damageFaults() const;
  // On X11 with the software renderer (tests): frames sent by the backend
  // itself, without waiting for the server.
  long presentsWithoutSync() const;
  // The sound device and the music (tests): the device is open while a
  // sound or the music plays, and for a few seconds of silence after.
  struct AudioState {
    bool deviceOpen = false;
    bool musicPlaying = false;
    bool deviceHeld = false;  // open, its thread waiting (a short silence)
  };
  AudioState audioState() const;
  // How long the device stays open in silence (tests shorten it).
  void setAudioIdleMs(double ms);
  // How long a silence is before the device's thread is held (tests).
  void setAudioHoldMs(double ms);
  // Software renderer: false leaves all drawing to SDL's own blitters
  // instead of drawing plain copies and fills into the window's pixels
  // (tests compare the two).
  void setOwnCompositing(bool on);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  int w_, h_;
};

}  // namespace eng
