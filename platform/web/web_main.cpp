// The browser build's start-up: options from the page's address, the store
// on the page's persistent folder, one animation-frame step, and the
// functions the page calls (input, page visibility, the script entry). The
// game itself is handed in by app/web_main.cpp.
#include "platform/web/web_game.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/announce.h"
#include "platform/cli.h"
#include "platform/engine.h"
#include "platform/frame_clock.h"
#include "platform/script.h"
#include "platform/startup.h"
#include "platform/store.h"
#include "platform/web/web_backend.h"

extern "C" {
// "--seed\n5\n--scene\nmain\n" built by the page from ?seed=&scene=&dev (malloc'd).
char* pw_page_arguments();
int pw_manual_clock();
int pw_storage_available();
void pw_storage_result(int persistent);
void pw_fatal(const char* message);
void pw_started();
void pw_sleep_until(double ms);
void pw_announce(const char* line, int len);
void pw_scene(const char* name);
}

namespace {

struct Game {
  eng::Engine engine;
  eng::Store store;
  eng::WebBackend backend;
  eng::FrameClock clock;
  // One runner for the page's life: lines handed over one call at a time
  // read as one script (its prelude, its line numbers).
  eng::ScriptRunner runner{engine, backend, stdout};
  bool manual;
  bool first = true;
  long scriptLines = 0;
  std::string scriptReply;
  // A scriptAsync run: its text, where the next line starts, and the ticks
  // still owed by the tick line it is in. The real-time clock waits meanwhile.
  bool asyncActive = false;
  std::string asyncText;
  size_t asyncAt = 0;
  long long asyncTicksLeft = 0;
  std::string shownScene;  // the scene the page was last told about
  // The sleep timer's step ran the ticks of a frame that is to be drawn:
  // the next animation frame draws it, whatever tick it falls on.
  bool frameOwed = false;
  explicit Game(bool m) : backend(m), manual(m) {}
};
Game* g_game = nullptr;

void step(void*) {
  Game& g = *g_game;
  // The page names the scene for screen readers.
  if (g.engine.sceneName() != g.shownScene) {
    g.shownScene = g.engine.sceneName();
    pw_scene(g.shownScene.c_str());
  }
  if (g.first) {
    g.first = false;
    g.backend.drawIfChanged(g.engine, true);
    return;
  }
  if (g.manual || g.asyncActive) {
    // Ticks come from the script entry; frames show what they did.
    g.backend.drawIfChanged(g.engine, false);
    return;
  }
  eng::FrameClock::Step s = g.clock.step(g.engine, g.backend.nowMs(), g.backend.redrawOwed());
  if (s.draw || g.frameOwed) g.backend.drawIfChanged(g.engine, false);
  g.frameOwed = false;
  // Nothing moves: no animation frames until input (or anything else that
  // changes the picture) wakes the loop, or until the clock has work.
  if (s.waitForInput) pw_sleep_until(s.wakeAtMs);
}

// The most ticks one line may ask of the synchronous entry: a page frozen
// for minutes is never what a caller meant (scriptAsync takes any count).
constexpr long long kMaxSyncTicks = 1000000;

std::string numberedError(long line, const std::string& err) {
  char head[32];
  std::snprintf(head, sizeof head, "script:%ld: ", line);
  return head + err;
}

// The next line of `all` from `at` (moving `at` past it); false at the end.
// A trailing newline ends the last line; it does not start another.
bool nextLine(std::string_view all, size_t& at, std::string_view& line) {
  if (at == std::string_view::npos || (at >= all.size() && at > 0)) return false;
  size_t nl = all.find('\n', at);
  line = all.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
  at = nl == std::string_view::npos ? std::string_view::npos : nl + 1;
  return true;
}

}  // namespace

