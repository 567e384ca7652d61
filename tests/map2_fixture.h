#pragma once
// A settled second-map board whose cells a test can lay out by hand.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "map2/pm2.h"
#include "progress/param.h"
#include "tests/harness.h"

namespace m2 {

using game::pm2;

// Timeline of a move, counted in ticks after the tick that handled the tap
// (pause is then 29): removal, then move and refill, then the dog step.
constexpr int kToRemoval = 9;
constexpr int kToRefill = 19;
constexpr int kToDogStep = 24;

inline std::string cellName(int cell) { return "Clon" + std::to_string(cell); }

class Board {
 public:
  explicit Board(int level = 1, uint64_t seed = 1) : g_(seed) {
    game::resetMap2Statics();
    game::param::levelMap2 = level;
    g_.engine().loadSceneNow("playMap2");
    g_.run("tick 60");  // set-up, and every object has dropped into its cell
  }

  test::Game& g() { return g_; }
  std::string run(const std::string& s) { return g_.run(s); }
  pm2& ctl() { return *pm2::current; }
  void tick(int n) { run("tick " + std::to_string(n)); }

  // Taps a cell object and runs the tick that handles the tap.
  void tap(int cell) { run("tap " + cellName(cell) + "\ntick 1"); }

  // Rows top to bottom: '0'-'4' a tile of that kind, 'D' a dog, 'a'-'e' a
  // bomb of kind 0-4, '.' a background tile that has no same-kind
  // orthogonal neighbour (kinds 0-3 in a pattern; kind 4 never occurs in it).
  void lay(std::initializer_list<const char*> rows) {
    int r = 1;
    for (const char* row : rows) {
      for (int c = 1; c <= 7; ++c) place(r * 10 + c, row[c - 1]);
      ++r;
    }
  }

  static int background(int cell) { return (cell / 10 + 2 * (cell % 10)) % 4; }

  void place(int cell, char ch) {
    auto& e = g_.engine();
    e.destroy(pm2::cellObject(cell));
    pm2::pm2vvv[cell] = 0;
    eng::Object* o = nullptr;
    if (ch == 'D') {
      o = e.instantiate(ctl().pre_dog1, pm2::pm2v33[cell]);
      pm2::pm2xxx[cell] = 2;
      pm2::pm2sss[cell] = 10;
    } else if (ch >= 'a' && ch <= 'e') {
      o = e.instantiate(ctl().pre_bomb, pm2::pm2v33[cell]);
      pm2::pm2xxx[cell] = 3;
      pm2::pm2sss[cell] = ch - 'a' + 5;
      o->setSprite(ctl().cat[pm2::pm2sss[cell]]);
    } else {
      int kind = ch == '.' ? background(cell) : ch - '0';
      o = e.instantiate(ctl().objects, pm2::pm2v33[cell]);
      pm2::pm2xxx[cell] = 1;
      pm2::pm2sss[cell] = kind;
      if (eng::Object* pic = o->child("clon1000")) pic->setSprite(ctl().cat[kind]);
    }
    o->setName(cellName(cell));
  }

  // Cells whose mark is set, in index order.
  static std::vector<int> marked() {
    std::vector<int> v;
    for (int i = 0; i < pm2::N; ++i)
      if (pm2::pm2vvv[i] == 2) v.push_back(i);
    return v;
  }
  static int count(int xxx) {
    int n = 0;
    for (int i = 0; i < pm2::N; ++i)
      if (pm2::isCell(i) && pm2::pm2xxx[i] == xxx) ++n;
    return n;
  }
  int logCount(const std::string& line) {
    int n = 0;
    for (auto& l : g_.log())
      if (l == line) ++n;
    return n;
  }

 private:
  test::Game g_;
};

}  // namespace m2
