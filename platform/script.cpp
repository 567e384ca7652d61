/*
 * Runs a text script against the engine and backend, one line at a time. run() collects the bytes
 * of a line, runLine() has parseCommand() turn them into a Command, and execute() acts on it:
 * pointer input, ticks, scene loads, store writes, or a query printed to the output. The first
 * command outside the prelude makes startNow() build the first scene, so prelude lines only gather
 * settings and fill the store. A false return carries a message in `err`, which run() reports with
 * the line number before it stops.
 */
#include "platform/script.h"

#include <poll.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/inspect.h"
#include "platform/random.h"
#include "platform/save_files.h"
#include "platform/store.h"
#include "platform/strings.h"

namespace eng {

namespace {
// True when `f` writes into a pipe or socket nobody reads any more.
bool readerGone(std::FILE* f) {
  // The timeout of 0 asks without waiting. POLLERR is reported even though only POLLOUT is
  // requested, and on a pipe it means the read end is closed; a regular file on a full disk does
  // not raise it.
  pollfd p{fileno(f), POLLOUT, 0};
  return poll(&p, 1, 0) == 1 && (p.revents & POLLERR);
}

// Splits at spaces, tabs and carriage returns, so a script with CRLF line ends reads the same:
// "tick  5\r" gives "tick" and "5". The views point into `s`, which must outlive them.
std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> w;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\r') ++j;
    if (j > i) w.push_back(s.substr(i, j - i));
    i = j;
  }
  return w;
}

