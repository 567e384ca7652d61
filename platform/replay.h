#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"

namespace eng {

// Writes a session as a script that replays it headless: the seed, the first
// scene and the store it began with as a prelude, then every press, move and
// release at its tick, the screen's shape whenever it changes (a tall phone,
// a turned tablet, a resized window), with scene loads noted as comments. Each line is on
// disk once written, so a crash still leaves the replay up to the last tick
// before it (ticks are written at least once a second).
//
//   pawchain --record FILE          (play, then attach FILE to the report)
//   pawchain --headless --script FILE
class Recorder : public InputObserver {
 public:
  explicit Recorder(Engine& e) : e_(e) {}
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Creates FILE (replacing it). `script` is the script the session reads,
  // if any: recording over it would destroy it.
  bool open(const std::string& file, const std::string& script, std::string& err);
  // The prelude, just before the first scene is built; from here on the
  // engine's input is written.
  // `defaults`: the settings' values where the store holds none (see
  // ScriptStart::defaults).
  void begin(uint64_t seed, const std::string& scene, const std::string& version, bool dev,
             const std::vector<std::pair<std::string, int>>& defaults = {});
  // The ticks since the last line; the observer is let go.
  void finish();

  void pointer(Pointer kind, float sx, float sy) override;
  void ticked() override;
  void sceneLoaded(const std::string& name) override;
  void command(const std::string& line) override;
  void back() override;
  void screen(const ScreenShape& s) override;

 private:
  void line(const std::string& text, uint64_t atTick);
  void writePendingMove();
  void flush();
  std::string world(float sx, float sy) const;

  Engine& e_;
  std::FILE* f_ = nullptr;
  bool writing_ = false;
  bool failed_ = false;  // a write failed (told once on stderr)
  uint64_t written_ = 0;  // ticks the file accounts for
  // The last move of a tick waits: a press at the same point makes it part
  // of `press X,Y`, as the script language writes a press.
  bool moveWaiting_ = false;
  float moveX_ = 0, moveY_ = 0;
  uint64_t moveTick_ = 0;
};

}  // namespace eng