extern "C" {

// The sleeping page's timer: the ticks that came due run here, and the
// animation frames start again only for a frame with something new to draw
// (or input). A still page is then woken by a timer alone, without the
// browser's frame machinery, which costs far more than the ticks.
// Returns when to call again, or -1: start the animation frames.
EMSCRIPTEN_KEEPALIVE double pawweb_timer_step() {
  if (!g_game) return -1;
  Game& g = *g_game;
  // A hidden page has no animation frames and so no ticks until it is
  // shown again: the timer leaves it to them.
  if (g.first || g.manual || g.asyncActive || g.backend.pageIsHidden()) return -1;
  eng::FrameClock::Step s = g.clock.step(g.engine, g.backend.nowMs(), g.backend.redrawOwed());
  if (s.draw && g.backend.wantsFrame(g.engine)) {
    g.frameOwed = true;
    return -1;
  }
  return s.waitForInput ? s.wakeAtMs : -1;
}

EMSCRIPTEN_KEEPALIVE void pawweb_pointer(int kind, int id, int mouse, float x, float y) {
  if (g_game) g_game->backend.pointer(g_game->engine, kind, id, mouse != 0, x, y);
}

// The screen's size in CSS pixels and its safe-area insets.
EMSCRIPTEN_KEEPALIVE void pawweb_screen(int w, int h, int top, int right, int bottom, int left) {
  if (g_game) g_game->engine.screenResized(eng::ScreenShape{w, h, top, right, bottom, left});
}

EMSCRIPTEN_KEEPALIVE void pawweb_page_hidden() {
  if (g_game) g_game->backend.pageHidden(g_game->engine);
}

EMSCRIPTEN_KEEPALIVE void pawweb_page_shown() {
  if (g_game) g_game->backend.pageShown();
}

EMSCRIPTEN_KEEPALIVE void pawweb_context_restored() {
  if (g_game) g_game->backend.contextRestored();
}

EMSCRIPTEN_KEEPALIVE void pawweb_invalidate() {
  if (g_game) g_game->backend.invalidate();
}

// Where a world point is drawn, in canvas pixels (for tests that touch objects).
EMSCRIPTEN_KEEPALIVE float pawweb_world_to_canvas(float wx, float wy, int axis) {
  if (!g_game) return 0;
  float sx = 0, sy = 0, px = 0, py = 0;
  g_game->engine.worldToScreen({wx, wy, 0}, sx, sy);
  g_game->backend.virtualToCanvas(sx, sy, px, py);
  return axis == 0 ? px : py;
}

// The platform's "back" (the browser's back button, Android's back gesture,
// Escape): the game's back action, dispatched in the next tick. The game
// always takes it (on the map it only closes what is open), so the page
// keeps its history entry and a back press never leaves the game.
EMSCRIPTEN_KEEPALIVE int pawweb_back() {
  if (!g_game) return 0;
  g_game->engine.back();
  return 1;
}

// Runs script lines exactly as --script does, its output and the game's
// own log on standard output (the page collects the lines of the call), and
// returns "" or the message the desktop prints on standard error for a bad
// line. Lines are counted across calls, as the desktop counts them in its file.
EMSCRIPTEN_KEEPALIVE const char* pawweb_script(const char* text, int len) {
  Game& g = *g_game;
  g.scriptReply.clear();
  std::string_view all(text, static_cast<size_t>(len > 0 ? len : 0));
  std::string_view line;
  size_t at = 0;
  std::string err;
  while (nextLine(all, at, line)) {
    ++g.scriptLines;
    eng::Command c;
    if (eng::parseCommand(line, c, err) && c.kind == eng::Command::Tick && c.n > kMaxSyncTicks) {
      g.scriptReply = numberedError(g.scriptLines, "tick " + std::to_string(c.n) + " is more than " +
                                                       std::to_string(kMaxSyncTicks) +
                                                       " at once here (use pawchain.scriptAsync)");
      break;
    }
    if (!g.runner.runLine(line, err)) {
      g.scriptReply = numberedError(g.scriptLines, err);
      break;
    }
  }
  std::fflush(stdout);
  return g.scriptReply.c_str();
}

// scriptAsync: the same lines run in slices of about `budgetMs` of work, so
// the page keeps drawing and taking input between them. A long tick line is
// cut into as many slices as it needs; the output is that of one run.
EMSCRIPTEN_KEEPALIVE void pawweb_script_async_begin(const char* text, int len) {
  Game& g = *g_game;
  g.asyncText.assign(text, static_cast<size_t>(len > 0 ? len : 0));
  g.asyncAt = 0;
  g.asyncTicksLeft = 0;
  g.asyncActive = true;
  g.scriptReply.clear();
}

// 1: more to run, 0: finished, -1: a bad line (pawweb_script_error says which).
EMSCRIPTEN_KEEPALIVE int pawweb_script_async_step(double budgetMs) {
  Game& g = *g_game;
  if (!g.asyncActive) return 0;
  const double end = emscripten_get_now() + budgetMs;
  std::string_view all(g.asyncText);
  std::string err;
  int status = 1;
  while (status == 1 && emscripten_get_now() < end) {
    if (g.asyncTicksLeft > 0) {
      eng::Command c;
      c.kind = eng::Command::Tick;
      c.n = 1;
      g.runner.execute(c, err);
      --g.asyncTicksLeft;
      continue;
    }
    std::string_view line;
    if (!nextLine(all, g.asyncAt, line)) {
      status = 0;
      break;
    }
    ++g.scriptLines;
    eng::Command c;
    bool ok = eng::parseCommand(line, c, err);
    if (ok && c.kind == eng::Command::Tick) {
      // "tick 0" starts the script as the tick would; the ticks follow one by one.
      ok = g.runner.runLine("tick 0", err);
      g.asyncTicksLeft = c.n;
    } else if (ok) {
      ok = g.runner.runLine(line, err);
    }
    if (!ok) {
      g.scriptReply = numberedError(g.scriptLines, err);
      status = -1;
    }
  }
  std::fflush(stdout);
  if (status != 1) {
    g.asyncActive = false;
    g.asyncText.clear();
    g.asyncText.shrink_to_fit();
    g.asyncTicksLeft = 0;
    // The real-time clock picks up from now, not from before the run.
    g.clock.start(g.backend.nowMs());
  }
  return status;
}

EMSCRIPTEN_KEEPALIVE const char* pawweb_script_error() { return g_game ? g_game->scriptReply.c_str() : ""; }

}  // extern "C"

