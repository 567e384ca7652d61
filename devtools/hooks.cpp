// Developer tools on the practice board, shown only in developer mode.
#include "scenes/scenes.h"

namespace game {

void buildDevTools() {}
void attachCellEditor(eng::Object*) {}
void resetDevToolsStatics() {}
void registerDevToolsContent(eng::Engine&) {}

}  // namespace game
