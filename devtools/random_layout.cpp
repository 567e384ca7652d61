// Random wall layouts on the practice board, printed as wall-layout lines.
#include <string>

#include "devtools/devtools.h"
#include "platform/inspect.h"
#include "platform/log.h"
#include "platform/random.h"
#include "progress/param.h"

namespace game {

std::vector<int> rand::list;
std::vector<int> rand::glist;

void rand::resetStatics() {
  list.clear();
  glist.clear();
}

void rand::registerFields() {
  eng::inspectList("rand.list", &list);
  eng::inspectList("rand.glist", &glist);
}

void rand::onTap() {
  if (ok == 0) generate();
  else remove();
}

void rand::generate() {
  list.clear();
  glist.clear();
  ttt = "else if (lll == " + std::to_string(param::level) + " ) {";
  kol = eng::rng().range(8, 15);
  for (int r = 1; r <= 7; ++r)
    for (int c = 1; c <= 7; ++c) list.push_back(r * 10 + c);
  for (int k = 0; k < kol; ++k) {
    ind = eng::rng().range(0, static_cast<int>(list.size()));
    int cell = list[static_cast<size_t>(ind)];
    devtools::setCell(cell, 2);
    devtools::setCellPicture(cell, kir);
    glist.push_back(cell);
    ttt += "xxx[" + std::to_string(cell) + "]=2; ";
    // Drawn cells leave the pool, so no cell is drawn twice.
    list.erase(list.begin() + ind);
  }
  ttt += "}";
  eng::log(ttt);
  ok = 1;
}

void rand::remove() {
  // Every generated wall is freed, also one that was a wall of the level's
  // own layout before: the layout is rebuilt when the scene loads again.
  for (int cell : glist) {
    devtools::setCell(cell, 1);
    devtools::setCellPicture(cell, cat);
  }
  ok = 0;
}

}  // namespace game
