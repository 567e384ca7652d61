#include "practice/click_tab.h"

namespace game {

template class chainCell<tab>;

void clickTab::update() {
  if (!readIndex()) return;
  glide(1.0f);
}

void clickTab::commit() {
  tab::ClickTable = false;
  tab::click = ind;
  tab::pause = tab::kMoveReleased;
}

}  // namespace game
