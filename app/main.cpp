// pawchain entry point: options, backend choice, the loop.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/transfer_cli.h"
#include "platform/cli.h"
#include "platform/engine.h"
#include "platform/frame_clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/module_stamp.h"
#include "platform/random.h"
#include "platform/replay.h"
#include "platform/save_files.h"
#include "platform/script.h"
#include "platform/startup.h"
#include "platform/store.h"
#include "progress/settings.h"
#include "scenes/game.h"
#ifdef PAWCHAIN_HAS_WINDOW
#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "platform/module_check.h"
#endif

#ifndef PAWCHAIN_MODULE_DIR
#define PAWCHAIN_MODULE_DIR "../lib/pawchain"
#endif

namespace {

#ifdef PAWCHAIN_HAS_WINDOW
// The window backend lives in pawchain-window.so beside the executable (the
// build tree) or in the installed module folder, found relative to the
// executable so an installed game runs from anywhere; loaded only when a
// window is wanted, and checked first: a damaged file would crash the loader.
eng::Backend* loadWindowBackend(std::string& err) {
  char exe[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string dir = ".";
  if (n > 0) {
    exe[n] = 0;
    dir = exe;
    dir = dir.substr(0, dir.rfind('/'));
  }
  void* h = nullptr;
  for (const std::string& p : {dir + "/pawchain-window.so", dir + "/" PAWCHAIN_MODULE_DIR "/pawchain-window.so",
                               dir + "/../lib/pawchain/pawchain-window.so"}) {
    if (access(p.c_str(), F_OK) != 0) continue;
    if (std::string why; !eng::checkModuleFile(p, PAWCHAIN_WINDOW_STAMP, why)) {
      err = p + " is damaged: " + why + "; reinstall the game, or use --headless";
      return nullptr;
    }
    h = dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h) break;
    if (err.empty()) err = dlerror();
  }
  if (!h && err.empty()) err = "pawchain-window.so is not installed beside " + dir;
  if (!h) return nullptr;
  using Create = eng::Backend* (*)();
  auto create = reinterpret_cast<Create>(dlsym(h, "pawchain_create_window_backend"));
  if (!create) {
    err = "pawchain-window.so has no entry point";
    return nullptr;
  }
  return create();
}
#endif

int runRealtime(eng::Engine& e, eng::Backend& b) {
  // Logic runs at exactly 60 ticks per second of real time; frames are drawn
  // only when something visible changed, so a quiet screen costs little.
  eng::FrameClock clock;
  clock.start(b.nowMs());
  b.present(e, true);
  // Measuring start-up: leave as soon as the first frame is on screen.
  if (std::getenv("PAWCHAIN_EXIT_AFTER_FIRST_FRAME")) return 0;
  while (b.pump(e)) {
    eng::FrameClock::Step s = clock.step(e, b.nowMs(), b.redrawOwed());
    if (s.draw) b.present(e);
    double wait = s.wakeAtMs - b.nowMs();
    if (s.waitForInput) b.waitEvents(wait);
    else if (wait > 0) b.sleepMs(wait);
  }
  e.applicationQuit();
  return 0;
}

// One copy of the game per save folder: a second one would write its stale
// record over the first one's progress when it quits.
bool lockSave(eng::SaveLock& lock, const std::string& dir) {
  switch (lock.acquire(dir)) {
    case eng::SaveLock::HeldElsewhere:
      std::fprintf(stderr, "pawchain: another copy of the game is using the save in %s; close it first\n",
                   dir.c_str());
      return false;
    case eng::SaveLock::NotAFile:
      std::fprintf(stderr,
                   "pawchain: cannot lock the save: %s is not a regular file, so another copy of the game could "
                   "share the save; remove it and start again\n",
                   lock.lockPath().c_str());
      return false;
    default:
      return true;  // Unavailable: the store retries the lock before it writes
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Output whose reader went away is an error to handle, not a reason to die.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  eng::Options opt;
  std::string err;
  if (!eng::parseOptions(args, opt, err)) {
    std::fprintf(stderr, "pawchain: %s\n%s\n", err.c_str(), eng::usageLine());
    return 2;
  }
  if (opt.help) {
    std::printf("%s\n", eng::usageLine());
    std::printf(
        "  --headless       no window and no sound; the clock moves only with the script\n"
        "  --seed N         seed of the game's random generator (same seed, same game)\n"
        "  --save-dir DIR   keep progress in DIR/progress.db\n"
        "  --scene NAME     first scene: main, play333, playMap2, play, level\n"
        "  --script FILE|-  run commands from FILE or standard input\n"
        "  --record FILE    write what you do as a replay script (for bug reports)\n"
        "  --dev            developer mode (level editor and record controls)\n"
        "  --export FILE    write the save's progress to FILE (- for standard output) and exit\n"
        "  --import FILE    replace the save's progress with FILE's (- for standard input) and exit;\n"
        "                   asks first when the save is further on (--yes: replace without asking)\n");
    return 0;
  }
  if (opt.version) {
    std::printf("pawchain %s\n", PAWCHAIN_VERSION);
    return 0;
  }

  // Moving progress between devices needs no game: the save only.
  if (!opt.exportFile.empty() || !opt.importFile.empty()) {
    std::string dir = opt.saveDir.empty() ? eng::userDataFolder("pawchain", "pawchain") : opt.saveDir;
    if (dir.empty()) {
      std::fprintf(stderr, "pawchain: no per-user data folder (set HOME or use --save-dir)\n");
      return 1;
    }
    return opt.exportFile.empty() ? app::importProgress(dir, opt.importFile, opt.yes)
                                  : app::exportProgress(dir, opt.exportFile);
  }

  eng::Engine engine;
  // Headless runs are reproducible by default; the window game is not.
  uint64_t seed = opt.seedGiven ? opt.seed : opt.headless ? 1 : static_cast<uint64_t>(std::time(nullptr));

  std::unique_ptr<eng::Backend> backend;
#ifdef PAWCHAIN_HAS_WINDOW
  if (!opt.headless) {
    backend.reset(loadWindowBackend(err));
    if (!backend) {
      std::fprintf(stderr, "pawchain: cannot load the window backend: %s\n", err.c_str());
      return 1;
    }
  }
#else
  if (!opt.headless) {
    std::fprintf(stderr, "pawchain: this build has no window backend; use --headless\n");
    return 1;
  }
#endif
  if (!backend) backend = std::make_unique<eng::HeadlessBackend>();

  eng::SaveLock saveLock;
  eng::Store store;
  eng::StartSteps steps;
  steps.openStore = [&](eng::Backend& b) {
    // A file size limit makes a write fail (and the store keep it pending)
    // instead of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    eng::setStore(&store);
    // A lock that could not be made yet (a read-only folder) is made before
    // the save is opened: the store waits for it.
    auto guardWith = [&saveLock](const std::string& dir) {
      return [&saveLock, dir] { return saveLock.held() || saveLock.acquire(dir) == eng::SaveLock::Held; };
    };
    if (!opt.saveDir.empty()) {
      if (!lockSave(saveLock, opt.saveDir)) return false;
      store.setOpenGuard(guardWith(opt.saveDir));
      store.openDir(opt.saveDir);
    } else if (opt.headless) {
      store.openMemory();  // never the player's real progress
    } else {
      std::string dir = b.saveFolder();
      if (dir.empty()) {
        std::fprintf(stderr, "pawchain: no per-user data folder (set HOME or use --save-dir); progress will not be saved\n");
        store.openMemory();
      } else {
        if (!lockSave(saveLock, dir)) return false;
        store.setOpenGuard(guardWith(dir));
        store.openDir(dir);
      }
    }
    return true;
  };
  steps.registerGame = [](eng::Engine& e, const eng::Options& o) { game::registerGame(e, game::configFor(o)); };
  switch (eng::startUp(engine, *backend, opt, seed, steps, err)) {
    case eng::Started::Ok:
      break;
    case eng::Started::BackendFailed:
      std::fprintf(stderr, "pawchain: cannot start: %s\n", err.c_str());
      return 1;
    case eng::Started::StoreFailed:
      return 1;  // lockSave said why
    case eng::Started::NoScene:
      std::fprintf(stderr, "pawchain: no scene named \"%s\"\n%s\n", opt.scene.c_str(), eng::usageLine());
      return 2;
  }
  eng::Recorder recorder(engine);
  if (!opt.record.empty() && eng::isSaveFile(store.path(), opt.record)) {
    std::fprintf(stderr, "pawchain: will not write a replay over the save (%s)\n", opt.record.c_str());
    return 2;
  }
  if (!opt.record.empty() && !recorder.open(opt.record, opt.script, err)) {
    std::fprintf(stderr, "pawchain: %s\n", err.c_str());
    return 1;
  }
  // The first scene; a replay's prelude may choose the seed and the scene.
  auto start = [&](const eng::ScriptStart& s, std::string& why) {
    const std::string& scene = s.scene.empty() ? opt.scene : s.scene;
    if (!engine.hasScene(scene)) {
      why = "no scene named \"" + scene + "\"";
      return false;
    }
    if (s.seedGiven) eng::rng().seed(seed = s.seed);
    for (auto& [key, value] : s.defaults)
      if (!game::settings::setDefault(key, value)) {
        why = "no setting \"" + key + "\" to give a default";
        return false;
      }
    if (!opt.record.empty())
      recorder.begin(seed, scene, PAWCHAIN_VERSION, opt.dev,
                     {{game::settings::kMusicKey, game::settings::musicDefault ? 1 : 0}});
    return engine.loadSceneNow(scene);
  };

  int rc = 0;
  if (!opt.script.empty()) {
    std::FILE* in = opt.script == "-" ? stdin : std::fopen(opt.script.c_str(), "r");
    if (!in) {
      std::fprintf(stderr, "pawchain: cannot read the script %s\n", opt.script.c_str());
      return 2;
    }
    // A script sees the 9:16 screen whatever the window's shape (its
    // coordinates and outputs stay the same), unless it sets one itself.
    engine.setFollowScreen(false);
    eng::ScriptRunner runner(engine, *backend, stdout);
    runner.setStart(start);
    rc = runner.run(in, opt.script == "-");
    if (in != stdin) std::fclose(in);
  } else if (start({}, err) && backend->realtime()) {
    rc = runRealtime(engine, *backend);
  } else {
    engine.tick();
    engine.applicationQuit();
  }
  recorder.finish();
  std::fflush(stdout);
  backend->shutdown();
  return rc;
}
