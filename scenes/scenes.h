#pragma once
#include "platform/engine.h"
#include "scenes/build.h"

namespace game {
class tab3;
class param;
void buildMainScene();
void buildPlay333Scene();
// The practice board.
void buildPlayScene();
// The cat screen.
void buildLevelScene();
// Result screens, long-chain reward and in-level buttons of the campaign board.
void buildCampaignScreens(tab3* t);
// The second map's page of level buttons at x = 20 of the map scene.
void buildMap2Page(param* p);
// Scenes, sprites and statics of the second map.
void registerMap2Content(eng::Engine& e);
// Developer tools of the practice board (developer mode only): the buttons,
// and the wall editor's handler on each practice cell object.
void buildDevTools();
void attachCellEditor(eng::Object* cell);
void resetDevToolsStatics();
void registerDevToolsContent(eng::Engine& e);
// A scene's builder, then the fitting to the screen's shape.
template <void (*Build)()>
void fitted() {
  Build();
  build::fitToScreen();
}
}  // namespace game
