#pragma once
// The second map's idle hint: after eight seconds without a touch, while the
// board takes taps, the tiles of its largest group (or a bomb when no group
// is left) glow until the next press. It only looks at the board.
#include <cstdint>

#include "platform/engine.h"

namespace game {

class pm2Hint : public eng::Behaviour {
 public:
  static constexpr int kRings = 16;
  eng::Object* ring[kRings] = {};
  eng::Object* cover[2] = {};  // panels that, when open, stop the hint

  void start() override;
  void update() override;

  bool shown() const { return up_; }
  int length() const { return len_; }
  int cell(int i) const { return i >= 0 && i < len_ ? cells_[i] : 0; }
  // The cells of the largest group of touching tiles of one kind (two or
  // more), else one bomb, into out (room for kRings); their number.
  static int findGroup(int* out);

 private:
  bool ready() const;
  void hide();
  uint64_t presses_ = 0;
  int idle_ = 0;
  int t_ = 0;
  int cells_[kRings] = {};
  int len_ = 0;
  bool up_ = false;
};

}  // namespace game
