/*
 * Runs the second map's 7 by 7 board: sets the goals, resolves moves and decides the level. The
 * static arrays hold the board, indexed by row * 10 + column, and the objects on screen are found
 * by a name built from that index, so arrays and names must change together. A move resolves while
 * update counts pause down: clickBlock removes marked cells, next1 spends a move and refills,
 * dogdog lets dogs out at the bottom. Both next1 and dogdog can reach youWin, which saves at once
 * and starts the timer for the win panel.
 */
#include "map2/pm2.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/announce.h"
#include "platform/inspect.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/store.h"
#include "progress/param.h"
#include "progress/sat.h"

namespace game {

// pm2xxx is a cell's content (0 empty, 1 tile, 2 dog, 3 bomb), pm2sss its kind (0 to 4 for cats,
// cat kind + 5 for a bomb, 10 for a dog), and pm2vvv a mark, where 2 means remove.
int pm2::pm2xxx[N], pm2::pm2sss[N], pm2::pm2vvv[N];
eng::Vec3 pm2::pm2v33[N];
int pm2::hod = 0;
int pm2::pm2Hcat1 = 0, pm2::pm2Hcat2 = 0, pm2::pm2Hcat3 = 0;
int pm2::pm2cat1 = 0, pm2::pm2cat2 = 0, pm2::pm2cat3 = 0, pm2::pm2dog1 = 0;
// click holds a cell index; cells start at 11, so 0 can mean none.
int pm2::click = 0, pm2::clickBomb = 0, pm2::pause = 0;
bool pm2::pm2ClickTable = true;
bool pm2::levelEnd = false;
pm2* pm2::current = nullptr;

namespace {
std::string cellName(int cell) { return "Clon" + std::to_string(cell); }
}  // namespace

void pm2::resetStatics() {
  for (int i = 0; i < N; ++i) {
    pm2xxx[i] = pm2sss[i] = pm2vvv[i] = 0;
    pm2v33[i] = {};
  }
  hod = pm2Hcat1 = pm2Hcat2 = pm2Hcat3 = pm2cat1 = pm2cat2 = pm2cat3 = pm2dog1 = 0;
  click = clickBomb = pause = 0;
  pm2ClickTable = true;
  levelEnd = false;
}

void pm2::registerFields() {
  eng::inspectArray("pm2.pm2xxx", pm2xxx, N);
  eng::inspectArray("pm2.pm2sss", pm2sss, N);
  eng::inspectArray("pm2.pm2vvv", pm2vvv, N);
  eng::inspectCustom("pm2.pm2v33", [] {
    std::string s;
    char b[64];
    for (int i = 0; i < N; ++i) {
      std::snprintf(b, sizeof b, "%s%g,%g,%g", i ? " " : "", static_cast<double>(pm2v33[i].x),
                    static_cast<double>(pm2v33[i].y), static_cast<double>(pm2v33[i].z));
      s += b;
    }
    return s;
  });
  const std::pair<const char*, int*> ints[] = {
      {"hod", &hod},         {"pm2Hcat1", &pm2Hcat1}, {"pm2Hcat2", &pm2Hcat2}, {"pm2Hcat3", &pm2Hcat3},
      {"pm2cat1", &pm2cat1}, {"pm2cat2", &pm2cat2},   {"pm2cat3", &pm2cat3},   {"pm2dog1", &pm2dog1},
      {"click", &click},     {"clickBomb", &clickBomb}, {"pause", &pause}};
  for (auto& [n, p] : ints) eng::inspectInt(std::string("pm2.") + n, p);
  eng::inspectBool("pm2.pm2ClickTable", &pm2ClickTable);
  eng::inspectBool("pm2.levelEnd", &levelEnd);
  // The loaded controller's own state.
  auto inst = [](const char* n, auto get) {
    eng::inspectCustom(std::string("pm2.") + n, [get] {
      if (!current) return std::string("none");
      char b[32];
      std::snprintf(b, sizeof b, "%g", static_cast<double>(get(*current)));
      return std::string(b);
    });
  };
  inst("lvl", [](pm2& t) { return t.lvl; });
  inst("dog111", [](pm2& t) { return t.dog111; });
  inst("catBlock", [](pm2& t) { return t.catBlock; });
  inst("huCatBlock", [](pm2& t) { return t.huCatBlock; });
  inst("key_stop", [](pm2& t) { return t.key_stop; });
  inst("key_stop_end", [](pm2& t) { return t.key_stop_end; });
  auto list = [](const char* n, std::vector<int> pm2::*m) {
    eng::inspectCustom(std::string("pm2.") + n, [m] {
      std::string s;
      if (current)
        for (size_t i = 0; i < (current->*m).size(); ++i) {
          if (i) s += ' ';
          s += std::to_string((current->*m)[i]);
        }
      return s;
    });
  };
  list("listCat1", &pm2::listCat1);
  list("listDog", &pm2::listDog);
  list("listDog1", &pm2::listDog1);
}

// Cleared only by the controller it points to, so a new board that has already started keeps its
// pointer when the old one goes.
pm2::~pm2() {
  if (current == this) current = nullptr;
}

eng::Object* pm2::cellObject(int cell) { return eng::E().find(cellName(cell)); }

pm2::Params pm2::levelParams(int L) {
  Params p{};
  // Stored levels are not range-checked: take the mathematical remainder so
  // a negative level still gives kinds 0 to 4, and keep the product wide.
  int m = L % 4;
  if (m < 0) m += 4;
  p.h1 = m;
  p.h2 = p.h1 < 4 ? p.h1 + 1 : 0;
  p.h3 = p.h1 > 0 ? p.h1 - 1 : 4;
  int s = p.h1 + p.h2 + p.h3;
  // Level 7: kinds 3, 4, 2 sum to 9, and 630 % 40 = 30. Level 4: kinds 0, 1, 4 sum to 5, and 200 %
  // 40 = 0 is below 20, so 5 * 2 + 20 = 30.
  int64_t h = static_cast<int64_t>(L) * s * 10;
  if (h > 40) h %= 40;
  if (h < 20) h = s * 2 + 20;
  p.hod = static_cast<int>(h);
  // The goals use the moves before the dogs' share is added. Level 7: 15 + 4 - 4 = 15, 15 + 4 - 3
  // = 16 and 15 + 6 - 4 = 17, then 30 + 5 = 35 moves.
  p.c1 = p.hod / 2 + 2 * p.h3 - p.h2;
  p.c2 = p.hod / 2 + 2 * p.h3 - p.h1;
  p.c3 = p.hod / 2 + 2 * p.h1 - p.h2;
  p.dog = p.h1 + 2;
  p.hod += p.dog;
  // The lowest kind that is no goal: 0 at level 7, 2 at level 4.
  p.filler = 0;
  while (p.filler == p.h1 || p.filler == p.h2 || p.filler == p.h3) ++p.filler;
  return p;
}

void pm2::lvlSetup() {
  Params p = levelParams(lvl);
  pm2Hcat1 = p.h1;
  pm2Hcat2 = p.h2;
  pm2Hcat3 = p.h3;
  hod = p.hod;
  pm2cat1 = p.c1;
  pm2cat2 = p.c2;
  pm2cat3 = p.c3;
  pm2dog1 = p.dog;
  if (thod) thod->setText(hod);
  if (tcat1) tcat1->setText(pm2cat1);
  if (tcat2) tcat2->setText(pm2cat2);
  if (tcat3) tcat3->setText(pm2cat3);
  if (tdog1) tdog1->setText(pm2dog1);
  if (cat1) cat1->setSprite(cat[pm2Hcat1]);
  if (cat2) cat2->setSprite(cat[pm2Hcat2]);
  if (cat3) cat3->setSprite(cat[pm2Hcat3]);
  if (dog1 && dog) dog1->setSprite(dog);
  eng::log("hod=" + std::to_string(hod) + " c1h=" + std::to_string(pm2Hcat1) + " c2h=" + std::to_string(pm2Hcat2) +
           " c3h" + std::to_string(pm2Hcat3));
  // Appends, so start has to clear the list first. newTile draws an index from 0 to 3 and relies
  // on these four entries.
  listCat1.push_back(pm2Hcat1);
  listCat1.push_back(pm2Hcat2);
  listCat1.push_back(pm2Hcat3);
  listCat1.push_back(p.filler);
}

void pm2::start() {
  current = this;
  // 1. Nothing of an earlier visit carries over.
  for (int i = 0; i < N; ++i) pm2xxx[i] = pm2sss[i] = pm2vvv[i] = 0;
  click = clickBomb = pause = 0;
  // 2.
  lvl = param::levelMap2;
  if (tlvl) tlvl->setText("Level - " + std::to_string(param::levelMap2));
  if (trib) trib->setText(param::rib);
  if (tgem) tgem->setText(param::gem);
  // 3.
  listCat1.clear();
  lvlSetup();
  // 4.
  pm2ClickTable = true;
  levelEnd = false;
  // 5. One dog in column 2 or 3, the other in column 5 or 6.
  int d1 = eng::rng().range(1, 3);
  int d2 = eng::rng().range(1, 3);
  pm2xxx[14 - d1] = 2;
  pm2xxx[14 + d2] = 2;
  // 6.
  dog111 = 0;
  // 7. Everything drops in from above the board.
  for (int r = 1; r <= 7; ++r)
    for (int c = 1; c <= 7; ++c) {
      int i = r * 10 + c;
      // The resting place: cell 34 gets x = 0.06, y = -1.6. New pieces are created at y = 0.5,
      // above row 1 at -0.2.
      pm2v33[i] = {static_cast<float>(c) * 0.64f - 2.5f, static_cast<float>(r) * -0.7f + 0.5f, -1.0f};
      if (pm2xxx[i] == 2) newDog(i);
      else newTile(i);
      pm2vvv[i] = 0;
    }
}

// Both branches draw a kind and fill the arrays, so the board's data is complete even without a
// template object.
void pm2::newTile(int cell) {
  if (objects) {
    eng::Object* o = eng::E().instantiate(objects, {pm2v33[cell].x, 0.5f, -1.0f}, 0);
    o->setName(cellName(cell));
    pm2xxx[cell] = 1;
    int kind = listCat1[static_cast<size_t>(eng::rng().range(0, 4))];
    if (eng::Object* pic = o->child("clon1000")) pic->setSprite(cat[kind]);
    pm2sss[cell] = kind;
  } else {
    pm2xxx[cell] = 1;
    pm2sss[cell] = listCat1[static_cast<size_t>(eng::rng().range(0, 4))];
  }
  pm2vvv[cell] = 0;
}

// Leaves pm2xxx alone: the callers have already set it to 2. Kind 10 matches no goal kind, so
// destroyOb cannot count a dog as a cat.
void pm2::newDog(int cell) {
  if (pre_dog1) {
    eng::Object* o = eng::E().instantiate(pre_dog1, {pm2v33[cell].x, 0.5f, -1.0f}, 0);
    o->setName(cellName(cell));
  }
  pm2sss[cell] = 10;
  pm2vvv[cell] = 0;
}

bool pm2::goalsLeft() const { return pm2cat1 > 0 || pm2cat2 > 0 || pm2cat3 > 0 || pm2dog1 > 0; }

void pm2::update() {
  // 1. Resolution countdown.
  if (pause > 0) {
    --pause;
    if (pause == 20) clickBlock();
    else if (pause == 10) next1();
    else if (pause == 5) dogdog();
  }
  // 2. Victory timer.
  if (key_stop >= 0) {
    key_stop += 0.02f;
    if (key_stop >= 3.0f) {
      key_stop = -1;
      if (gameWin) gameWin->setActive(true);
      if (game_fon) game_fon->setActive(false);
      pm2ClickTable = true;
      eng::E().playSound(winClip);
      eng::announce("Level won");
    }
  }
  // 3. Defeat timer.
  if (key_stop_end >= 0) {
    key_stop_end += 0.02f;
    if (key_stop_end >= 3.0f) {
      key_stop_end = -1;
      if (gameOver) gameOver->setActive(true);
      if (game_fon) game_fon->setActive(false);
      eng::E().playSound(loseClip);
      eng::announce("Level lost: out of moves");
    }
  }
}

void pm2::clickBlock() {
  if (clickBomb != 0) {
    destroyOb();
    clickBomb = 0;
  }
  if (click != 0) {
    // bombCreat needs the count and kind that destroyOb leaves and the cell still held in click,
    // so it runs between the two. If the clickBomb branch ran first, the marks are gone, the new
    // count is 0 and no bomb appears.
    destroyOb();
    bombCreat();
    click = 0;
    catBlock = 0;
  }
}

void pm2::destroyOb() {
  catBlock = 0;
  huCatBlock = 0;
  for (int r = 1; r <= 7; ++r)
    for (int c = 1; c <= 7; ++c) {
      int i = r * 10 + c;
      if (pm2vvv[i] != 2) continue;
      eng::E().destroy(cellObject(i));
      if (effect) eng::E().instantiate(effect, pm2v33[i], 0);
      // Read before the cell is cleared below. The three goal kinds differ, so a cell lowers at
      // most one counter; kinds from 5 up lower none.
      int k = pm2sss[i];
      if (k == pm2Hcat1) {
        pm2cat1 = std::max(0, pm2cat1 - 1);
        if (tcat1) tcat1->setText(pm2cat1);
      } else if (k == pm2Hcat2) {
        pm2cat2 = std::max(0, pm2cat2 - 1);
        if (tcat2) tcat2->setText(pm2cat2);
      } else if (k == pm2Hcat3) {
        pm2cat3 = std::max(0, pm2cat3 - 1);
        if (tcat3) tcat3->setText(pm2cat3);
      }
      ++catBlock;
      huCatBlock = k;
      pm2xxx[i] = pm2vvv[i] = pm2sss[i] = 0;
    }
  if (catBlock > 0) eng::E().playSound(udarClip);
}

// Seven or more removed cells leave a bomb in the clicked cell, its kind taken from the last cell
// removed: 2 becomes 7. It is placed before next1 lets the columns fall, so it can fall with them.
void pm2::bombCreat() {
  if (catBlock < 7 || click == 0) return;
  pm2xxx[click] = 3;
  pm2sss[click] = huCatBlock + 5;
  if (pre_bomb) {
    eng::Object* o = eng::E().instantiate(pre_bomb, pm2v33[click], 0);
    o->setName(cellName(click));
    if (pm2sss[click] >= 0 && pm2sss[click] < 10) o->setSprite(cat[pm2sss[click]]);
  }
  pm2vvv[click] = 0;
}

void pm2::youWin() {
  // Every road to a win comes here; a level is won once.
  if (levelEnd) return;
  levelEnd = true;
  eng::log(" YUO WIN pm2");
  // Saved now, not when the panel appears, so leaving the board during the wait does not lose the
  // win.
  save();
  key_stop = 0;
  pm2ClickTable = false;
}

// Goals are checked before the move is spent, so meeting them here with the last move wins.
// Falling, inside pm2Hod, comes before creatTab, which fills holes where they are and would leave
// nothing to fall into.
void pm2::next1() {
  if (goalsLeft()) {
    pm2Hod();
    creatTab();
  } else {
    youWin();
  }
}

void pm2::pm2Hod() {
  hod = satAdd(hod, -1);
  if (thod) thod->setText(hod);
  eng::announceMovesLeft(hod);
  if (hod > 0) {
    creatTab1();
  } else if (!levelEnd) {
    // Makes dogdog return later in the same countdown; the panel itself waits for key_stop_end.
    levelEnd = true;
    key_stop_end = 0;
    pm2ClickTable = false;
  }
}

// Works from the bottom up, so a cell emptied by a fall is filled later in the same pass. With 73
// and 63 empty and the rest full, 53 moves to 73, then 43 to 63. Holes left at the top are
// creatTab's to fill.
void pm2::creatTab1() {
  for (int r = 7; r >= 2; --r)
    for (int c = 7; c >= 1; --c) {
      int i = r * 10 + c;
      if (pm2xxx[i] != 0) continue;
      for (int above = r - 1; above >= 1; --above) {
        int j = above * 10 + c;
        if (pm2xxx[j] == 0) continue;
        pm2xxx[i] = pm2xxx[j];
        pm2sss[i] = pm2sss[j];
        pm2vvv[i] = pm2vvv[j];
        pm2xxx[j] = pm2sss[j] = pm2vvv[j] = 0;
        // cellObject searches by name, so the object must take the name of its new cell or later
        // removals would miss it.
        if (eng::Object* o = cellObject(j)) o->setName(cellName(i));
        break;
      }
    }
}

void pm2::creatTab() {
  // 1. Dogs that left come back at free top-row cells.
  if (dog111 > 0) {
    // Returning dogs claim their cells before the pass below, which would otherwise put tiles
    // there. listDog1 remembers which dogs still need an object.
    listDog.clear();
    listDog1.clear();
    for (int i = 11; i <= 17; ++i)
      if (pm2xxx[i] == 0) listDog.push_back(i);
    for (int k = 0; k < 7; ++k) {
      if (listDog.empty()) continue;
      int n = eng::rng().range(0, static_cast<int>(listDog.size()));
      int cell = listDog[static_cast<size_t>(n)];
      pm2xxx[cell] = 2;
      listDog1.push_back(cell);
      listDog.erase(listDog.begin() + n);
      --dog111;
      if (dog111 < 1) break;
    }
  }
  // 2. New tiles and the re-entering dogs drop in from above.
  for (int r = 7; r >= 1; --r)
    for (int c = 7; c >= 1; --c) {
      int i = r * 10 + c;
      if (pm2xxx[i] == 0) {
        newTile(i);
      } else if (pm2xxx[i] == 2) {
        auto it = std::find(listDog1.begin(), listDog1.end(), i);
        // A dog already on the board is not in the list and keeps its object.
        if (it == listDog1.end()) continue;
        listDog1.erase(it);
        newDog(i);
      }
    }
}

void pm2::dogdog() {
  // After a loss the level is decided; no dog step may turn it into a win.
  if (levelEnd) return;
  // Once the dog goal is met, dogs that reach the bottom row stay there.
  if (pm2dog1 == 0) return;
  dog111 = 0;
  for (int i = 71; i <= 77; ++i) {
    if (pm2xxx[i] != 2) continue;
    eng::E().destroy(cellObject(i));
    pm2xxx[i] = pm2sss[i] = pm2vvv[i] = 0;
    pm2dog1 = std::max(0, pm2dog1 - 1);
    if (tdog1) tdog1->setText(pm2dog1);
    ++dog111;
  }
  if (dog111 > 0) {
    // Here creatTab fills the emptied bottom cells. If the top row is full, dog111 keeps its
    // count, and the dogs come back with the next move's refill.
    if (goalsLeft()) creatTab();
    else youWin();
  }
}

void pm2::save() {
  // Stored whole at the decision, the reward owed (see tab3::save).
  eng::StoreEvent event;
  param::levelMap2 = satAdd(param::levelMap2, 1);
  // Winning level 7 stores 8 under the key that knopka2mapLvl::start reads, so button 7 shows as
  // won and 8 becomes the current one.
  eng::store().setInt("levelMap2", param::levelMap2);
  oweReward(kMap2RewardOwed);
}

}  // namespace game