// Accepts a whole decimal number within lo..hi and leaves `out` alone on failure. Twenty
// characters are enough for the longest 64-bit value, -9223372036854775808. The copy gives strtoll
// the terminating NUL that a view lacks.
bool parseInt(std::string_view s, long long lo, long long hi, long long& out) {
  if (s.empty() || s.size() > 20) return false;
  std::string t(s);
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(t.c_str(), &end, 10);
  // errno catches overflow, *end catches trailing text such as "5x", and end == t catches text
  // with no number in it.
  if (errno || *end || end == t.c_str() || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Like parseInt, but for floats. strtof also accepts "inf" and "nan", so the finite check is what
// keeps those out of coordinates.
bool parseFloat(std::string_view s, float& out) {
  if (s.empty() || s.size() > 40) return false;
  std::string t(s);
  errno = 0;
  char* end = nullptr;
  float v = std::strtof(t.c_str(), &end);
  if (errno || *end || end == t.c_str() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Digits only, checked up front: strtoull accepts a minus sign and would turn "-1" into
// 18446744073709551615 without an error.
bool parseSeed(std::string_view s, uint64_t& out) {
  if (s.empty() || s.size() > 20) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  std::string t(s);
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(t.c_str(), &end, 10);
  if (errno || *end) return false;
  out = v;
  return true;
}

// Six significant digits without trailing zeros: 2 prints as "2", and 0.1f as "0.1" rather than
// its longer double expansion.
std::string num(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
  return b;
}
}  // namespace

// Resets `c` first, so nothing carries over from the previous line. After a false return `c` may
// be partly filled and must not be executed.
bool parseCommand(std::string_view line, Command& c, std::string& err) {
  c = Command{};
  if (line.size() > kMaxScriptLine) {
    err = numbered("line longer than ", static_cast<long long>(kMaxScriptLine), " bytes");
    return false;
  }
  // A NUL would silently end a name once it reaches a C string.
  if (size_t nul = line.find('\0'); nul != std::string_view::npos) {
    err = numbered("NUL byte at column ", static_cast<long long>(nul) + 1, " (not a text script?)");
    return false;
  }
  // A '#' starts a comment even inside a word, so "load a#b" loads "a" and no argument can contain
  // one.
  size_t hash = line.find('#');
  if (hash != std::string_view::npos) line = line.substr(0, hash);
  auto w = words(line);
  if (w.empty()) return true;
  std::string_view cmd = w[0];
  // Checks the number of arguments, not counting the command word itself, and writes the message
  // when it is wrong.
  auto need = [&](size_t n) {
    if (w.size() - 1 != n) {
      err = std::string(cmd) + " takes " + (n == 0 ? "no argument" : n == 1 ? "one argument" : "two arguments");
      return false;
    }
    return true;
  };
  // A comma decides between the two kinds of target: "1.5,-2" is the point x=1.5, y=-2, while a
  // word without a comma is an object path. "1,2,3" is refused because "2,3" is not a number.
  auto targetArg = [&](Command::Kind k) {
    if (!need(1)) return false;
    c.kind = k;
    c.arg = w[1];
    size_t comma = w[1].find(',');
    if (comma != std::string_view::npos) {
      if (!parseFloat(w[1].substr(0, comma), c.x) || !parseFloat(w[1].substr(comma + 1), c.y)) {
        err = "bad coordinates \"" + std::string(w[1]) + "\" (want X,Y)";
        return false;
      }
      c.hasXY = true;
      // Valid as floats, so valid as doubles too.
      std::string xs(w[1].substr(0, comma)), ys(w[1].substr(comma + 1));
      // The recorder prints coordinates with 17 significant digits, enough to give back the same
      // double here; the float x and y above would lose that.
      c.preciseX = std::strtod(xs.c_str(), nullptr);
      c.preciseY = std::strtod(ys.c_str(), nullptr);
    }
    return true;
  };
  if (cmd == "load") {
    if (!need(1)) return false;
    c.kind = Command::Load;
    c.arg = w[1];
  } else if (cmd == "tick") {
    // The count is optional, so need() cannot check it directly; with more than one argument
    // need(1) is sure to fail and supplies the message.
    if (w.size() > 2) return need(1);
    c.kind = Command::Tick;
    c.n = 1;
    if (w.size() == 2 && !parseInt(w[1], 0, 1000000000LL, c.n)) {
      err = "bad tick count \"" + std::string(w[1]) + "\"";
      return false;
    }
  } else if (cmd == "press") {
    return targetArg(Command::Press);
  } else if (cmd == "move") {
    return targetArg(Command::Move);
  } else if (cmd == "tap") {
    return targetArg(Command::Tap);
  } else if (cmd == "release") {
    if (!need(0)) return false;
    c.kind = Command::Release;
  } else if (cmd == "back") {
    if (!need(0)) return false;
    c.kind = Command::Back;
  } else if (cmd == "type") {
    if (!need(1)) return false;
    c.kind = Command::Type;
    c.arg = w[1];
  } else if (cmd == "text" || cmd == "object" || cmd == "field" || cmd == "screenshot") {
    if (!need(1)) return false;
    c.kind = cmd == "text" ? Command::Text : cmd == "object" ? Command::Object
             : cmd == "field" ? Command::Field : Command::Screenshot;
    c.arg = w[1];
  } else if (cmd == "seed") {
    if (!need(1)) return false;
    c.kind = Command::Seed;
    if (!parseSeed(w[1], c.seed)) {
      err = "bad seed \"" + std::string(w[1]) + "\" (want a whole number from 0 to 18446744073709551615)";
      return false;
    }
  } else if (cmd == "scene") {
    if (!need(1)) return false;
    c.kind = Command::Scene;
    c.arg = w[1];
  } else if (cmd == "store" || cmd == "sounds") {
    if (!need(0)) return false;
    c.kind = cmd == "store" ? Command::Store : Command::Sounds;
  } else if (cmd == "set" || cmd == "default") {
    if (!need(2)) return false;
    c.kind = cmd == "set" ? Command::Set : Command::Default;
    c.arg = w[1];
    // The range is that of a 32-bit int, so the later casts of `n` lose nothing.
    if (!parseInt(w[2], -2147483648LL, 2147483647LL, c.n)) {
      err = "bad value \"" + std::string(w[2]) + "\" (want a 32-bit integer)";
      return false;
    }
  } else if (cmd == "screen") {
    // screen W H [TOP RIGHT BOTTOM LEFT]: the shape a session was played on.
    if (w.size() != 3 && w.size() != 7) {
      err = "screen takes a width and a height, and optionally the insets top, right, bottom and left";
      return false;
    }
    c.kind = Command::Screen;
    // Words 1 and 2 are width and height and must be at least 1; insets may be 0. "screen 390 844"
    // fills shape[0] and shape[1] and leaves the four insets at 0 from the reset.
    for (size_t i = 1; i < w.size(); ++i) {
      long long v = 0;
      if (!parseInt(w[i], i <= 2 ? 1 : 0, 100000, v)) {
        err = "bad screen size \"" + std::string(w[i]) + "\" (want a whole number of points up to 100000)";
        return false;
      }
      c.shape[i - 1] = static_cast<int>(v);
    }
  } else {
    err = "unknown command \"" + std::string(cmd) + "\"";
    return false;
  }
  return true;
}

// One step of the session: advance the engine, let the backend pump, then present. Once pump()
// returns false closed_ stays true, which ends a running `tick N` and the loop in run().
void ScriptRunner::tickOnce() {
  e_.tick();
  if (!b_.pump(e_)) closed_ = true;
  b_.present(e_);
}

// Finds the screen point for a command. An object name uses the object's position at this moment
// and fails if it is not active; a written point goes through the float conversion, or through the
// exact double one in a replay.
bool ScriptRunner::target(const Command& c, float& sx, float& sy, std::string& err) {
  Vec3 w{c.x, c.y, 0};
  if (!c.hasXY) {
    Object* o = e_.findActivePath(c.arg);
    if (!o) {
      err = "no active object \"" + c.arg + "\"";
      return false;
    }
    w = o->position();
  } else if (replay_) {
    // A recorded point: back to the screen point the player touched.
    e_.worldToScreenExact(c.preciseX, c.preciseY, sx, sy);
    return true;
  }
  e_.worldToScreen(w, sx, sy);
  return true;
}

bool ScriptRunner::execute(const Command& c, std::string& err) {
  float sx = 0, sy = 0;
  switch (c.kind) {
    case Command::None:
      return true;
    case Command::Load:
      if (!e_.hasScene(c.arg)) {
        err = "no scene named \"" + c.arg + "\"";
        return false;
      }
      e_.loadScene(c.arg);
      // Tells the observer, so that a session being recorded while a script drives it gets the
      // same `load` line.
      if (InputObserver* o = e_.inputObserver()) o->command("load " + c.arg);
      return true;
    case Command::Tick:
      for (long long i = 0; i < c.n && !closed_; ++i) tickOnce();
      return true;
    case Command::Press:
      if (!target(c, sx, sy, err)) return false;
      // The move comes first so the pointer is already at the target when it goes down; the
      // recorder folds such a pair into one `press` line.
      e_.pointerMove(sx, sy);
      e_.pointerDown(sx, sy);
      return true;
    case Command::Move:
      if (!target(c, sx, sy, err)) return false;
      e_.pointerMove(sx, sy);
      return true;
    case Command::Release:
      // Where the last press or move left the pointer, even if not yet dispatched.
      e_.pointerUp(e_.queuedPointerX(), e_.queuedPointerY());
      return true;
    case Command::Tap:
      if (!target(c, sx, sy, err)) return false;
      e_.pointerMove(sx, sy);
      e_.pointerDown(sx, sy);
      // The press gets one tick of its own before the release. The release reuses the point found
      // before that tick, even if the object has moved since, and is left for a later tick.
      tickOnce();
      e_.pointerUp(sx, sy);
      return true;
    case Command::Text: {
      Object* o = e_.findActivePath(c.arg);
      if (!o) {
        err = "no active object \"" + c.arg + "\"";
        return false;
      }
      std::fprintf(out_, "text %s: %s\n", c.arg.c_str(), o->text().c_str());
      return true;
    }
    case Command::Object: {
      Object* o = e_.findAny(c.arg);
      // A missing object is an answer here, not an error, so a script can check that something is
      // gone; `text` fails instead.
      if (!o) {
        std::fprintf(out_, "object %s: none\n", c.arg.c_str());
        return true;
      }
      Vec3 p = o->position();
      Vec3 s = o->localScale();
      std::string spr = o->sprite() ? o->sprite()->name : "none";
      std::fprintf(out_, "object %s: active=%d x=%s y=%s z=%s sx=%s sy=%s sprite=%s\n", c.arg.c_str(),
                   o->activeInHierarchy() ? 1 : 0, num(p.x).c_str(), num(p.y).c_str(), num(p.z).c_str(),
                   num(s.x).c_str(), num(s.y).c_str(), spr.c_str());
      return true;
    }
    case Command::Field: {
      auto v = inspectRead(c.arg);
      if (!v) {
        err = "no inspectable field \"" + c.arg + "\"";
        return false;
      }
      std::fprintf(out_, "field %s: %s\n", c.arg.c_str(), v->c_str());
      return true;
    }
    case Command::Store:
      for (auto& [k, v] : store().all()) std::fprintf(out_, "store %s=%d\n", k.c_str(), v);
      return true;
    case Command::Set:
      store().setInt(c.arg, static_cast<int>(c.n));
      storeSetByScript(c.arg, static_cast<int>(c.n));
      if (InputObserver* o = e_.inputObserver()) o->command("set " + c.arg + " " + std::to_string(c.n));
      return true;
    // Reached when one of these comes after the scene was started, or when `scene` or `default`
    // opens a script without `seed`.
    case Command::Seed:
    case Command::Scene:
    case Command::Default:
      err = std::string(c.kind == Command::Seed ? "seed" : c.kind == Command::Scene ? "scene" : "default") +
            " belongs to the prelude at the start of a script (after a first `seed`)";
      return false;
    case Command::Sounds:
      std::fprintf(out_, "sounds: %d\n", e_.soundsPlayed());
      return true;
    case Command::Screenshot:
      if (Store* s = storeOrNull(); s && isSaveFile(s->path(), c.arg)) {
        err = "will not write a screenshot over the save (" + c.arg + ")";
        return false;
      }
      return b_.screenshot(e_, c.arg, err);
    case Command::Back:
      e_.back();
      return true;
    case Command::Type:
      // These two words stand for keys; any other word is typed as it is. Words are split at
      // blanks, so a space cannot be typed this way.
      if (c.arg == "<backspace>") e_.type(Engine::Typed::Erase);
      else if (c.arg == "<enter>") e_.type(Engine::Typed::Enter);
      else e_.type(Engine::Typed::Chars, c.arg);
      return true;
    case Command::Screen:
      e_.setScreenShape(ScreenShape{c.shape[0], c.shape[1], c.shape[2], c.shape[3], c.shape[4], c.shape[5]});
      return true;
  }
  return true;
}

// Marks the start as done before trying it, so a failed start is not repeated. Seeding comes
// before the scene load, so random draws made during the load use the given seed.
bool ScriptRunner::startNow(std::string& err) {
  started_ = true;
  if (!start_) {
    // Nothing to build: the scene is there; a prelude still seeds and loads.
    if (settings_.seedGiven) rng().seed(settings_.seed);
    if (!settings_.scene.empty() && !e_.loadSceneNow(settings_.scene)) {
      err = "no scene named \"" + settings_.scene + "\"";
      return false;
    }
    return true;
  }
  return start_(settings_, err);
}

bool ScriptRunner::runLine(std::string_view line, std::string& err) {
  Command c;
  bool ok = parseCommand(line, c, err);
  if (ok && !started_ && c.kind != Command::None) {
    // Only the very first command can open a prelude, because any other one sets started_ below.
    // replay_ is never cleared, so target() uses the double coordinates for the rest of the
    // script.
    if (c.kind == Command::Seed && !prelude_) prelude_ = replay_ = true;
    if (prelude_ && (c.kind == Command::Seed || c.kind == Command::Scene || c.kind == Command::Set ||
                     c.kind == Command::Default)) {
      if (c.kind == Command::Seed) {
        settings_.seedGiven = true;
        settings_.seed = c.seed;
      } else if (c.kind == Command::Scene) {
        settings_.scene = c.arg;
      } else if (c.kind == Command::Default) {
        settings_.defaults.emplace_back(c.arg, static_cast<int>(c.n));
      } else {
        // Written at once, so the values are in the store before the first scene is built.
        store().setInt(c.arg, static_cast<int>(c.n));
      }
      return true;
    }
    // For "seed 7", "scene A", "tick 5" the first two return above; `tick` gets here, builds the
    // scene and then runs.
    ok = startNow(err);
  }
  return ok && execute(c, err);
}

int ScriptRunner::run(std::FILE* in, bool flushEach) {
  std::string line;
  long lineNo = 0;
  // Output that fails: a reader that went away ends the run like the end of
  // input; any other failure (a full disk) is an error, never a success.
  auto outputFailed = [&](bool quitDone) {
    // Saves errno before other calls can change it. Clearing the error flag lets the second flush
    // fail afresh and report its own reason.
    int why = errno;
    std::clearerr(out_);
    if (std::fflush(out_) != 0) why = errno;  // the failure again, with its reason
    // The quit calls must run once: the loop passes false, the end of run() passes true because it
    // has already made them.
    if (!quitDone) e_.applicationQuit();
    if (readerGone(out_)) return 0;
    std::fprintf(stderr, "pawchain: cannot write the output: %s\n", std::strerror(why));
    return 2;
  };
  for (;;) {
    line.clear();
    int ch;
    bool any = false;
    while ((ch = std::fgetc(in)) != EOF) {
      any = true;
      if (ch == '\n') break;
      // One byte past the limit is kept so the parser can refuse the line.
      if (line.size() <= kMaxScriptLine) line.push_back(static_cast<char>(ch));
    }
    // EOF stands for both the end and a read error. After an error the partial line is dropped,
    // and lineNo + 1 names it since it was not counted yet.
    if (ch == EOF && std::ferror(in)) {
      int why = errno;
      std::fflush(out_);
      std::fprintf(stderr, "script:%ld: cannot read the script: %s\n", lineNo + 1, std::strerror(why));
      return 2;
    }
    // No byte before EOF means the input ended after a newline; a last line without a newline has
    // set `any` and still runs.
    if (!any) break;
    ++lineNo;
    std::string err;
    if (!runLine(line, err)) {
      std::fflush(out_);
      std::fprintf(stderr, "script:%ld: %s\n", lineNo, err.c_str());
      return 2;
    }
    if (flushEach) std::fflush(out_);
    if (std::ferror(out_)) return outputFailed(false);
    if (closed_) break;
  }
  // An empty script, or one with nothing but a prelude, still gets its first scene built before
  // quitting.
  if (!started_) {
    std::string err;
    if (!startNow(err)) {
      std::fflush(out_);
      std::fprintf(stderr, "script:%ld: %s\n", lineNo, err.c_str());
      return 2;
    }
  }
  e_.applicationQuit();
  // Buffered output shows a failure only when it is written out, so this last flush decides
  // between success and an error.
  if (std::fflush(out_) != 0 || std::ferror(out_)) return outputFailed(true);
  return 0;
}

}  // namespace eng
