#pragma once
// Steps the campaign board (tab3) and its practice twin (tab) share. The two
// controllers keep their state in statics of the same names, so the steps are
// written once over the controller class; the twins differ only in constants
// and in the steps each keeps to itself.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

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

template <class B>
eng::Object* cellObject(int cell) {
  char b[16];
  std::snprintf(b, sizeof b, "Clon%d", cell);
  return eng::E().find(b);
}

template <class B>
int weight(int cell) {
  return B::mmm[cell] >= 2 ? B::mmm[cell] : 1;
}

// A tile falls or slides from one cell to another, its object renamed.
template <class B>
void moveTile(int from, int to) {
  B::xxx[to] = B::xxx[from];
  B::sss[to] = B::sss[from];
  B::vvv[to] = B::vvv[from];
  B::mmm[to] = B::mmm[from];
  B::xxx[from] = B::sss[from] = B::vvv[from] = B::mmm[from] = 0;
  if (B::vvv[to] == 2) {
    // A tile of the chain being held fell: the chain follows it, so releasing
    // or stepping back still finds it. Its own blast mark goes with it.
    for (int& c : B::list)
      if (c == from) c = to;
    if (B::bombActiv == from) B::bombActiv = to;
    if (B::bombActivEnd == from) B::bombActivEnd = to;
    if (B::bbb[from] == 1) {
      B::bbb[from] = 0;
      B::bbb[to] = 1;
    }
  }
  if (eng::Object* o = cellObject<B>(from)) {
    char name[16];
    std::snprintf(name, sizeof name, "Clon%d", to);
    o->setName(name);
  }
}

// Row-1 fill: every empty cell of row 1 gets a new tile.
template <class B>
void fillRow1(B& b) {
  for (int k = 7; k >= 1; --k)
    if (B::xxx[10 + k] == 0) b.spawnTile(1, k);
}

// Cascade step down to row b.creatTab111.
template <class B>
void cascade(B& b) {
  for (int r = b.creatTab111; r >= 1; --r)
    for (int k = 7; k >= 1; --k) {
      const int t = r * 10 + k;
      if (B::xxx[t] != 0) continue;
      if (r == 1) b.spawnTile(1, k);
      else if (B::xxx[t - 10] == 1) moveTile<B>(t - 10, t);
    }
}

