#pragma once
// Steps the campaign board (tab3) and its practice twin (tab) share, over the
// board's state as a value (ChainBoard). The steps that only change the state
// are plain functions of it; those that also make or label the scene's objects
// take the controller too, for its scene references (templates, pictures,
// labels) and its fill-cycle counters, which both controllers name alike.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "board/chain_board.h"
#include "platform/engine.h"
#include "platform/inspect.h"
#include "platform/log.h"
#include "platform/random.h"
#include "progress/sat.h"

namespace game::twin {

// Truncation toward zero; out-of-range values saturate instead of being
// undefined behaviour.
int truncToInt(double v);
// The attack value scaled by the length band of a chain of that many cells.
int band(int value, int cells);
// " X1.2" ... for the band of that many cells; "" below 5 cells.
const char* bandSuffix(int cells, char* buf, int size);
// Block value of a cat kind by its cat level; 160 for a bomb tile.
int blockValue(int kind);
// Neighbour of a play cell in direction 1..8 (L R U D UR DL UL DR by
// offset -1 +1 -10 +10 -9 +9 -11 +11); 0 when it leaves the play area.
int neighbour(int cell, int dir);
inline bool inPlay(int c) { return c >= 11 && c <= 77 && c % 10 >= 1 && c % 10 <= 7; }

inline void setLabel(eng::Object* o, long long v) {
  if (o) o->setText(v);
}
inline void setLabel(eng::Object* o, const char* t) {
  if (o) o->setText(t);
}

// The object of a cell ("Clon" and the cell), if any.
eng::Object* cellObject(int cell);

inline int weight(const ChainBoard& s, int cell) { return s.mmm[cell] >= 2 ? s.mmm[cell] : 1; }

// A tile falls or slides from one cell to another, its object renamed.
void moveTile(ChainBoard& s, int from, int to);

// The cell handler's spellings (board/chain_cell.h), by controller.
template <class B>
eng::Object* cellObject(int cell) {
  return cellObject(cell);
}
template <class B>
int weight(int cell) {
  return weight(B::board, cell);
}

// Row-1 fill: every empty cell of row 1 gets a new tile.
template <class B>
void fillRow1(B& b) {
  ChainBoard& s = B::board;
  for (int k = 7; k >= 1; --k)
    if (s.xxx[10 + k] == 0) b.spawnTile(1, k);
}

// Cascade step down to row b.creatTab111.
template <class B>
void cascade(B& b) {
  ChainBoard& s = B::board;
  for (int r = b.creatTab111; r >= 1; --r)
    for (int k = 7; k >= 1; --k) {
      const int t = r * 10 + k;
      if (s.xxx[t] != 0) continue;
      if (r == 1) b.spawnTile(1, k);
      else if (s.xxx[t - 10] == 1) moveTile(s, t - 10, t);
    }
}

// Settle step: falls, diagonal slides below walls and row-1 spawns;
// creatTabOK tells whether anything changed.
template <class B>
void settle(B& b) {
  ChainBoard& s = B::board;
  b.creatTabOK = 0;
  for (int r = 7; r >= 1; --r)
    for (int k = 7; k >= 1; --k) {
      const int t = r * 10 + k;
      if (s.xxx[t] != 0) continue;
      if (r == 1) {
        b.spawnTile(1, k);
        b.creatTabOK = 1;
        continue;
      }
      const int up = s.xxx[t - 10];
      if (up == 1) {
        moveTile(s, t - 10, t);
        b.creatTabOK = 1;
      } else if (up == 2) {
        // Below a wall the tiles slide in diagonally, left side first.
        if (k != 1 && s.xxx[t - 11] == 1) {
          moveTile(s, t - 11, t);
          b.creatTabOK = 1;
        }
        if (k != 7 && s.xxx[t] == 0 && s.xxx[t - 9] == 1) {
          moveTile(s, t - 9, t);
          b.creatTabOK = 1;
        }
      }
      // An empty cell above: wait until it has been filled.
    }
}

// Cave step: in every row at most one tile slides into a hole under a wall;
// `moved` runs after each slide.
template <class B, class F>
void cave(B& b, F moved) {
  ChainBoard& s = B::board;
  for (int r = 2; r <= 7; ++r)
    for (int k = 1; k <= 7; ++k) {
      const int t = r * 10 + k;
      if (s.xxx[t] != 0 || s.xxx[t - 10] == 1) continue;
      if (k != 1 && s.xxx[t - 11] == 1) {
        moveTile(s, t - 11, t);
      } else if (k == 7) {
        break;
      } else if (s.xxx[t - 9] == 1) {
        moveTile(s, t - 9, t);
      } else {
        continue;
      }
      b.creatTabOK = 1;
      moved();
      break;  // one tile per row
    }
}

// The attack of a chain before its band: the weighted cell count times the
// block value of the chain's kind, plus every listing of the blast.
int attack(const ChainBoard& s, int kind, int weightSum);

// Puts the bbb marks of the listed blast cells back to 0 and empties the list.
void clearBlast(ChainBoard& s);
template <class B>
void clearBlast() {
  clearBlast(B::board);
}

// Deals a final attack value to the dogs: one hit beats at most one dog and
// its overflow carries into the next. `beaten` runs when a dog is beaten and
// others remain (the campaign draws a new picture there).
template <class B, class F>
void hitDogs(B& b, int dmg, F beaten) {
  ChainBoard& s = B::board;
  const int64_t over = dmg > s.dogH ? static_cast<int64_t>(dmg) - s.dogH : 0;
  s.dogH = sat(static_cast<int64_t>(s.dogH) - dmg);
  setLabel(b.tdogh, s.dogH);
  // A dog left at exactly 0 is not beaten yet.
  if (s.dogH < 0) {
    s.dogH = 0;
    setLabel(b.tdogh, s.dogH);
    s.dog1 = satAdd(s.dog1, -1);
    if (s.dog1 <= 0) s.dog1 = 0;
    else beaten();
    setLabel(b.tdog, s.dog1);
    if (s.dog1 > 0) {
      const int64_t next = static_cast<int64_t>(s.dogH1) - over;
      s.dogH = next <= 0 ? 100 : sat(next);
      setLabel(b.tdogh, s.dogH);
    }
  }
  if (s.dog1 == 0) setLabel(b.tdogh, "");
  setLabel(b.tdogattack, "");
}

// Bomb tiles for every kind that reached b.bombKol: a random tile of the
// highest row (1 to 4) that holds one.
template <class B>
void makeBombs(B& b) {
  ChainBoard& s = B::board;
  for (int k = 0; k < 5; ++k) {
    if (s.bomb[k] < b.bombKol || s.bombEst[k] != 0) continue;
    s.bombKuda.clear();
    for (int r = 1; r <= 4 && s.bombKuda.empty(); ++r)
      for (int c = 1; c <= 7; ++c) {
        const int i = r * 10 + c;
        if (s.xxx[i] == 1 && s.sss[i] < 10) s.bombKuda.push_back(i);
      }
    if (s.bombKuda.empty()) continue;  // tried again after the next move
    const int at =
        s.bombKuda[static_cast<size_t>(eng::rng().range(0, static_cast<int>(s.bombKuda.size())))];
    s.sss[at] = k + 10;
    if (eng::Object* o = cellObject(at)) {
      if (eng::Object* pic = o->child("clon1000")) pic->setSprite(b.cat[k + 10]);
      // The bomb counts once, so the tile's old multiplier text goes.
      if (eng::Object* t = o->child("tkkk")) t->setText("");
    }
    s.mmm[at] = 1;
    s.bomb[k] = 0;
    s.bombEst[k] = 1;
  }
}

// The grid of a fresh board: border walls, empty play cells, positions.
void layGrid(ChainBoard& s);

// Wall objects for every wall cell of rows 1 to 8; returns how many.
template <class B>
int layWalls(B& b) {
  ChainBoard& s = B::board;
  int n = 0;
  for (int r = 1; r <= 8; ++r)
    for (int c = 0; c <= 8; ++c) {
      int i = r * 10 + c;
      if (s.xxx[i] != 2) continue;
      if (b.objwall) {
        eng::Object* w = eng::E().instantiate(b.objwall, s.v33[i], 0);
        char name[16];
        std::snprintf(name, sizeof name, "Clon%d%d", r, c);
        w->setName(name);
        w->setParent(b.game_fon);
        b.wallMade(w);
      }
      s.sss[i] = 5;
      s.vvv[i] = 1;
      ++n;
    }
  return n;
}

// Scripts read a board's statics and its loaded controller's own state under
// "PREFIX.name"; `inst` registers one more instance value the same way.
template <class B>
auto instanceField(const std::string& prefix) {
  return [prefix](const char* n, auto get) {
    eng::inspectCustom(prefix + "." + n, [get] {
      if (!B::current) return std::string("none");
      char b[32];
      std::snprintf(b, sizeof b, "%g", static_cast<double>(get(*B::current)));
      return std::string(b);
    });
  };
}

// What scripts read as `field tab3.NAME` and `field tab.NAME`; the meaning of
// each name is at its declaration in board/tab3.h (practice/tab.h for the
// practice board's own).
void registerBoardFields(const std::string& prefix, ChainBoard& s);
template <class B>
void registerBoardFields(const std::string& prefix) {
  registerBoardFields(prefix, B::board);
  auto inst = instanceField<B>(prefix);
  inst("key_stop", [](B& t) { return t.key_stop; });
  inst("key_stop_end", [](B& t) { return t.key_stop_end; });
  inst("creatTab111", [](B& t) { return t.creatTab111; });
  inst("creatTab222", [](B& t) { return t.creatTab222; });
  inst("creatTabOK", [](B& t) { return t.creatTabOK; });
  inst("bombKol", [](B& t) { return t.bombKol; });
  inst("dogAttack", [](B& t) { return t.dogAttack; });
  inst("levelOver", [](B& t) { return t.levelOver ? 1 : 0; });
}

// After a move is spent: go on (the fill cycle restarts), lose when no moves
// are left, or win when the dogs and both goals are done.
template <class B>
void decideLevel(B& b) {
  ChainBoard& s = B::board;
  if (s.cat1 > 0 || s.cat2 > 0 || s.dog1 > 0) {
    if (s.hod > 0) {
      b.creatTab111 = 2;
      b.creatTab222 = 0;
      b.creatTabOK = 1;
    } else {
      b.key_stop_end = 0;
      s.ClickTable = false;
      b.levelOver = true;
    }
  } else {
    eng::log("You Win!");
    b.save();
    b.key_stop = 0;
    s.ClickTable = false;
    b.levelOver = true;
  }
}

// A removed tile counts for its goal (never below 0) and towards the next
// bomb tile of its kind; a removed bomb tile lets its kind have a new one.
template <class B>
void countRemoved(B& b, int c) {
  ChainBoard& s = B::board;
  const int w = weight(s, c);
  const int kind = s.sss[c];
  if (kind == s.cat1who) {
    s.cat1 = satAdd(s.cat1, -static_cast<int64_t>(w));
    if (s.cat1 < 0) s.cat1 = 0;
    setLabel(b.tcat1, s.cat1);
  } else if (kind == s.cat2who) {
    s.cat2 = satAdd(s.cat2, -static_cast<int64_t>(w));
    if (s.cat2 < 0) s.cat2 = 0;
    setLabel(b.tcat2, s.cat2);
  }
  if (kind >= 0 && kind <= 4) s.bomb[kind] = satAdd(s.bomb[kind], w);
  else if (kind >= 10 && kind <= 14) s.bombEst[kind - 10] = 0;
}

// A new tile in the empty cell (row, col): its object appears above the
// board (the glide brings it down), its kind is one of the level's four
// slots, equally likely. `made` sees the new object, `multiplier` draws the
// board's own multiplier for the cell.
template <class B, class Made, class Mult>
void spawnTile(B& b, int row, int col, Made made, Mult multiplier) {
  ChainBoard& s = B::board;
  const int i = row * 10 + col;
  eng::Object* o = nullptr;
  if (b.objects) {
    o = eng::E().instantiate(b.objects, {static_cast<float>(col) * 0.64f - 2.5f, 0.5f, 0.0f}, 0);
    char name[16];
    std::snprintf(name, sizeof name, "Clon%d", i);
    o->setName(name);
    made(o);
  }
  s.xxx[i] = 1;
  const int slot = eng::rng().range(0, 4);
  int kind = slot < static_cast<int>(s.catList.size()) ? s.catList[static_cast<size_t>(slot)] : s.cat1who;
  // A level without four valid slots would otherwise index past the pictures.
  if (kind < 0 || kind > 4) kind = s.cat1who >= 0 && s.cat1who <= 4 ? s.cat1who : 0;
  if (o)
    if (eng::Object* pic = o->child("clon1000")) pic->setSprite(b.cat[kind]);
  s.sss[i] = kind;
  s.vvv[i] = 0;
  multiplier(i);
  if (o) o->setParent(b.game_fon);
}

}  // namespace game::twin
