#include "board/click333.h"

#include "board/tab3.h"
#include "progress/sat.h"

namespace game {

namespace {

using T = tab3;

bool isNeighbour(int h, int i) {
  const int d = h - i;
  return d == 1 || d == -1 || d == 10 || d == -10 || d == 11 || d == -11 || d == 9 || d == -9;
}

eng::Object* cellPart(int cell, std::string_view part) {
  eng::Object* o = T::cellObject(cell);
  return o ? o->child(part) : nullptr;
}

void setPic(int cell, const eng::Sprite* s) {
  if (eng::Object* p = cellPart(cell, "clon1000")) p->setSprite(s);
}
void setPicScale(int cell, float k) {
  if (eng::Object* p = cellPart(cell, "clon1000")) p->setLocalScale({k, k, 1});
}
void setMark(int cell, const eng::Sprite* s) {
  if (eng::Object* m = cellPart(cell, "clon2000")) m->setSprite(s);
}

// Direction from one cell to another as 0..7 = L R U D UR DL UL DR, by the
// signs of the row and column differences; -1 for the same cell.
int direction(int from, int to) {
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

}  // namespace

int click333::indexFromName(const std::string& name) {
  // "Clon45" -> 45; anything unparsable gives 0, which no play cell uses.
  int v = 0;
  for (size_t i = 4; i < name.size(); ++i) {
    char ch = name[i];
    if (ch < '0' || ch > '9') return 0;
    v = v * 10 + (ch - '0');
    if (v > 1000000) return 0;
  }
  return v;
}

eng::Object* click333::pic() const { return pic_; }
eng::Object* click333::mark() const { return mark_; }

void click333::start() {
  pic_ = object()->child("clon1000");
  mark_ = object()->child("clon2000");
  if (pic_) c = pic_->color();
  ind = indexFromName(object()->name());
  if (ind > 0 && ind < tab3::N && tab3::mmm[ind] > 1 && tkkk) tkkk->setText("x" + std::to_string(tab3::mmm[ind]));
}

bool click333::readIndex() {
  ind = indexFromName(object()->name());
  return ind > 10 && ind < 78;
}

int click333::fun_run(int ind2, int ind1, int ind0) {
  if (ind2 == 0) return 0;
  const int a = direction(ind1, ind2), b = direction(ind1, ind0);
  if (a < 0 || b < 0) return 0;
  return kConnector[a][b];
}

// ---------------------------------------------------------------- per tick

void click333::update() {
  if (!readIndex()) return;
  eng::Object* self = object();
  // Glide to the cell's slot.
  const eng::Vec3 at = self->position();
  const eng::Vec3& slot = T::v33[ind];
  if (at != slot) {
    self->setPosition(eng::moveTowards(at, slot, 0.1f));
    if (T::sss[ind] > 9 && tkkk) tkkk->setText("");
  }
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

// ---------------------------------------------------------------- pointer

void click333::onPress() {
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
  T::kolblokxxx = satAdd(T::kolblokxxx, T::weight(ind));
  if (mark_) mark_->setSprite(mmm[0]);
  eng::E().playSound(upClip);
}

void click333::addToChain() {
  T::list.push_back(ind);
  T::kolblokxxx = satAdd(T::kolblokxxx, T::weight(ind));
  const size_t n = T::list.size();
  if (n >= 2) {
    const int p = T::list[n - 2];
    const int q = n >= 3 ? T::list[n - 3] : 0;
    setMark(p, mmm[fun_run(q, p, ind)]);
  }
  if (mark_) mark_->setSprite(mmm[0]);
  eng::E().playSound(upClip);
}

void click333::onEnter() {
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
      setPic(h, cat[k]);
      T::bbb[h] = 0;
      if (pic_) pic_->setLocalScale({razmer2, razmer2, 1});
      T::vvv[ind] = 2;
      T::bbb[ind] = 1;
      bombFun(ind, 1);
      addToChain();
    } else if (T::vvv[ind] == 2 && T::xxx[ind] == 1 && (T::sss[ind] == k || T::sss[ind] == k + 10) &&
               secondToLast && T::bombActiv != 0) {
      // Step back with the bomb.
      setPicScale(h, razmer1);
      T::vvv[h] = 0;
      T::bbb[T::bombActivEnd] = 0;
      bombFun(ind, 0);
      T::bombActivEnd = ind;
      if (ind == T::bombActiv) {
        // Off the bomb tile: its picture goes back to its own cell.
        T::bbb[ind] = 0;
        bombFun(ind, 0);
        if (pic_) pic_->setSprite(cat[k]);
        setPic(h, cat[k + 10]);
        T::bombActivEnd = 0;
        T::bombActiv = 0;
      } else {
        T::bbb[ind] = 1;
        bombFun(ind, 1);
        if (pic_) pic_->setSprite(cat[k + 10]);
        setPic(h, cat[k]);
        T::bombActivEnd = ind;
      }
      if (mark_) mark_->setSprite(mmm[0]);
      setMark(h, pusto);
      eng::E().playSound(downClip);
      T::kolblokxxx = satAdd(T::kolblokxxx, -static_cast<int64_t>(T::weight(h)));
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
    if (mark_) mark_->setSprite(mmm[0]);
    setMark(h, pusto);
    setPicScale(h, razmer1);
    T::vvv[h] = 0;
    T::kolblokxxx = satAdd(T::kolblokxxx, -static_cast<int64_t>(T::weight(h)));
    T::list.pop_back();
    eng::E().playSound(downClip);
  }
}

void click333::onRelease() {
  if (!T::ClickTable) return;
  readIndex();
  if (T::list.size() >= 3) {
    eng::E().playSound(udarClip);
    T::ClickTable = false;
    T::click = ind;
    T::pause = 30;
    return;
  }
  undoChain();
}

void click333::undoChain() {
  for (int cell : T::list) {
    setPicScale(cell, razmer1);
    // At rest every tile shows its own kind (a carried bomb moves pictures).
    const int s = T::sss[cell];
    if ((s >= 0 && s <= 4) || (s >= 10 && s <= 14)) setPic(cell, cat[s]);
    T::vvv[cell] = 0;
    T::bbb[cell] = 0;
    bombFun(cell, 0);
    setMark(cell, pusto);
  }
  T::list.clear();
}

// ---------------------------------------------------------------- blasts

void click333::blastAround(int c, int level) {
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

void click333::bombFun(int ind1, int ok) {
  T::clearBlast();
  if (ok != 1) return;
  blastAround(ind1, 1);
}

void click333::bombFun1(int ind1, int ok) {
  if (ok == 1) blastAround(ind1, 2);
}

void click333::bombFun2(int ind1, int ok) {
  if (ok == 1) blastAround(ind1, 3);
}

}  // namespace game
