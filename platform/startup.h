#pragma once
// The start-up sequence every entry takes (the window, headless and the
// browser): one order, so a step added for one is there for all.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/cli.h"

namespace eng {

class Backend;
class Engine;

// Each entry keeps its own rules where they differ (which save, which
// messages, what runs after), handed in as these steps.
struct StartSteps {
  // Opens the save after the backend is up (the window's save folder comes
  // from it) and installs it; false with the entry's own message printed.
  std::function<bool(Backend&)> openStore;
  // Registers the game's scenes, sprites and fields.
  std::function<void(Engine&, const Options&)> registerGame;
};

enum class Started { Ok, BackendFailed, StoreFailed, NoScene };

// In order: the engine installed, the generator seeded, the backend started
// and attached, the save opened, the game registered, the first scene
// (opt.scene) checked. `err` says why the backend could not start. Loads
// no scene: the entry decides when (a script's prelude may pick another).
Started startUp(Engine& engine, Backend& backend, const Options& opt, uint64_t seed, const StartSteps& steps,
                std::string& err);

}  // namespace eng
