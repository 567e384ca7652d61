#pragma once
// The state of one chain board as a value: the cells, the lists and the
// counters. The campaign board (tab3) and the practice board (tab) each hold
// one; their historical names (tab3::xxx, tab.hod in scripts, ...) are
// references into it, explained at board/tab3.h. The steps over it are plain
// functions (board/twin.h).
#include <vector>

#include "platform/engine.h"

namespace game {

struct ChainBoard {
  // Length of every cell array (cells up to 88: row * 10 + column).
  static constexpr int N = 89;
  int xxx[N] = {}, sss[N] = {}, vvv[N] = {}, kkk[N] = {}, mmm[N] = {}, bbb[N] = {};
  eng::Vec3 v33[N] = {};
  int click = 0, pause = 0;
  bool ClickTable = true;
  int bomb[5] = {}, bombEst[5] = {};
  std::vector<int> list, bombKuda, catList, bombList, raki;
  int dog1 = 0, dogH = 0, dogH1 = 0, cat1 = 0, cat2 = 0, cat1who = 0, cat2who = 0, cat3who = -1, cat4who = -1,
      hod = 0;
  int vsegoKotov = 5, kolblokxxx = 0, kolblok = 0, bombActiv = 0, bombActivEnd = 0;

  // Back to the values above; the lists keep their room (a reset board
  // plays again without growing them anew).
  void reset();
};

}  // namespace game
