#pragma once
// Aids of the campaign board that teach what wins: the pace cue on the
// damage preview while a chain is held, and the first-bomb note. Like the
// guidance they only look at the board: no random numbers, no change of
// board state, and no stored value but the note's own "shown" key.
#include <cstdint>

#include "platform/engine.h"

namespace game {

// Whether a held chain keeps pace: the damage it will deal (the preview
// with the VIP factor applied once more, as the board deals it) is at least
// the hit points still to deal (this dog's and every dog still to come)
// over the moves left.
struct Pace {
  long long damage = 0, need = 0, left = 0;
  bool kept() const { return damage >= need; }
};
// preview: the held chain's attack before its band (tab3::dogAttack),
// cells: the chain's length.
Pace paceOf(int preview, int cells, int dogsLeft, int dogHp, int dogFullHp, int movesLeft);

// Tints the preview label by the pace and shows a notch on the dog's bar:
// the point the bar has to drain past with this move to keep pace.
class paceCue : public eng::Behaviour {
 public:
  eng::Object* preview = nullptr;  // the board's attack preview (its text stays the board's)
  eng::Object* marker = nullptr;
  float barLeft = 0, barWidth = 1;
  void start() override;
  void update() override;
  int state() const { return state_; }  // 0 no chain held, 1 keeps pace, 2 falls short

 private:
  int state_ = -1;
  long long shownNeed_ = -1;
  eng::Color base_{1, 1, 1, 1};
};

// The note of the first bomb tile a player meets: shown while one is on the
// board, until the next press, and never again once seen (key kKey).
class bombNote : public eng::Behaviour {
 public:
  static constexpr const char* kKey = "bombNoteShown";
  eng::Object* note = nullptr;
  void start() override;
  void update() override;
  bool shown() const { return shown_; }

 private:
  bool done_ = false, shown_ = false;
  uint64_t presses_ = 0;
};

}  // namespace game
