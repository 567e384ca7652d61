#pragma once
#include "board/chain_cell.h"
#include "practice/tab.h"

namespace game {

// Cell handler on every practice tile: the campaign board's chain selection
// without sounds, path marks (only the head mark on the pressed cell), pulse
// or dimming; tiles glide ten times faster.
class clickTab : public chainCell {
 public:
  clickTab() : chainCell(tab::board) { marks = false; }
  void update() override;

 protected:
  // A released chain resolves like an automatic move on this board's
  // countdown: removal on the next tick (99), end of move at 80, input at 1.
  void commit() override;
};

}  // namespace game
