#pragma once
#include <string_view>

#include "platform/engine.h"

namespace game {

struct GameConfig {
  bool dev = false;  // developer mode: editor and record controls shown
  bool music = false;  // music on where the player has not chosen (window, browser)
};

// Registers sprites, clips, inspectable statics and the scenes.
void registerGame(eng::Engine& e, const GameConfig& cfg);
// Puts every class's statics back to their initial values (tests, fresh runs).
void resetAllStatics();
const GameConfig& config();

}  // namespace game
