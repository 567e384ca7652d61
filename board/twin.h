#pragma once
// Steps the campaign board (tab3) and its practice twin (tab) share: plain
// functions over the board's state (ChainBoard), and where they make or label
// objects or advance the turn, over the controller's scene references
// (ChainScene) and turn state (ChainTurn) too. What the boards do their own
// way comes in as a small explicit parameter (TileRules, a count, a line).
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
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

// A name of a prefix and a number ("Clon45", "rak3"), written as snprintf's
// "%s%d" would, without its cost: tiles are looked up and renamed by name
// at every fall, and the held chain's label is written every tick.
struct Numbered {
  char text[24];
  // Room for a prefix of up to 12 characters.
  Numbered(const char* prefix, int n) {
    size_t p = 0;
    for (; prefix[p] && p < 12; ++p) text[p] = prefix[p];
    p += writeInt(text + p, n);
    text[p] = 0;
    len = p;
  }
  operator std::string_view() const { return {text, len}; }
  size_t len;
  // The decimal digits of v (a '-' first when negative) at out, which has
  // room for 11 characters; returns how many.
  static size_t writeInt(char* out, int v) {
    char rev[10];
    size_t n = 0, len = 0;
    unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    do {
      rev[n++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u != 0);
    if (v < 0) out[len++] = '-';
    while (n > 0) out[len++] = rev[--n];
    return len;
  }
};

// The object of a cell ("Clon" and the cell), if any.
eng::Object* cellObject(int cell);

inline int weight(const ChainBoard& s, int cell) { return s.mmm[cell] >= 2 ? s.mmm[cell] : 1; }

// A tile falls or slides from one cell to another, its object renamed.
void moveTile(ChainBoard& s, int from, int to);

// How a board makes a new tile: the multiplier it draws for the cell, and
// a hook that sees every tile and wall object made (developer mode's wall
// editor, on the practice board), if any.
struct TileRules {
  void (*multiplier)(ChainBoard& s, int cell);
  void (*made)(eng::Object* o) = nullptr;
};

// A new tile in the empty cell (row, col): its object appears above the
// board (the glide brings it down), its kind is one of the level's four
// slots, equally likely.
void spawnTile(ChainBoard& s, const ChainScene& scene, const TileRules& rules, int row, int col);

// Row-1 fill: every empty cell of row 1 gets a new tile.
void fillRow1(ChainBoard& s, const ChainScene& scene, const TileRules& rules);

// Cascade step down to row turn.creatTab111.
void cascade(ChainBoard& s, const ChainTurn& turn, const ChainScene& scene, const TileRules& rules);

// Settle step: falls, diagonal slides below walls and row-1 spawns;
// turn.creatTabOK tells whether anything changed.
void settle(ChainBoard& s, ChainTurn& turn, const ChainScene& scene, const TileRules& rules);

// Cave step: in every row at most one tile slides into a hole under a wall;
// `slideLine`, if given, is logged after each slide.
void cave(ChainBoard& s, ChainTurn& turn, const char* slideLine);

// The attack of a chain before its band: the weighted cell count times the
// block value of the chain's kind, plus every listing of the blast.
int attack(const ChainBoard& s, int kind, int weightSum);

// Puts the bbb marks of the listed blast cells back to 0 and empties the list.
void clearBlast(ChainBoard& s);

// Deals a final attack value to the dogs: one hit beats at most one dog and
// its overflow carries into the next. True when a dog was beaten and others
// remain (the campaign draws a new picture then).
bool hitDogs(ChainBoard& s, const ChainScene& scene, int dmg);

// Bomb tiles for every kind that reached `tilesPerBomb`: a random tile of
// the highest row (1 to 4) that holds one.
void makeBombs(ChainBoard& s, const ChainScene& scene, int tilesPerBomb);

// The grid of a fresh board: border walls, empty play cells, positions.
void layGrid(ChainBoard& s);

// Wall objects for every wall cell of rows 1 to 8, each shown to `made` if
// given; returns how many.
int layWalls(ChainBoard& s, const ChainScene& scene, void (*made)(eng::Object*));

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

// What scripts read as `field tab3.NAME` and `field tab.NAME`: the board's
// value, and the turn state of the loaded controller (`current` gives it;
// "none" while no such board is loaded). The meaning of each name is at its
// declaration in board/chain_board.h (practice/tab.h for the practice
// board's own).
void registerBoardFields(const std::string& prefix, ChainBoard& s, const ChainTurn* (*current)());

// After a move is spent: go on (the fill cycle restarts), lose when no moves
// are left, or win when the dogs and both goals are done. True on a win,
// which the board then stores its own way.
bool decideLevel(ChainBoard& s, ChainTurn& turn);

// A removed tile counts for its goal (never below 0) and towards the next
// bomb tile of its kind; a removed bomb tile lets its kind have a new one.
void countRemoved(ChainBoard& s, const ChainScene& scene, int c);

}  // namespace game::twin