int eng::runWebGame(const std::function<void(Engine&, const Options&)>& registerGame) {
  std::vector<std::string> args;
  if (char* a = pw_page_arguments()) {
    std::string s(a);
    std::free(a);
    size_t at = 0;
    while (at < s.size()) {
      size_t nl = s.find('\n', at);
      if (nl == std::string::npos) nl = s.size();
      args.push_back(s.substr(at, nl - at));
      at = nl + 1;
    }
  }
  eng::Options opt;
  std::string err;
  if (!eng::parseOptions(args, opt, err)) {
    pw_fatal(("The address has a bad option: " + err).c_str());
    return 1;
  }

  g_game = new Game(pw_manual_clock() != 0);
  Game& g = *g_game;
  eng::setAnnouncer([](std::string_view line) { pw_announce(line.data(), static_cast<int>(line.size())); });
  // Script-driven pages keep the 9:16 screen, as the desktop's scripts do.
  if (g.manual) g.engine.setFollowScreen(false);
  // A page on the manual clock is a test's: it plays as a headless run
  // does (no music unless the script switches it on).
  if (g.manual) opt.headless = true;
  eng::StartSteps steps;
  steps.openStore = [&g](eng::Backend&) {
    eng::setStore(&g.store);
    bool persistent = pw_storage_available() && g.store.openDir(g.backend.saveFolder());
    if (!persistent) g.store.openMemory();
    pw_storage_result(persistent ? 1 : 0);
    return true;
  };
  steps.registerGame = registerGame;
  const uint64_t seed = opt.seedGiven ? opt.seed : static_cast<uint64_t>(std::time(nullptr));
  switch (eng::startUp(g.engine, g.backend, opt, seed, steps, err)) {
    case eng::Started::Ok:
      break;
    case eng::Started::BackendFailed:
      pw_fatal(("The game cannot start: " + err).c_str());
      return 1;
    case eng::Started::StoreFailed:
      return 1;
    case eng::Started::NoScene:
      pw_fatal(("The address names no scene \"" + opt.scene + "\".").c_str());
      return 1;
  }
  g.engine.loadSceneNow(opt.scene);
  // A phone left alone sleeps up to two seconds at a time, once still for
  // 16 s (each wake-up costs the browser far more than the ticks it runs;
  // they were most of a resting page's CPU).
  g.clock.setLongestStillSleep(120);
  g.clock.start(g.backend.nowMs());
  pw_started();
  // 0 frames a second: the browser's animation frames (60, 90 or 120 Hz;
  // none while the page is hidden). The clock keeps 60 ticks a second.
  emscripten_set_main_loop_arg(step, nullptr, 0, 0);
  return 0;
}
