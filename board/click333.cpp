/*
 * Runs a campaign tile's full tick and hands a committed chain to the board. update() calls
 * refresh(), which glides and restyles the tile and takes a snapshot if nothing changed; later
 * ticks that match the snapshot skip the work. commit() starts the countdown that tab3 plays out.
 */
#include "board/click333.h"

namespace game {

// ---------------------------------------------------------------- per tick

click333::Look click333::look() const {
  const ChainBoard& b = board_;
  return {b.vvv[ind], b.bbb[ind], b.sss[ind], b.list.empty() ? -1 : b.sss[b.list[0]]};
}

void click333::refresh() {
  if (cell_ < 0) cell_ = chain::indexFromName(object()->name());
  ind = cell_;
  still_ = false;
  if (ind <= 10 || ind >= 78) return;
  const eng::Object* self = object();
  const Look now = look();
  // Both counts are read before glide() and restyle(), so a write by either that raises them keeps
  // the tile from being marked still.
  const uint32_t selfBefore = self->changes(), picBefore = pic_ ? pic_->changes() : 0;
  const bool onSlot = glide(0.1f);
  if (!pic_) return;
  restyle();
  still_ = onSlot && now.vvv != 2 && now.bbb != 1 && self->changes() == selfBefore && pic_->changes() == picBefore;
  if (still_) {
    seen_ = now;
    slotSeen_ = board_.v33[ind];
    selfSeen_ = selfBefore;
    picSeen_ = picBefore;
  }
}

void click333::restyle() {
  // Pulse while in the chain or the blast.
  if (board_.vvv[ind] == 2 || board_.bbb[ind] == 1) {
    eng::Vec3 s = pic_->localScale();
    if (viborAnim == 1) {
      s.x += 0.02f;
      s.y += 0.02f;
      if (static_cast<double>(s.x) > 2.3) viborAnim = -1;
    } else {
      s.x -= 0.02f;
      s.y -= 0.02f;
      if (static_cast<double>(s.x) < 1.8) viborAnim = 1;
    }
    pic_->setLocalScale(s);
  } else {
    pic_->setLocalScale({razmer1, razmer1, 1});
  }
  // Dim the kinds the chain cannot take. The colour set here always has
  // alpha 1 for a pulsing tile, as the pulse asks.
  const int kind = board_.list.empty() ? -1 : board_.sss[board_.list[0]];
  const int s = board_.sss[ind];
  eng::Color col{c.r, c.g, 1, 1};
  // With chain kind 2, a tile of kind 12 (its bomb) keeps alpha 1 and one of kind 3 drops to 0.7;
  // both lose blue.
  if (kind >= 0 && s != kind && board_.bbb[ind] != 1) col = {c.r, c.g, 0.6f, s == kind + 10 ? 1.0f : 0.7f};
  pic_->setColor(col);
}

void click333::commit() {
  eng::E().playSound(udarClip);
  board_.ClickTable = false;
  board_.click = ind;
  // The next countdown step lowers this 30 to 29, where clickBlock() needs click to be set.
  board_.pause = tab3::kMoveCommitted;
}

}  // namespace game
