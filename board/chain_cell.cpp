/*
 * Builds the player's chain from pointer events on tiles, keeping it in the ChainBoard given to
 * the handler. A press starts the list, entering a neighbour extends it or steps back, and a
 * release commits the chain or undoes it. Each extension or step back changes the list, vvv,
 * kolblokxxx and the pictures together. While a bomb is carried, moving the head also works out
 * the blast afresh.
 */
#include "board/chain_cell.h"

namespace game {

void chainCell::start() {
  pic_ = object()->child("clon1000");
  mark_ = object()->child("clon2000");
  if (pic_) c = pic_->color();
  ind = chain::indexFromName(object()->name());
  if (ind > 0 && ind < ChainBoard::N && board_.mmm[ind] > 1 && tkkk) tkkk->setText(eng::numbered("x", board_.mmm[ind]));
}

// ---------------------------------------------------------------- pointer

void chainCell::onPress() {
  if (!board_.ClickTable) return;
  // A second press without a release (a platform that loses a release)
  // must not leave the old chain's cells selected.
  if (!board_.list.empty()) undoChain();
  // Emptied before the checks below, so a press on a bomb tile leaves no chain and onEnter ignores
  // the slide that follows.
  board_.list.clear();
  board_.kolblokxxx = 0;
  board_.bombActiv = 0;
  if (!readIndex()) return;
  if (board_.sss[ind] > 9) return;  // a bomb tile starts no chain
  if (pic_) pic_->setLocalScale({razmer2, razmer2, 1});
  board_.vvv[ind] = 2;
  board_.list.push_back(ind);
  board_.kolblokxxx = satAdd(board_.kolblokxxx, twin::weight(board_, ind));
  if (mark_) mark_->setSprite(mmm[0]);
  sayUp();
}

void chainCell::addToChain() {
  board_.list.push_back(ind);
  board_.kolblokxxx = satAdd(board_.kolblokxxx, twin::weight(board_, ind));
  if (!marks) {
    sayUp();
    return;
  }
  const size_t n = board_.list.size();
  if (n >= 2) {
    // The old head gets its connector only now that its successor is known. For 34, 35, then 45:
    // from 35 the directions are L (0) and D (3), so cell 35 shows mmm[8].
    const int p = board_.list[n - 2];
    const int q = n >= 3 ? board_.list[n - 3] : 0;
    setMark(p, mmm[chain::connector(q, p, ind)]);
  }
  if (mark_) mark_->setSprite(mmm[0]);
  sayUp();
}

void chainCell::onEnter() {
  if (!board_.ClickTable || board_.list.empty()) return;
  if (!readIndex()) return;
  const int h = board_.list.back();
  if (!isNeighbour(h, ind)) return;
  // Always a plain kind, since a press on a bomb tile starts nothing; k + 10 is therefore its bomb
  // tile.
  const int k = board_.sss[board_.list[0]];
  const size_t n = board_.list.size();
  const bool secondToLast = n >= 2 && board_.list[n - 2] == ind;

  if (board_.sss[ind] > 9 || board_.bombActiv != 0) {
    const bool free = board_.vvv[ind] == 0 && board_.xxx[ind] == 1;
    if (free && board_.sss[ind] == k + 10 && board_.bombActiv == 0) {
      // Arm: the chain takes in the bomb tile of its kind.
      board_.bombActiv = h;
      board_.bombActivEnd = ind;
      if (pic_) pic_->setLocalScale({razmer2, razmer2, 1});
      // Selected before bombFun, because blastAround skips cells whose vvv is not 0.
      board_.vvv[ind] = 2;
      board_.bbb[ind] = 1;
      bombFun(ind, 1);
      addToChain();
    } else if (free && board_.sss[ind] == k && board_.bombActiv != 0) {
      // Carry: the bomb travels with the head.
      board_.bombActivEnd = ind;
      if (pic_) pic_->setSprite(cat[k + 10]);
      // Only the pictures swap; sss stays put, which lets undoChain redraw from it.
      setPic(h, cat[k]);
      board_.bbb[h] = 0;
      if (pic_) pic_->setLocalScale({razmer2, razmer2, 1});
      board_.vvv[ind] = 2;
      board_.bbb[ind] = 1;
      bombFun(ind, 1);
      addToChain();
    } else if (board_.vvv[ind] == 2 && board_.xxx[ind] == 1 && (board_.sss[ind] == k || board_.sss[ind] == k + 10) &&
               secondToLast && board_.bombActiv != 0) {
      // Step back with the bomb.
      setPicScale(h, razmer1);
      // The head is freed first so that the new blast can include it. With chain 33, 34 (bomb
      // tile), 35, bombActiv is 33: stepping back to 34 moves the blast there, and stepping on to
      // 33 disarms the bomb.
      board_.vvv[h] = 0;
      board_.bbb[board_.bombActivEnd] = 0;
      bombFun(ind, 0);
      board_.bombActivEnd = ind;
      if (ind == board_.bombActiv) {
        // Off the bomb tile: its picture goes back to its own cell.
        board_.bbb[ind] = 0;
        bombFun(ind, 0);
        if (pic_) pic_->setSprite(cat[k]);
        setPic(h, cat[k + 10]);
        board_.bombActivEnd = 0;
        board_.bombActiv = 0;
      } else {
        board_.bbb[ind] = 1;
        bombFun(ind, 1);
        if (pic_) pic_->setSprite(cat[k + 10]);
        setPic(h, cat[k]);
        board_.bombActivEnd = ind;
      }
      if (marks) {
        if (mark_) mark_->setSprite(mmm[0]);
        setMark(h, pusto);
      }
      // Runs while the head is still in the list and the sum, unlike in the plain step back below.
      sayDown();
      board_.kolblokxxx = satAdd(board_.kolblokxxx, -static_cast<int64_t>(twin::weight(board_, h)));
      board_.list.pop_back();
    }
    return;
  }

  if (board_.vvv[ind] == 0 && board_.xxx[ind] == 1 && board_.sss[ind] == k) {
    // Extend.
    if (pic_) pic_->setLocalScale({razmer2, razmer2, 1});
    board_.vvv[ind] = 2;
    addToChain();
  } else if (board_.vvv[ind] == 2 && board_.xxx[ind] == 1 && board_.sss[ind] == k && secondToLast) {
    // Step back: the head leaves the chain.
    if (marks) {
      if (mark_) mark_->setSprite(mmm[0]);
      setMark(h, pusto);
    }
    setPicScale(h, razmer1);
    board_.vvv[h] = 0;
    board_.kolblokxxx = satAdd(board_.kolblokxxx, -static_cast<int64_t>(twin::weight(board_, h)));
    board_.list.pop_back();
    sayDown();
  }
}

void chainCell::onRelease() {
  if (!board_.ClickTable) return;
  // The result is ignored: the list alone decides, so a release off the play cells still ends the
  // chain.
  readIndex();
  if (board_.list.size() >= 3) {
    commit();
    return;
  }
  undoChain();
}

void chainCell::undoChain() {
  for (int cell : board_.list) {
    setPicScale(cell, razmer1);
    // At rest every tile shows its own kind (a carried bomb moves pictures).
    const int s = board_.sss[cell];
    if ((s >= 0 && s <= 4) || (s >= 10 && s <= 14)) setPic(cell, cat[s]);
    board_.vvv[cell] = 0;
    board_.bbb[cell] = 0;
    bombFun(cell, 0);
    setMark(cell, pusto);
  }
  // kolblokxxx and bombActiv keep their values until the next press zeroes them.
  board_.list.clear();
}

// ---------------------------------------------------------------- blasts

void chainCell::blastAround(int c, int level) {
  const int cand[8] = {c - 1, c + 1, c - 10, c + 10, c - 11, c + 11, c - 9, c + 9};
  int kept[8];
  int nk = 0;
  for (int i = 7; i >= 0; --i) {
    const int n = cand[i];
    // Must precede the array reads, as n can be outside the grid: around 17, cell 18 is border and
    // 7 is above row 1.
    if (n <= 10 || n > 77 || n % 10 == 0 || n % 10 > 7) continue;
    if (board_.vvv[n] != 0 || board_.xxx[n] != 1) continue;
    board_.bombList.push_back(n);
    board_.bbb[n] = 1;
    kept[nk++] = n;
  }
  // This bounds the recursion: two adjacent bomb tiles can list each other again, but the third
  // level sets off nothing more.
  if (level >= 3) return;
  // Bomb tiles caught in the blast go off too, two levels deep.
  for (int i = nk - 1; i >= 0; --i) {
    if (board_.sss[kept[i]] <= 9) continue;
    if (level == 1) bombFun1(kept[i], 1);
    else bombFun2(kept[i], 1);
  }
}

void chainCell::bombFun(int ind1, int ok) {
  // Runs whatever ok is, so callers pass 0 just to erase the blast; ind1 then has no effect.
  twin::clearBlast(board_);
  if (ok != 1) return;
  blastAround(ind1, 1);
}

void chainCell::bombFun1(int ind1, int ok) {
  if (ok == 1) blastAround(ind1, 2);
}

void chainCell::bombFun2(int ind1, int ok) {
  if (ok == 1) blastAround(ind1, 3);
}

}  // namespace game
