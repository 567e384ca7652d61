#include "board/click333.h"

namespace game {

// The shared chain selection, built once for the campaign board.
template class chainCell<tab3>;

namespace {
using T = tab3;
}  // namespace

// ---------------------------------------------------------------- per tick

void click333::update() {
  if (cell_ < 0) cell_ = chain::indexFromName(object()->name());
  ind = cell_;
  if (ind <= 10 || ind >= 78) return;
  glide(0.1f);
  if (!pic_) return;
  // Pulse while in the chain or the blast.
  if (T::vvv[ind] == 2 || T::bbb[ind] == 1) {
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
  const int kind = T::list.empty() ? -1 : T::sss[T::list[0]];
  const int s = T::sss[ind];
  eng::Color col{c.r, c.g, 1, 1};
  if (kind >= 0 && s != kind && T::bbb[ind] != 1) col = {c.r, c.g, 0.6f, s == kind + 10 ? 1.0f : 0.7f};
  pic_->setColor(col);
}

void click333::commit() {
  eng::E().playSound(udarClip);
  T::ClickTable = false;
  T::click = ind;
  T::pause = T::kMoveCommitted;
}

}  // namespace game
