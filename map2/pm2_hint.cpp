/*
 * Lights up a possible move when the player has been idle, by laying pulsing rings over the cells
 * that findGroup picks from the board statics. Each tick first looks for a press, which restarts
 * the wait, then asks ready() whether the board can take a tap. The cells are chosen once per
 * showing and kept until hide() clears up_, so the rings stay on the same group.
 */
#include "map2/pm2_hint.h"

#include <cmath>
#include <cstdio>

#include "board/guide.h"
#include "map2/pm2.h"

namespace game {

int pm2Hint::findGroup(int* out) {
  bool seen[pm2::N] = {};
  int best = 0, bestStart = 0;
  int stack[pm2::N];
  // The isCell test comes first and guards the arrays: from cell 77 the step of 10 gives 87,
  // beyond the 78 entries.
  auto tile = [](int c) { return pm2::isCell(c) && pm2::pm2xxx[c] == 1 && pm2::pm2vvv[c] != 2; };
  // Flood fills in reading order; the first of the largest groups wins.
  for (int c = 11; c <= 77; ++c) {
    if (!tile(c) || seen[c]) continue;
    int n = 0, top = 0;
    stack[top++] = c;
    // Marked as seen when pushed, not when popped, so a cell enters the stack once and the stack
    // cannot outgrow N.
    seen[c] = true;
    while (top > 0) {
      const int x = stack[--top];
      ++n;
      for (int d : {-1, 1, -10, 10}) {
        const int y = x + d;
        if (tile(y) && !seen[y] && pm2::pm2sss[y] == pm2::pm2sss[c]) {
          seen[y] = true;
          stack[top++] = y;
        }
      }
    }
    if (n > best) {
      best = n;
      bestStart = c;
    }
  }
  if (best >= 2) {
    // The group again, in order from its first cell, up to the rings there are.
    bool in[pm2::N] = {};
    int len = 0, head = 0;
    out[len++] = bestStart;
    in[bestStart] = true;
    // Breadth first, so a group of 20 gives the 16 cells fewest steps from its first cell.
    while (head < len && len < kRings) {
      const int x = out[head++];
      for (int d : {-1, 1, -10, 10}) {
        const int y = x + d;
        if (len < kRings && tile(y) && !in[y] && pm2::pm2sss[y] == pm2::pm2sss[bestStart]) {
          in[y] = true;
          out[len++] = y;
        }
      }
    }
    return len;
  }
  for (int c = 11; c <= 77; ++c)
    if (pm2::isCell(c) && pm2::pm2xxx[c] == 3) {
      out[0] = c;
      return 1;
    }
  return 0;
}

void pm2Hint::start() {
  presses_ = eng::E().pressCount();
  hide();
}

bool pm2Hint::ready() const {
  pm2* b = pm2::current;
  if (!b || !pm2::pm2ClickTable || pm2::levelEnd || pm2::pause != 0 || pm2::click != 0 || pm2::clickBomb != 0)
    return false;
  if (b->game_fon && !b->game_fon->activeInHierarchy()) return false;
  for (eng::Object* c : cover)
    if (c && c->activeInHierarchy()) return false;
  return true;
}

void pm2Hint::update() {
  auto& e = eng::E();
  // The count also catches a press that began and ended between two ticks.
  const bool pressed = e.pressCount() != presses_ || e.pointerHeld();
  presses_ = e.pressCount();
  if (pressed) {
    idle_ = 0;
    hide();
    return;
  }
  // Stops one past the limit, so a long idle time cannot overflow it. It also counts while the
  // board is not ready.
  if (idle_ <= guide::kHintTicks) ++idle_;
  if (!ready() || idle_ <= guide::kHintTicks) {
    hide();
    return;
  }
  if (!up_) {
    len_ = findGroup(cells_);
    if (len_ == 0) return;
    for (int i = 0; i < len_; ++i) {
      eng::Object* o = pm2::cellObject(cells_[i]);
      // up_ is still false here, so the search runs again next tick.
      if (!o || o->position() != pm2::pm2v33[cells_[i]]) return;  // still falling
    }
    up_ = true;
    t_ = 0;
  }
  if (t_ > guide::kPulseTicks + 60) return;  // lit and still
  ++t_;
  for (int i = 0; i < len_; ++i) {
    eng::Object* r = ring[i];
    if (!r) continue;
    // Earlier cells run 4 ticks ahead of the next: with three cells the offsets are 12, 8 and 4.
    const float w = guide::breath(t_ + 4 * (len_ - i));
    const eng::Vec3 at = pm2::pm2v33[cells_[i]];
    r->setPosition({at.x, at.y, at.z - 0.3f});
    r->setLocalScale({1.0f + 0.1f * w, 1.0f + 0.1f * w, 1});
    r->setColor({1, 1, 1, 0.55f + 0.45f * w});
    r->setActive(true);
  }
}

void pm2Hint::hide() {
  if (!up_) return;
  for (eng::Object* r : ring)
    if (r) r->setActive(false);
  up_ = false;
}

}  // namespace game
