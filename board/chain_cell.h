#pragma once
// Chain selection shared by the campaign board's cell handler (click333) and
// its practice twin (clickTab): press, slide, step back, bombs and blasts on
// the statics of the board class T. The twins differ in sounds, path marks,
// the commit and their per-tick look.
#include <string>
#include <string_view>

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

template <class T>
eng::Object* cellPart(int cell, std::string_view part) {
  eng::Object* o = twin::cellObject<T>(cell);
  return o ? o->child(part) : nullptr;
}

template <class T>
void setPic(int cell, const eng::Sprite* s) {
  if (eng::Object* p = cellPart<T>(cell, "clon1000")) p->setSprite(s);
}
template <class T>
void setPicScale(int cell, float k) {
  if (eng::Object* p = cellPart<T>(cell, "clon1000")) p->setLocalScale({k, k, 1});
}
template <class T>
void setMark(int cell, const eng::Sprite* s) {
  if (eng::Object* m = cellPart<T>(cell, "clon2000")) m->setSprite(s);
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
// slide and release over that tile build the chain in T::list.
template <class T>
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

  void start() override {
    pic_ = object()->child("clon1000");
    mark_ = object()->child("clon2000");
    if (pic_) c = pic_->color();
    ind = chain::indexFromName(object()->name());
    if (ind > 0 && ind < T::N && T::mmm[ind] > 1 && tkkk) tkkk->setText(eng::numbered("x", T::mmm[ind]));
  }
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
  bool marks = true;  // path marks along the chain; only the head mark when false
  virtual void sayUp() {}
  virtual void sayDown() {}
  // A released chain of three or more cells.
  virtual void commit() = 0;
  bool readIndex() {  // refreshes ind; false when the name is no board cell
    ind = chain::indexFromName(object()->name());
    return ind > 10 && ind < 78;
  }
  // Glides toward the cell's slot; a moving bomb tile drops its multiplier text.
  void glide(float step) {
    eng::Object* self = object();
    const eng::Vec3 at = self->position();
    const eng::Vec3& slot = T::v33[ind];
    if (at != slot) {
      self->setPosition(eng::moveTowards(at, slot, step));
      if (T::sss[ind] > 9 && tkkk) tkkk->setText("");
    }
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

// ---------------------------------------------------------------- pointer

template <class T>
void chainCell<T>::onPress() {
  if (!T::ClickTable) return;
  // A second press without a release (a platform that loses a release)
  // must not leave the old chain's cells selected.
  if (!T::list.empty()) undoChain();
  T::list.clear();
  T::kolblokxxx = 0;
  T::bombActiv = 0;
  if (!readIndex()) return;
  if (T::sss[ind] > 9) return;  // a bomb tile starts no chain
  if (pic_) pic_->setLocalScale({razmer2, razmer2, 1});
  T::vvv[ind] = 2;
  T::list.push_back(ind);
  T::kolblokxxx = satAdd(T::kolblokxxx, twin::weight<T>(ind));
  if (mark_) mark_->setSprite(mmm[0]);
  sayUp();
}

template <class T>
void chainCell<T>::addToChain() {
  T::list.push_back(ind);
  T::kolblokxxx = satAdd(T::kolblokxxx, twin::weight<T>(ind));
  if (!marks) {
    sayUp();
    return;
  }
  const size_t n = T::list.size();
  if (n >= 2) {
    const int p = T::list[n - 2];
    const int q = n >= 3 ? T::list[n - 3] : 0;
    setMark<T>(p, mmm[chain::connector(q, p, ind)]);
  }
  if (mark_) mark_->setSprite(mmm[0]);
  sayUp();
}

template <class T>
void chainCell<T>::onEnter() {
  if (!T::ClickTable || T::list.empty()) return;
  if (!readIndex()) return;
  const int h = T::list.back();
  if (!isNeighbour(h, ind)) return;
  const int k = T::sss[T::list[0]];
  const size_t n = T::list.size();
  const bool secondToLast = n >= 2 && T::list[n - 2] == ind;

  if (T::sss[ind] > 9 || T::bombActiv != 0) {
    const bool free = T::vvv[ind] == 0 && T::xxx[ind] == 1;
    if (free && T::sss[ind] == k + 10 && T::bombActiv == 0) {
      // Arm: the chain takes in the bomb tile of its kind.
      T::bombActiv = h;
      T::bombActivEnd = ind;
      if (pic_) pic_->setLocalScale({razmer2, razmer2, 1});
      T::vvv[ind] = 2;
      T::bbb[ind] = 1;
      bombFun(ind, 1);
      addToChain();
    } else if (free && T::sss[ind] == k && T::bombActiv != 0) {
      // Carry: the bomb travels with the head.
      T::bombActivEnd = ind;
      if (pic_) pic_->setSprite(cat[k + 10]);
      setPic<T>(h, cat[k]);
      T::bbb[h] = 0;
      if (pic_) pic_->setLocalScale({razmer2, razmer2, 1});
      T::vvv[ind] = 2;
      T::bbb[ind] = 1;
      bombFun(ind, 1);
      addToChain();
    } else if (T::vvv[ind] == 2 && T::xxx[ind] == 1 && (T::sss[ind] == k || T::sss[ind] == k + 10) &&
               secondToLast && T::bombActiv != 0) {
      // Step back with the bomb.
      setPicScale<T>(h, razmer1);
      T::vvv[h] = 0;
      T::bbb[T::bombActivEnd] = 0;
      bombFun(ind, 0);
      T::bombActivEnd = ind;
      if (ind == T::bombActiv) {
        // Off the bomb tile: its picture goes back to its own cell.
        T::bbb[ind] = 0;
        bombFun(ind, 0);
        if (pic_) pic_->setSprite(cat[k]);
        setPic<T>(h, cat[k + 10]);
        T::bombActivEnd = 0;
        T::bombActiv = 0;
      } else {
        T::bbb[ind] = 1;
        bombFun(ind, 1);
        if (pic_) pic_->setSprite(cat[k + 10]);
        setPic<T>(h, cat[k]);
        T::bombActivEnd = ind;
      }
      if (marks) {
        if (mark_) mark_->setSprite(mmm[0]);
        setMark<T>(h, pusto);
      }
      sayDown();
      T::kolblokxxx = satAdd(T::kolblokxxx, -static_cast<int64_t>(twin::weight<T>(h)));
      T::list.pop_back();
    }
    return;
  }

  if (T::vvv[ind] == 0 && T::xxx[ind] == 1 && T::sss[ind] == k) {
    // Extend.
    if (pic_) pic_->setLocalScale({razmer2, razmer2, 1});
    T::vvv[ind] = 2;
    addToChain();
  } else if (T::vvv[ind] == 2 && T::xxx[ind] == 1 && T::sss[ind] == k && secondToLast) {
    // Step back: the head leaves the chain.
    if (marks) {
      if (mark_) mark_->setSprite(mmm[0]);
      setMark<T>(h, pusto);
    }
    setPicScale<T>(h, razmer1);
    T::vvv[h] = 0;
    T::kolblokxxx = satAdd(T::kolblokxxx, -static_cast<int64_t>(twin::weight<T>(h)));
    T::list.pop_back();
    sayDown();
  }
}

template <class T>
void chainCell<T>::onRelease() {
  if (!T::ClickTable) return;
  readIndex();
  if (T::list.size() >= 3) {
    commit();
    return;
  }
  undoChain();
}

template <class T>
void chainCell<T>::undoChain() {
  for (int cell : T::list) {
    setPicScale<T>(cell, razmer1);
    // At rest every tile shows its own kind (a carried bomb moves pictures).
    const int s = T::sss[cell];
    if ((s >= 0 && s <= 4) || (s >= 10 && s <= 14)) setPic<T>(cell, cat[s]);
    T::vvv[cell] = 0;
    T::bbb[cell] = 0;
    bombFun(cell, 0);
    setMark<T>(cell, pusto);
  }
  T::list.clear();
}

// ---------------------------------------------------------------- blasts

template <class T>
void chainCell<T>::blastAround(int c, int level) {
  const int cand[8] = {c - 1, c + 1, c - 10, c + 10, c - 11, c + 11, c - 9, c + 9};
  int kept[8];
  int nk = 0;
  for (int i = 7; i >= 0; --i) {
    const int n = cand[i];
    if (n <= 10 || n > 77 || n % 10 == 0 || n % 10 > 7) continue;
    if (T::vvv[n] != 0 || T::xxx[n] != 1) continue;
    T::bombList.push_back(n);
    T::bbb[n] = 1;
    kept[nk++] = n;
  }
  if (level >= 3) return;
  // Bomb tiles caught in the blast go off too, two levels deep.
  for (int i = nk - 1; i >= 0; --i) {
    if (T::sss[kept[i]] <= 9) continue;
    if (level == 1) bombFun1(kept[i], 1);
    else bombFun2(kept[i], 1);
  }
}

template <class T>
void chainCell<T>::bombFun(int ind1, int ok) {
  twin::clearBlast<T>();
  if (ok != 1) return;
  blastAround(ind1, 1);
}

template <class T>
void chainCell<T>::bombFun1(int ind1, int ok) {
  if (ok == 1) blastAround(ind1, 2);
}

template <class T>
void chainCell<T>::bombFun2(int ind1, int ok) {
  if (ok == 1) blastAround(ind1, 3);
}

}  // namespace game
