#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace eng {

class Engine;
class Backend;

struct Command {
  enum Kind { None, Load, Tick, Press, Move, Release, Tap, Text, Object, Field, Store, Set, Sounds, Screenshot } kind = None;
  std::string arg;        // scene, target, name, key, file
  long long n = 1;        // tick count or value
  bool hasXY = false;     // target given as world coordinates
  float x = 0, y = 0;
};

// Parses one script line. Blank lines and comments give kind None.
// Returns false with a message for a bad line.
bool parseCommand(std::string_view line, Command& c, std::string& err);

// Runs commands as a player would; output on `out`. Returns the process exit
// code: 0 at the end of input (after the quit calls), 2 on a bad line.
class ScriptRunner {
 public:
  ScriptRunner(Engine& e, Backend& b, std::FILE* out) : e_(e), b_(b), out_(out) {}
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
  Engine& e_;
  Backend& b_;
  std::FILE* out_;
  bool closed_ = false;
};

}  // namespace eng
