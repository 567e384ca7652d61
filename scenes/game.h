#pragma once
#include <string_view>

#include "platform/cli.h"
#include "platform/engine.h"

namespace game {

struct GameConfig {
  bool dev = false;  // developer mode: editor and record controls shown
  bool music = false;  // music on where the player has not chosen (window, browser)
};

// The configuration an entry's options give: developer mode as asked, music
// by default wherever there is sound (not headless).
GameConfig configFor(const eng::Options& opt);
// Registers sprites, clips, inspectable statics and the scenes.
void registerGame(eng::Engine& e, const GameConfig& cfg);
// Puts every class's statics back to their initial values (tests, fresh runs).
void resetAllStatics();
const GameConfig& config();

}  // namespace game
