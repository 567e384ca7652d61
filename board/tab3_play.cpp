// Fill cycle, preview, resolution, dogs, bombs and reshuffle of the campaign
// board.
#include "board/tab3.h"

namespace game {

void tab3::update() {
  stepFill();
  stepPreview();
  stepCountdown();
  stepTimers();
  stepFlights();
}

void tab3::stepFill() {}
void tab3::stepPreview() {}
void tab3::stepCountdown() {}
void tab3::stepTimers() {}
void tab3::stepFlights() {}
void tab3::creatTab0() {}
void tab3::creatTab1() {}
void tab3::creatTab2() {}
void tab3::creatTab3() {}
void tab3::fum_mmm(int) {}
void tab3::proverkaHodov() {}
int tab3::qwer(int, int) { return 0; }
void tab3::clickBlock() {}
void tab3::destroyOb() {}
void tab3::fun_dog() {}
void tab3::next1() {}
void tab3::save() {}
void tab3::fun_bomb() {}
void tab3::spawnTile(int, int) {}
void tab3::moveTile(int, int) {}
int tab3::band(int v, int) { return v; }
const char* tab3::bandSuffix(int, char* buf, int) { buf[0] = 0; return buf; }

}  // namespace game
