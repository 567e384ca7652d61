#pragma once
// Chain selection shared by the campaign board's cell handler (click333) and
// its practice twin (clickTab): press, slide, step back, bombs and blasts on
// the ChainBoard value the handler is given. The twins differ in sounds,
// path marks, the commit and their per-tick look.
#include <string>
#include <string_view>

#include "board/chain_board.h"
#include "board/twin.h"
#include "platform/engine.h"
#include "progress/sat.h"
#include "platform/strings.h"

namespace game {

namespace chain {

inline bool isNeighbour(int h, int i) {
  const int d = h - i;
  return d == 1 || d == -1 || d == 10 || d == -10 || d == 11 || d == -11 || d == 9 || d == -9;
}

// A part of the tile object on a cell ("clon1000" its picture, "clon2000"
// its path mark), if any.
inline eng::Object* cellPart(int cell, std::string_view part) {
  eng::Object* o = twin::cellObject(cell);
  return o ? o->child(part) : nullptr;
}

inline void setPic(int cell, const eng::Sprite* s) {
  if (eng::Object* p = cellPart(cell, "clon1000")) p->setSprite(s);
}
inline void setPicScale(int cell, float k) {
  if (eng::Object* p = cellPart(cell, "clon1000")) p->setLocalScale({k, k, 1});
}
inline void setMark(int cell, const eng::Sprite* s) {
  if (eng::Object* m = cellPart(cell, "clon2000")) m->setSprite(s);
}

// Direction from one cell to another as 0..7 = L R U D UR DL UL DR, by the
// signs of the row and column differences; -1 for the same cell.
inline int direction(int from, int to) {
  const int dr = to / 10 - from / 10, dc = to % 10 - from % 10;
  const int sr = (dr > 0) - (dr < 0), sc = (dc > 0) - (dc < 0);
  static const int byDelta[3][3] = {
      // sc: -1  0  +1
      {6, 2, 4},   // sr -1: UL U UR
      {0, -1, 1},  // sr  0: L  .  R
      {5, 3, 7},   // sr +1: DL D DR
  };
  return byDelta[sr + 1][sc + 1];
}

// Path-mark connector for the unordered pair of directions to a cell's
// predecessor and successor.
constexpr int kConnector[8][8] = {
    //  L   R   U   D  UR  DL  UL  DR
    {0, 3, 7, 8, 11, 18, 17, 9},     // L
    {3, 0, 5, 6, 21, 12, 10, 22},    // R
    {7, 5, 0, 4, 19, 13, 20, 16},    // U
    {8, 6, 4, 0, 14, 24, 15, 23},    // D
    {11, 21, 19, 14, 0, 2, 27, 25},  // UR
    {18, 12, 13, 24, 2, 0, 28, 26},  // DL
    {17, 10, 20, 15, 27, 28, 0, 1},  // UL
    {9, 22, 16, 23, 25, 26, 1, 0},   // DR
};


// Path-mark connector for the cells around `ind1`: 0 when there is no
// predecessor.
inline int connector(int ind2, int ind1, int ind0) {
  if (ind2 == 0) return 0;
  const int a = direction(ind1, ind2), b = direction(ind1, ind0);
  if (a < 0 || b < 0) return 0;
  return kConnector[a][b];
}

// "Clon45" -> 45; anything unparsable gives 0, which no play cell uses.
inline int indexFromName(const std::string& name) {
  int v = 0;
  for (size_t i = 4; i < name.size(); ++i) {
    char ch = name[i];
    if (ch < '0' || ch > '9') return 0;
    v = v * 10 + (ch - '0');
    if (v > 1000000) return 0;
  }
  return v;
}

}  // namespace chain

// The handler on one tile's cell object ("Clon<cell>"): the player's press,
// slide and release over that tile build the chain in the board's list.
class chainCell : public eng::Behaviour {
 public:
  // razmer2 / razmer1  scale of the tile picture when in the chain / at rest.
  float razmer2 = 2.3f;
  float razmer1 = 1.8f;
  // ind  this object's cell, re-read from its name (tiles are renamed as they move).
  int ind = 0;
  // cat[] tile pictures by sss value; mmm[] path marks: 0 the head, 1-28 the
  // connectors (chain::kConnector); pusto the empty picture; tkkk the "x2" label.
  const eng::Sprite* cat[15] = {};
  const eng::Sprite* mmm[29] = {};
  const eng::Sprite* pusto = nullptr;
  eng::Object* tkkk = nullptr;
  // viborAnim  direction of the in-chain pulse: 1 growing, -1 shrinking; c the base colour.
  int viborAnim = 1;
  eng::Color c{1, 1, 1, 1};

  void start() override;
  void onPress() override;
  void onEnter() override;
  void onRelease() override;

  // bombFun  clears the blast, then with ok = 1 marks the cells around ind1;
  // bombFun1 and bombFun2 are the second and third levels, set off by bomb tiles
  // inside a blast; they keep the earlier marks.
  void bombFun(int ind1, int ok);
  void bombFun1(int ind1, int ok);
  void bombFun2(int ind1, int ok);

 protected:
  // The board whose chain this tile joins (the campaign's or the practice one).
  explicit chainCell(ChainBoard& board) : board_(board) {}
  ChainBoard& board_;
  bool marks = true;  // path marks along the chain; only the head mark when false
  virtual void sayUp() {}
  virtual void sayDown() {}
  // A released chain of three or more cells.
  virtual void commit() = 0;
  bool readIndex() {  // refreshes ind; false when the name is no board cell
    ind = chain::indexFromName(object()->name());
    return ind > 10 && ind < 78;
  }
  // Glides toward the cell's slot; a moving bomb tile drops its multiplier
  // text. True when the tile stands on its slot.
  bool glide(float step) {
    eng::Object* self = object();
    const eng::Vec3 at = self->position();
    const eng::Vec3& slot = board_.v33[ind];
    if (at == slot) return true;
    self->setPosition(eng::moveTowards(at, slot, step));
    if (board_.sss[ind] > 9 && tkkk) tkkk->setText("");
    return false;
  }
  void addToChain();  // appends ind with its weight, marks and sound
  void undoChain();   // a chain too short to commit: every cell back to rest
  void blastAround(int c, int level);
  eng::Object* pic_ = nullptr;
  eng::Object* mark_ = nullptr;
};

using chain::isNeighbour;
using chain::setMark;
using chain::setPic;
using chain::setPicScale;

}  // namespace game
