#include "practice/click_tab.h"

namespace game {

void clickTab::update() {
  if (!readIndex()) return;
  glide(1.0f);
}

void clickTab::commit() {
  board_.ClickTable = false;
  board_.click = ind;
  board_.pause = tab::kMoveReleased;
}

}  // namespace game
