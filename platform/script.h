#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class Engine;
class Backend;

struct Command {
  enum Kind { None, Load, Tick, Press, Move, Release, Tap, Text, Object, Field, Store, Set, Sounds, Screenshot, Seed, Scene,
              Back, Type, Screen, Default }
      kind = None;
  std::string arg;        // scene, target, name, key, file
  long long n = 1;        // tick count or value
  uint64_t seed = 0;      // Seed
  bool hasXY = false;     // target given as world coordinates
  float x = 0, y = 0;
  double preciseX = 0, preciseY = 0;  // the same coordinates in double precision (replays)
  int shape[6] = {0, 0, 0, 0, 0, 0};   // Screen: width, height, then the insets top, right, bottom, left
};

// Longest script line accepted, in bytes; a longer one is an error rather
// than cut short.
constexpr size_t kMaxScriptLine = 4096;

// Parses one script line. Blank lines and comments give kind None.
// Returns false with a message for a bad line (also one that is too long or
// holds a NUL byte: text with those is not a script).
bool parseCommand(std::string_view line, Command& c, std::string& err);

// What a replay's prelude asks for before the first scene is built.
struct ScriptStart {
  bool seedGiven = false;
  uint64_t seed = 0;
  std::string scene;  // "" for the command line's
  // `default KEY N`: settings whose key the store did not hold, as they
  // stood where the session was recorded (a window's music is on by
  // default, a headless run's off), so a replay starts from the same ones.
  std::vector<std::pair<std::string, int>> defaults;
};

// Runs commands as a player would; output on `out`. Returns the process exit
// code: 0 at the end of input (after the quit calls), 2 on a bad line, on a
// script that cannot be read and on output that cannot be written. Output
// whose reader went away (a closed pipe) ends the run cleanly with 0: the
// quit calls still save.
//
// A script whose first command is `seed N` begins with a prelude: `seed N`,
// `scene NAME` and `set KEY VALUE` lines, run before the first scene is built
// (a recorded replay starts so). Any other script gets its first scene before
// its first command runs, as always.
class ScriptRunner {
 public:
  ScriptRunner(Engine& e, Backend& b, std::FILE* out) : e_(e), b_(b), out_(out) {}
  // Builds the first scene; called once, before the first command after the
  // prelude (or at the end of input). Without it the scene is already there.
  using Start = std::function<bool(const ScriptStart&, std::string& err)>;
  void setStart(Start s) { start_ = std::move(s); }
  int run(std::FILE* in, bool flushEach);
  // Executes one parsed command; false with a message on error.
  bool execute(const Command& c, std::string& err);
  // One line as read by run(), for hosts that hand over lines one at a time
  // (the browser build). False with the same message run() would report.
  bool runLine(std::string_view line, std::string& err);
  bool windowClosed() const { return closed_; }

 private:
  bool target(const Command& c, float& sx, float& sy, std::string& err);
  void tickOnce();
  bool startNow(std::string& err);
  Engine& e_;
  Backend& b_;
  std::FILE* out_;
  bool closed_ = false;
  Start start_;
  ScriptStart settings_;
  bool started_ = false;
  bool prelude_ = false;  // the first command was `seed`
  bool replay_ = false;  // a prelude was read: coordinates in double precision
};

}  // namespace eng
