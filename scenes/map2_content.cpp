// The second map: its page on the map scene and its board scene.
#include "progress/param.h"
#include "scenes/scenes.h"

namespace game {

// Steps of the map scene's record object that reach the second map's board.
void onMapEnteredHooks() {}

void buildMap2Page(param*) {}

void registerMap2Content(eng::Engine&) {}

}  // namespace game
