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

#include "platform/cli.h"
#include "platform/engine.h"
#include "platform/frame_clock.h"
#include "platform/random.h"
#include "platform/script.h"
#include "platform/store.h"
#include "platform/web/web_backend.h"

extern "C" {
// "--seed\n5\n--scene\nmain\n" built by the page from ?seed=&scene=&dev (malloc'd).
char* pw_page_arguments();
int pw_manual_clock();
int pw_storage_available();
void pw_storage_result(int persistent);
void pw_schedule_sync();
void pw_fatal(const char* message);
void pw_started();
void pw_sleep_until(double ms);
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
  explicit Game(bool m) : backend(m), manual(m) {}
};
Game* g_game = nullptr;

void step(void*) {
  Game& g = *g_game;
  if (g.first) {
    g.first = false;
    g.backend.drawIfChanged(g.engine, true);
    return;
  }
  if (g.manual) {
    // Ticks come from the script entry; frames show what they did.
    g.backend.drawIfChanged(g.engine, false);
    return;
  }
  eng::FrameClock::Step s = g.clock.step(g.engine, g.backend.nowMs());
  if (s.draw) g.backend.drawIfChanged(g.engine, false);
  // Nothing moves: no animation frames until input (or anything else that
  // changes the picture) wakes the loop, or until the clock has work.
  if (s.waitForInput) pw_sleep_until(s.wakeAtMs);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void pawweb_pointer(int kind, int id, int mouse, float x, float y) {
  if (g_game) g_game->backend.pointer(g_game->engine, kind, id, mouse != 0, x, y);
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
  std::string err;
  size_t at = 0;
  for (;;) {
    size_t nl = all.find('\n', at);
    std::string_view line = all.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
    // A trailing newline ends the last line; it does not start another.
    if (nl == std::string_view::npos && line.empty() && at > 0) break;
    ++g.scriptLines;
    if (!g.runner.runLine(line, err)) {
      char head[32];
      std::snprintf(head, sizeof head, "script:%ld: ", g.scriptLines);
      g.scriptReply = head + err;
      break;
    }
    if (nl == std::string_view::npos) break;
    at = nl + 1;
  }
  std::fflush(stdout);
  return g.scriptReply.c_str();
}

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
  eng::setEngine(&g.engine);
  eng::rng().seed(opt.seedGiven ? opt.seed : static_cast<uint64_t>(std::time(nullptr)));
  if (!g.backend.init(g.engine, err)) {
    pw_fatal(("The game cannot start: " + err).c_str());
    return 1;
  }

  eng::setStore(&g.store);
  bool persistent = pw_storage_available() && g.store.openDir(g.backend.saveFolder());
  if (!persistent) g.store.openMemory();
  pw_storage_result(persistent ? 1 : 0);
  // Every write reaches the page's storage by a sync, started after the
  // current step (so a group of writes makes one sync).
  if (persistent) g.store.setWriteObserver([](std::string_view, int) { pw_schedule_sync(); });

  // A page on the manual clock is a test's: it plays as a headless run
  // does (no music unless the script switches it on).
  if (g.manual) opt.headless = true;
  registerGame(g.engine, opt);
  if (!g.engine.hasScene(opt.scene)) {
    pw_fatal(("The address names no scene \"" + opt.scene + "\".").c_str());
    return 1;
  }
  g.engine.loadSceneNow(opt.scene);
  g.clock.start(g.backend.nowMs());
  pw_started();
  // 0 frames a second: the browser's animation frames (60, 90 or 120 Hz;
  // none while the page is hidden). The clock keeps 60 ticks a second.
  emscripten_set_main_loop_arg(step, nullptr, 0, 0);
  return 0;
}
