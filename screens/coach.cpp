/*
 * Shows whether the coming hit keeps up with the dogs still to beat, and shows a note about bombs
 * once. paceCue::update() feeds the board's shared tab3 values to paceOf() and colours the preview
 * and marker by the result; bombNote::update() waits for a quiet board and records in the store
 * that the note was seen.
 */
#include "screens/coach.h"

#include "board/tab3.h"
#include "platform/store.h"

namespace game {

// With 3 dogs, the current one at 40, full health 100 and 7 moves, left is 40 + 2 * 100 = 240 and
// need is (240 + 6) / 7 = 35, rounded up. No moves left counts as one, which avoids dividing by
// zero.
Pace paceOf(int preview, int cells, int dogsLeft, int dogHp, int dogFullHp, int movesLeft) {
  Pace p;
  p.damage = tab3::vipAttack(tab3::band(preview, cells));
  if (dogsLeft > 0) p.left = (dogHp > 0 ? dogHp : 0) + static_cast<long long>(dogsLeft - 1) * (dogFullHp > 0 ? dogFullHp : 0);
  const long long moves = movesLeft > 0 ? movesLeft : 1;
  p.need = (p.left + moves - 1) / moves;
  return p;
}

// ---------------------------------------------------------------- paceCue

void paceCue::start() {
  if (preview) base_ = preview->textStyle().color;
  if (marker) marker->setActive(false);
}

void paceCue::update() {
  tab3* b = tab3::current;
  int want = 0;
  Pace p;
  if (b && !tab3::list.empty() && !b->levelOver && tab3::dog1 > 0) {
    p = paceOf(b->dogAttack, static_cast<int>(tab3::list.size()), tab3::dog1, tab3::dogH, tab3::dogH1, tab3::hod);
    want = p.kept() ? 1 : 2;
  }
  if (want == state_ && (want == 0 || p.need == shownNeed_)) return;  // nothing to redraw
  state_ = want;
  shownNeed_ = p.need;
  static constexpr eng::Color kKept{0.5f, 1.0f, 0.45f, 1}, kShort{1.0f, 0.62f, 0.5f, 1};
  const eng::Color c = want == 1 ? kKept : want == 2 ? kShort : base_;
  if (preview) {
    eng::TextStyle st = preview->textStyle();
    st.color = c;
    preview->setTextStyle(st);
  }
  if (!marker) return;
  marker->setActive(want != 0);
  if (want == 0) return;
  // The bar shows the current dog; a need beyond it puts the notch at the
  // bar's empty end (this dog must go down, and more).
  float k = 0;
  // The notch marks what a hit of exactly need would leave: health 80 of 100 and a need of 30 give
  // 0.5.
  if (tab3::dogH1 > 0 && p.need < tab3::dogH) k = static_cast<float>(tab3::dogH - p.need) / static_cast<float>(tab3::dogH1);
  if (k > 1) k = 1;
  const eng::Vec3 at = marker->position();
  marker->setPosition({barLeft + barWidth * k, at.y, at.z});
  marker->setColor(c);
}

// ---------------------------------------------------------------- bombNote

void bombNote::start() {
  done_ = eng::store().hasKey(kKey);
  if (note) note->setActive(false);
}

void bombNote::update() {
  if (done_) return;
  if (shown_) {
    if (eng::E().pressCount() == presses_) return;
    // Seen: the press after it ends the note for good.
    eng::store().setInt(kKey, 1);
    done_ = true;
    shown_ = false;
    if (note) note->setActive(false);
    return;
  }
  tab3* b = tab3::current;
  if (!b || b->levelOver || !tab3::ClickTable || !tab3::list.empty() || eng::E().pointerHeld()) return;
  bool bomb = false;
  for (int k = 0; k < 5; ++k) bomb |= tab3::bombEst[k] != 0;
  if (!bomb) return;
  shown_ = true;
  // Taken while no pointer is held, so it takes a fresh press to end the note.
  presses_ = eng::E().pressCount();
  if (note) note->setActive(true);
}

}  // namespace game