// Settle step: falls, diagonal slides below walls and row-1 spawns;
// creatTabOK tells whether anything changed.
template <class B>
void settle(B& b) {
  b.creatTabOK = 0;
  for (int r = 7; r >= 1; --r)
    for (int k = 7; k >= 1; --k) {
      const int t = r * 10 + k;
      if (B::xxx[t] != 0) continue;
      if (r == 1) {
        b.spawnTile(1, k);
        b.creatTabOK = 1;
        continue;
      }
      const int up = B::xxx[t - 10];
      if (up == 1) {
        moveTile<B>(t - 10, t);
        b.creatTabOK = 1;
      } else if (up == 2) {
        // Below a wall the tiles slide in diagonally, left side first.
        if (k != 1 && B::xxx[t - 11] == 1) {
          moveTile<B>(t - 11, t);
          b.creatTabOK = 1;
        }
        if (k != 7 && B::xxx[t] == 0 && B::xxx[t - 9] == 1) {
          moveTile<B>(t - 9, t);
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
  for (int r = 2; r <= 7; ++r)
    for (int k = 1; k <= 7; ++k) {
      const int t = r * 10 + k;
      if (B::xxx[t] != 0 || B::xxx[t - 10] == 1) continue;
      if (k != 1 && B::xxx[t - 11] == 1) {
        moveTile<B>(t - 11, t);
      } else if (k == 7) {
        break;
      } else if (B::xxx[t - 9] == 1) {
        moveTile<B>(t - 9, t);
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
template <class B>
int attack(int kind, int weightSum) {
  int a = satMul(weightSum, blockValue(kind));
  for (int c : B::bombList) {
    int v = blockValue(B::sss[c]);
    if (B::mmm[c] > 1) v = satMul(v, B::mmm[c]);
    a = satAdd(a, v);
  }
  return a;
}

// Puts the bbb marks of the listed blast cells back to 0 and empties the list.
template <class B>
void clearBlast() {
  for (auto it = B::bombList.rbegin(); it != B::bombList.rend(); ++it) B::bbb[*it] = 0;
  B::bombList.clear();
}

// Deals a final attack value to the dogs: one hit beats at most one dog and
// its overflow carries into the next. `beaten` runs when a dog is beaten and
// others remain (the campaign draws a new picture there).
template <class B, class F>
void hitDogs(B& b, int dmg, F beaten) {
  const int64_t over = dmg > B::dogH ? static_cast<int64_t>(dmg) - B::dogH : 0;
  B::dogH = sat(static_cast<int64_t>(B::dogH) - dmg);
  setLabel(b.tdogh, B::dogH);
  // A dog left at exactly 0 is not beaten yet.
  if (B::dogH < 0) {
    B::dogH = 0;
    setLabel(b.tdogh, B::dogH);
    B::dog1 = satAdd(B::dog1, -1);
    if (B::dog1 <= 0) B::dog1 = 0;
    else beaten();
    setLabel(b.tdog, B::dog1);
    if (B::dog1 > 0) {
      const int64_t next = static_cast<int64_t>(B::dogH1) - over;
      B::dogH = next <= 0 ? 100 : sat(next);
      setLabel(b.tdogh, B::dogH);
    }
  }
  if (B::dog1 == 0) setLabel(b.tdogh, "");
  setLabel(b.tdogattack, "");
}

// Bomb tiles for every kind that reached b.bombKol: a random tile of the
// highest row (1 to 4) that holds one.
template <class B>
void makeBombs(B& b) {
  for (int k = 0; k < 5; ++k) {
    if (B::bomb[k] < b.bombKol || B::bombEst[k] != 0) continue;
    B::bombKuda.clear();
    for (int r = 1; r <= 4 && B::bombKuda.empty(); ++r)
      for (int c = 1; c <= 7; ++c) {
        const int i = r * 10 + c;
        if (B::xxx[i] == 1 && B::sss[i] < 10) B::bombKuda.push_back(i);
      }
    if (B::bombKuda.empty()) continue;  // tried again after the next move
    const int at =
        B::bombKuda[static_cast<size_t>(eng::rng().range(0, static_cast<int>(B::bombKuda.size())))];
    B::sss[at] = k + 10;
    if (eng::Object* o = cellObject<B>(at)) {
      if (eng::Object* pic = o->child("clon1000")) pic->setSprite(b.cat[k + 10]);
      // The bomb counts once, so the tile's old multiplier text goes.
      if (eng::Object* t = o->child("tkkk")) t->setText("");
    }
    B::mmm[at] = 1;
    B::bomb[k] = 0;
    B::bombEst[k] = 1;
  }
}

// The grid of a fresh board: border walls, empty play cells, positions.
template <class B>
void layGrid() {
  for (int r = 1; r <= 8; ++r)
    for (int c = 0; c <= 8; ++c) {
      int i = r * 10 + c;
      if (c == 0 || c == 8 || r == 8) {
        B::xxx[i] = 2;
      } else {
        B::xxx[i] = B::sss[i] = B::vvv[i] = B::kkk[i] = 0;
        B::mmm[i] = 1;
        B::bbb[i] = 0;
      }
      B::v33[i] = {static_cast<float>(c) * 0.64f - 2.5f, static_cast<float>(r) * -0.7f + 0.5f, -1.0f};
    }
}

// Wall objects for every wall cell of rows 1 to 8; returns how many.
template <class B>
int layWalls(B& b) {
  int n = 0;
  for (int r = 1; r <= 8; ++r)
    for (int c = 0; c <= 8; ++c) {
      int i = r * 10 + c;
      if (B::xxx[i] != 2) continue;
      if (b.objwall) {
        eng::Object* w = eng::E().instantiate(b.objwall, B::v33[i], 0);
        char name[16];
        std::snprintf(name, sizeof name, "Clon%d%d", r, c);
        w->setName(name);
        w->setParent(b.game_fon);
        b.wallMade(w);
      }
      B::sss[i] = 5;
      B::vvv[i] = 1;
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

template <class B>
// What scripts read as `field tab3.NAME` and `field tab.NAME`; the meaning of
// each name is at its declaration in board/tab3.h (practice/tab.h for the
// practice board's own).
void registerBoardFields(const std::string& prefix) {
  const std::pair<const char*, int*> arrays[] = {{"xxx", B::xxx}, {"sss", B::sss}, {"vvv", B::vvv},
                                                 {"kkk", B::kkk}, {"mmm", B::mmm}, {"bbb", B::bbb}};
  for (auto& [n, p] : arrays) eng::inspectArray(prefix + "." + n, p, B::N);
  eng::inspectInt(prefix + ".click", &B::click);
  eng::inspectInt(prefix + ".pause", &B::pause);
  eng::inspectBool(prefix + ".ClickTable", &B::ClickTable);
  eng::inspectArray(prefix + ".bomb", B::bomb, 5);
  eng::inspectArray(prefix + ".bombEst", B::bombEst, 5);
  const std::pair<const char*, std::vector<int>*> lists[] = {
      {"list", &B::list}, {"bombKuda", &B::bombKuda}, {"catList", &B::catList}, {"bombList", &B::bombList},
      {"raki", &B::raki}};
  for (auto& [n, p] : lists) eng::inspectList(prefix + "." + n, p);
  const std::pair<const char*, int*> ints[] = {
      {"dog1", &B::dog1},       {"dogH", &B::dogH},         {"dogH1", &B::dogH1},
      {"cat1", &B::cat1},       {"cat2", &B::cat2},         {"cat1who", &B::cat1who},
      {"cat2who", &B::cat2who}, {"cat3who", &B::cat3who},   {"cat4who", &B::cat4who},
      {"hod", &B::hod},         {"vsegoKotov", &B::vsegoKotov}, {"kolblokxxx", &B::kolblokxxx},
      {"kolblok", &B::kolblok}, {"bombActiv", &B::bombActiv}, {"bombActivEnd", &B::bombActivEnd}};
  for (auto& [n, p] : ints) eng::inspectInt(prefix + "." + n, p);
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
  if (B::cat1 > 0 || B::cat2 > 0 || B::dog1 > 0) {
    if (B::hod > 0) {
      b.creatTab111 = 2;
      b.creatTab222 = 0;
      b.creatTabOK = 1;
    } else {
      b.key_stop_end = 0;
      B::ClickTable = false;
      b.levelOver = true;
    }
  } else {
    eng::log("You Win!");
    b.save();
    b.key_stop = 0;
    B::ClickTable = false;
    b.levelOver = true;
  }
}

// A removed tile counts for its goal (never below 0) and towards the next
// bomb tile of its kind; a removed bomb tile lets its kind have a new one.
template <class B>
void countRemoved(B& b, int c) {
  const int w = weight<B>(c);
  const int s = B::sss[c];
  if (s == B::cat1who) {
    B::cat1 = satAdd(B::cat1, -static_cast<int64_t>(w));
    if (B::cat1 < 0) B::cat1 = 0;
    setLabel(b.tcat1, B::cat1);
  } else if (s == B::cat2who) {
    B::cat2 = satAdd(B::cat2, -static_cast<int64_t>(w));
    if (B::cat2 < 0) B::cat2 = 0;
    setLabel(b.tcat2, B::cat2);
  }
  if (s >= 0 && s <= 4) B::bomb[s] = satAdd(B::bomb[s], w);
  else if (s >= 10 && s <= 14) B::bombEst[s - 10] = 0;
}

// A new tile in the empty cell (row, col): its object appears above the
// board (the glide brings it down), its kind is one of the level's four
// slots, equally likely. `made` sees the new object, `multiplier` draws the
// board's own multiplier for the cell.
template <class B, class Made, class Mult>
void spawnTile(B& b, int row, int col, Made made, Mult multiplier) {
  const int i = row * 10 + col;
  eng::Object* o = nullptr;
  if (b.objects) {
    o = eng::E().instantiate(b.objects, {static_cast<float>(col) * 0.64f - 2.5f, 0.5f, 0.0f}, 0);
    char name[16];
    std::snprintf(name, sizeof name, "Clon%d", i);
    o->setName(name);
    made(o);
  }
  B::xxx[i] = 1;
  const int slot = eng::rng().range(0, 4);
  int kind = slot < static_cast<int>(B::catList.size()) ? B::catList[static_cast<size_t>(slot)] : B::cat1who;
  // A level without four valid slots would otherwise index past the pictures.
  if (kind < 0 || kind > 4) kind = B::cat1who >= 0 && B::cat1who <= 4 ? B::cat1who : 0;
  if (o)
    if (eng::Object* pic = o->child("clon1000")) pic->setSprite(b.cat[kind]);
  B::sss[i] = kind;
  B::vvv[i] = 0;
  multiplier(i);
  if (o) o->setParent(b.game_fon);
}

}  // namespace game::twin
