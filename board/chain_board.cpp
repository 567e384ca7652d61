/*
 * Restores a board in place to the defaults its struct declares; a field added there must be reset
 * here too, as the non-zero ones like vsegoKotov are.
 */
#include "board/chain_board.h"

namespace game {

void ChainBoard::reset() {
  for (int i = 0; i < N; ++i) {
    xxx[i] = sss[i] = vvv[i] = kkk[i] = mmm[i] = bbb[i] = 0;
    v33[i] = {};
  }
  click = pause = 0;
  ClickTable = true;
  for (int k = 0; k < 5; ++k) bomb[k] = bombEst[k] = 0;
  for (auto* l : {&list, &bombKuda, &catList, &bombList, &raki}) l->clear();
  dog1 = dogH = dogH1 = cat1 = cat2 = cat1who = cat2who = hod = 0;
  cat3who = cat4who = -1;
  vsegoKotov = 5;
  kolblokxxx = kolblok = bombActiv = bombActivEnd = 0;
}

}  // namespace game
