#pragma once
#include <functional>

#include "platform/cli.h"
#include "platform/engine.h"

namespace eng {

// Starts the game in the page: reads the options from the address, opens the
// store, calls `registerGame` and hands the loop to the browser's animation
// frames. Returns at once (the page keeps running); non-zero when the game
// cannot start (the page then shows why).
int runWebGame(const std::function<void(Engine&, const Options&)>& registerGame);

}  // namespace eng
