#pragma once
// Helpers for tests of the campaign board: load a level, let it settle, lay
// out kinds and drive drags through the script runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "board/click333.h"
#include "board/tab3.h"
#include "levels/catalog.h"
#include "platform/log.h"
#include "progress/param.h"
#include "tests/harness.h"

namespace boardtest {

using game::tab3;

inline tab3& T() { return *tab3::current; }

inline std::string name(int cell) { return "Clon" + std::to_string(cell); }

inline eng::Object* obj(int cell) { return eng::E().find(name(cell)); }

inline eng::Object* part(int cell, const char* child) {
  eng::Object* o = obj(cell);
  return o ? o->child(child) : nullptr;
}

inline std::string spriteOf(int cell, const char* child) {
  eng::Object* p = part(cell, child);
  return p && p->sprite() ? p->sprite()->name : "none";
}

// Loads the campaign board for a level. With noWalls the level's own walls
// become empty play cells before the first tick, so the fill gives a full
// board of 49 tiles.
inline void load(test::Game& g, int level = 1, bool noWalls = false) {
  game::param::level = level;
  ASSERT_TRUE(g.engine().loadSceneNow("play333"));
  ASSERT_NE(tab3::current, nullptr);
  if (!noWalls) return;
  for (int c : game::wallLayout(game::layoutForLevel(level)).walls) {
    if (eng::Object* w = obj(c)) eng::E().destroy(w);
    tab3::xxx[c] = tab3::sss[c] = tab3::vvv[c] = 0;
    tab3::mmm[c] = 1;
  }
}

// Ticks until the fill cycle is idle (the move check has run).
inline void settle(test::Game& g, int maxTicks = 600) {
  for (int i = 0; i < maxTicks && T().creatTab222 != 22; ++i) g.engine().tick();
  ASSERT_EQ(T().creatTab222, 22) << "the board did not settle";
  // Let every tile glide into its slot so presses land on it.
  for (int i = 0; i < 40; ++i) g.engine().tick();
}

// Lays a tile kind (and multiplier) into a cell that holds a tile, picture too.
inline void setKind(int cell, int kind, int mult = 1) {
  ASSERT_EQ(tab3::xxx[cell], 1) << "cell " << cell << " holds no tile";
  tab3::sss[cell] = kind;
  tab3::mmm[cell] = mult;
  if (eng::Object* p = part(cell, "clon1000")) p->setSprite(T().cat[kind]);
}

inline void setKinds(std::initializer_list<int> cells, int kind) {
  for (int c : cells) setKind(c, kind);
}

// Every tile gets the kind of a 2x2 tiling of four kinds: no cell has a
// neighbour of its own kind, so the board is dead for the move check.
inline int deadKind(int cell) { return (cell / 10 % 2) * 2 + cell % 10 % 2; }
inline void layDeadBoard() {
  for (int r = 1; r <= 7; ++r)
    for (int c = 1; c <= 7; ++c) {
      int i = r * 10 + c;
      if (tab3::xxx[i] == 1) setKind(i, deadKind(i));
    }
}

// Every tile of the play area becomes one kind with no multiplier.
inline void layAll(int kind) {
  for (int r = 1; r <= 7; ++r)
    for (int c = 1; c <= 7; ++c)
      if (tab3::xxx[r * 10 + c] == 1) setKind(r * 10 + c, kind);
}

// Removes a tile and its object: an empty cell.
inline void clearCell(int cell) {
  if (eng::Object* o = obj(cell)) eng::E().destroy(o);
  tab3::xxx[cell] = tab3::sss[cell] = tab3::vvv[cell] = tab3::mmm[cell] = tab3::bbb[cell] = 0;
}

// Turns a cell into a wall as far as the board arrays go.
inline void wallCell(int cell) {
  clearCell(cell);
  tab3::xxx[cell] = 2;
  tab3::sss[cell] = 5;
  tab3::vvv[cell] = 1;
}

// Script lines: press the first cell, move onto each following one.
inline std::string dragScript(std::initializer_list<int> cells) {
  std::string s;
  bool first = true;
  for (int c : cells) {
    s += (first ? "press " : "move ") + name(c) + "\n";
    first = false;
  }
  return s;
}

// Drags through the cells and ticks once so the pointer events are handled.
inline void drag(test::Game& g, std::initializer_list<int> cells) { g.run(dragScript(cells) + "tick 1"); }

// Slides the held pointer on through the cells (no new press) and ticks once.
inline void slide(test::Game& g, std::initializer_list<int> cells) {
  std::string s;
  for (int c : cells) s += "move " + name(c) + "\n";
  g.run(s + "tick 1");
}

// Drags, releases and ticks once: a committed chain has been removed after it.
inline void play(test::Game& g, std::initializer_list<int> cells) { g.run(dragScript(cells) + "release\ntick 1"); }

inline int countLog(test::Game& g, const std::string& line) {
  return static_cast<int>(std::count(g.log().begin(), g.log().end(), line));
}

inline std::vector<int> chain() { return tab3::list; }

}  // namespace boardtest
