#pragma once
// Helpers for tests of the practice board: load a level, let it fill, lay
// out kinds.
#include <gtest/gtest.h>

#include <string>

#include "practice/tab.h"
#include "progress/param.h"
#include "tests/harness.h"

namespace practicetest {

using game::tab;

inline tab& T() { return *tab::current; }
inline std::string name(int cell) { return "Clon" + std::to_string(cell); }
inline eng::Object* obj(int cell) { return eng::E().find(name(cell)); }

inline void load(test::Game& g, int level) {
  game::param::level = level;
  ASSERT_TRUE(g.engine().loadSceneNow("play"));
  ASSERT_NE(tab::current, nullptr);
}

// Ticks until the fill cycle has stopped changing the board and the tiles
// have glided into their slots.
inline void settle(test::Game& g) {
  for (int i = 0; i < 400 && !(T().creatTab111 > 7 && T().creatTabOK == 0); ++i) g.engine().tick();
  ASSERT_EQ(T().creatTabOK, 0) << "the board did not settle";
  for (int i = 0; i < 10; ++i) g.engine().tick();
}

// Lays kinds over the play area by a function of the cell; walls stay.
template <class F>
void layKinds(F kindOf) {
  for (int r = 1; r <= 7; ++r)
    for (int c = 1; c <= 7; ++c) {
      const int i = r * 10 + c;
      if (tab::xxx[i] != 1) continue;
      tab::sss[i] = kindOf(i);
      tab::mmm[i] = 1;
    }
}

// No two touching cells (diagonals included) share a kind: a 2x2 tiling.
inline int deadKind(int cell) { return (cell / 10 % 2) * 2 + cell % 10 % 2; }

inline int countLog(test::Game& g, const std::string& prefix) {
  int n = 0;
  for (const auto& l : g.log())
    if (l.rfind(prefix, 0) == 0) ++n;
  return n;
}

}  // namespace practicetest
