#include "practice/tab.h"

#include <cstdio>
#include <string>

#include "board/twin.h"
#include "levels/catalog.h"
#include "platform/announce.h"
#include "platform/inspect.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/store.h"
#include "progress/param.h"
#include "progress/sat.h"
#include "platform/strings.h"

namespace game {

int tab::hod000 = 0, tab::w000 = 0, tab::proCat1 = 0, tab::proCat2 = 0, tab::proCat3 = 0, tab::proCat4 = 0;
int tab::pause000 = -1;
std::vector<int> tab::list1, tab::list2, tab::list999;
tab* tab::current = nullptr;

using twin::setLabel;

namespace {
// The practice multiplier of a new tile: x2 one time in 8, else x3 one time
// in 15; its auto-player's group mark starts clear.
void practiceMultiplier(ChainBoard& s, int i) {
  s.kkk[i] = 0;
  s.mmm[i] = 0;
  if (eng::rng().range(0, 8) == 0) s.mmm[i] = 2;
  else if (eng::rng().range(0, 15) == 0) s.mmm[i] = 3;
}
}  // namespace

void tab::resetStatics() {
  board.reset();
  for (auto* l : {&list1, &list2, &list999}) l->clear();
  hod000 = w000 = proCat1 = proCat2 = proCat3 = proCat4 = 0;
  pause000 = -1;
}

void tab::registerFields() {
  twin::registerBoardFields("tab", board, []() -> const ChainTurn* { return current; });
  const std::pair<const char*, std::vector<int>*> lists[] = {{"list1", &list1}, {"list2", &list2}, {"list999", &list999}};
  for (auto& [n, p] : lists) eng::inspectList(std::string("tab.") + n, p);
  const std::pair<const char*, int*> ints[] = {{"hod000", &hod000},   {"w000", &w000},       {"proCat1", &proCat1},
                                               {"proCat2", &proCat2}, {"proCat3", &proCat3}, {"proCat4", &proCat4},
                                               {"pause000", &pause000}};
  for (auto& [n, p] : ints) eng::inspectInt(std::string("tab.") + n, p);
  auto inst = twin::instanceField<tab>("tab");
  inst("kof", [](tab& t) { return t.kof; });
  inst("dog111", [](tab& t) { return t.dog111; });
  inst("ind", [](tab& t) { return t.ind; });
  inst("max", [](tab& t) { return t.max; });
  inst("ppp", [](tab& t) { return t.ppp; });
  inst("moves", [](tab& t) { return t.moves; });
  eng::inspectCustom("tab.stats", [] { return statsLine(); });
}

tab::~tab() {
  if (current == this) current = nullptr;
}

// ---------------------------------------------------------------- level

void tab::level_fun(int lvl) {
  // A save may hold any number; the formula is meant for levels from 1 on
  // (a negative remainder would name no cat kind).
  const int64_t L = lvl < 1 ? 1 : lvl;
  const int64_t kinds = vsegoKotov - 1;
  cat1who = static_cast<int>(L % kinds);
  cat2who = cat1who < kinds ? cat1who + 1 : 0;
  cat3who = cat4who = -1;
  for (int i = 0; i <= vsegoKotov - 2; ++i) {
    if (i == cat1who || i == cat2who) continue;
    if (cat3who == -1) cat3who = i;
    else if (i != cat3who) cat4who = i;
  }
  int64_t h = L * (cat1who + cat2who) * 13;
  if (h >= 31) h %= 30;
  if (h <= 19) h = cat1who + cat2who + 20;
  hod = static_cast<int>(h);
  cat1 = twin::truncToInt(static_cast<double>(hod) * 1.7);
  if (cat1 >= 61) cat1 = 60 - cat1who - cat2who;
  cat2 = L % 2 == 1 ? cat1 - 5 : cat1 - 10;
  const float k = static_cast<float>(L) * 0.04f;
  kof = k > 1.0f ? k : 1.0f;
  dogH = twin::truncToInt(static_cast<double>(kof * static_cast<float>(hod * 1500)));
  dog111 = static_cast<int>((L + 9) % 10);
  int64_t d = dog111 >= 2 ? dog111 : L;
  if (d >= 10) d = 3;
  dog1 = static_cast<int>(d);
  dogH /= dog1;
  levelWall(static_cast<int>(L));
}

std::vector<int> tab::wallCells(int level) {
  // Levels 1, 2 and 8 have more walls than their campaign layouts; the
  // others up to 25 share them; no layout comes round again after 25.
  switch (level) {
    case 1: return {12, 13, 14, 15, 16};
    case 2: return {24, 25, 33, 35, 45, 54, 63, 64, 65};
    case 8: return {11, 17, 34, 43, 44, 45, 54, 71, 77};
    default: break;
  }
  if (level < 1 || level > 25) return {};
  return wallLayout(level).walls;
}

void tab::levelWall(int level) {
  for (int c : wallCells(level))
    if (twin::inPlay(c)) xxx[c] = 2;
}

// ---------------------------------------------------------------- set-up

void tab::awake() {
  current = this;
  ClickTable = true;
  click = pause = dog1 = dogH = dogH1 = cat1 = cat2 = cat1who = cat2who = hod = 0;
  vsegoKotov = 5;
  cat3who = cat4who = -1;
  kolblokxxx = kolblok = bombActiv = bombActivEnd = 0;
  for (auto* l : {&list, &bombKuda, &catList, &bombList, &raki, &list1, &list2, &list999}) l->clear();
  proCat1 = proCat2 = proCat3 = proCat4 = 0;
  pause000 = -1;
  // Room for the longest chain, blast and search, so a move allocates nothing.
  list.reserve(64);
  bombList.reserve(640);
  bombKuda.reserve(8);
  list1.reserve(49);
  list2.reserve(49);
  list999.reserve(49);
  twin::layGrid(board);
  level_fun(param::level);
  if (tlvl) tlvl->setText("Level - " + std::to_string(param::level));
  setLabel(thod, hod);
  setLabel(tgem, param::gem);
  setLabel(trib, param::rib);
  setLabel(tdog, dog1);
  setLabel(tdogh, dogH);
  dogH1 = dogH;
  setLabel(tcat1, cat1);
  setLabel(tcat2, cat2);
  if (auto* m = eng::E().find("cat1morda")) m->setSprite(cat[cat1who]);
  if (auto* m = eng::E().find("cat2morda")) m->setSprite(cat[cat2who]);
  catList = {cat1who, cat2who, cat3who, cat4who};
  ClickTable = false;
  for (int k = 0; k < 5; ++k) bombEst[k] = bomb[k] = 0;
  w000 = twin::layWalls(board, *this, cellMade);
  creatTab111 = 2;
  creatTab222 = 0;
  creatTabOK = 1;
}

void tab::start() {
  hod000 = hod;
  ClickTable = true;
}

void tab::spawnTile(int row, int col) { twin::spawnTile(board, *this, {&practiceMultiplier, cellMade}, row, col); }

void tab::creatTab0() { twin::fillRow1(board, *this, {&practiceMultiplier, cellMade}); }
void tab::creatTab1() { twin::cascade(board, *this, *this, {&practiceMultiplier, cellMade}); }
void tab::creatTab2() { twin::settle(board, *this, *this, {&practiceMultiplier, cellMade}); }
void tab::creatTab3() { twin::cave(board, *this, nullptr); }
void tab::fun_bomb() { twin::makeBombs(board, *this, bombKol); }
int tab::qwer(int cell, int direction) { return twin::neighbour(cell, direction); }

// ---------------------------------------------------------------- per tick

void tab::update() {
  stepFill();
  if (pause000 >= 0 && pause000 <= 100) ++pause000;
  stepCountdown();
  stepTimers();
}

void tab::stepFill() {
  int& c = creatTab222;
  if (c < 0) return;
  if (c >= 4 && creatTab111 <= 7) {
    if (creatTab111 == 2) creatTab0();
    creatTab1();
    ++creatTab111;
    c = 0;
  } else if (c >= 4 && creatTabOK == 1) {
    creatTab2();
    if (creatTabOK == 0) creatTab3();
    c = 0;
  } else {
    c = satAdd(c, 1);
  }
}

void tab::stepCountdown() {
  if (pause > 0) {
    --pause;
    if (pause == kMoveRemoves) clickBlock();
    else if (pause == kMoveCounts) next1();
    else if (pause == kMoveInputBack && !levelOver) ClickTable = true;
  } else if (pause == 0 && pause000 >= 100 && hod >= 1 && !levelOver && list.empty()) {
    // Not over a decided game (it would be won again), nor under a chain
    // the player is still drawing (the move would take its tiles too).
    super();
  }
}

// ---------------------------------------------------------------- auto-player

void tab::grow(int s, int marker, bool mark) {
  const int kind = sss[s];
  for (bool added = true; added;) {
    added = false;
    for (int r = 1; r <= 7 && !added; ++r)
      for (int k = 1; k <= 7 && !added; ++k) {
        const int c = r * 10 + k;
        ind7 = c;
        if (xxx[c] != 1 || sss[c] != kind || kkk[c] == marker) continue;
        for (int y = 1; y <= 8; ++y) {
          const int n = qwer(c, y);
          if (n != 0 && kkk[n] == marker && sss[n] == kind && xxx[n] == 1) {
            kkk[c] = marker;
            list999.push_back(c);
            if (mark) vvv[c] = 2;
            added = true;  // the scan starts again from cell 11
            break;
          }
        }
      }
  }
}

void tab::super() {
  max = ppp = 0;
  list999.clear();
  list1.clear();
  list2.clear();
  for (int r = 1; r <= 7; ++r)
    for (int k = 1; k <= 7; ++k) {
      const int s = r * 10 + k;
      list999.clear();
      ind = s;
      kkk[s] = s;
      list999.push_back(s);
      grow(s, s, false);
      list1.push_back(s);
      list2.push_back(static_cast<int>(list999.size()));
    }
  for (size_t i = 0; i < list2.size(); ++i)
    if (list2[i] > max) {
      max = list2[i];
      ppp = static_cast<int>(i);
    }
  list999.clear();
  ind = list1[static_cast<size_t>(ppp)];
  kkk[ind] = ind + 100;
  list999.push_back(ind);
  vvv[ind] = 2;
  grow(ind, ind + 100, true);
  ClickTable = false;
  click = ind;
  pause = kMoveAutoPlayed;
}

// ---------------------------------------------------------------- resolution

void tab::clickBlock() {
  if (click == 0) return;
  // The attack of the marked cells, as the campaign board's preview computes
  // it for a chain, without the VIP factor.
  const int kind = !list.empty() ? sss[list[0]] : sss[click];
  int cells = 0, weights = 0;
  for (int r = 1; r <= 7; ++r)
    for (int k = 1; k <= 7; ++k) {
      const int c = r * 10 + k;
      if (vvv[c] != 2 || xxx[c] != 1) continue;
      ++cells;
      weights = satAdd(weights, twin::weight(board, c));
    }
  dogAttack = twin::attack(board, kind, weights);
  chainCells = cells;
  destroyOb();
  fun_dog();
  list.clear();
  click = 0;
  kolblokxxx = 0;
  twin::clearBlast(board);
}

void tab::destroyOb() {
  for (int r = 1; r <= 7; ++r)
    for (int k = 1; k <= 7; ++k) {
      const int c = r * 10 + k;
      if (vvv[c] == 2 && xxx[c] != 1) {
        // A group start on a wall or a hole is marked but holds no tile:
        // its cell goes back to what it is.
        vvv[c] = xxx[c] == 2 ? 1 : 0;
        continue;
      }
      if ((vvv[c] != 2 && bbb[c] != 1) || xxx[c] != 1) continue;
      const int s = sss[c];
      twin::countRemoved(board, *this, c);
      if (s == cat1who) proCat1 = satAdd(proCat1, 1);
      else if (s == cat2who) proCat2 = satAdd(proCat2, 1);
      else if (s == cat3who) proCat3 = satAdd(proCat3, 1);
      else if (s == cat4who) proCat4 = satAdd(proCat4, 1);
      if (eng::Object* o = twin::cellObject(c)) eng::E().destroy(o);
      xxx[c] = vvv[c] = sss[c] = mmm[c] = bbb[c] = kkk[c] = 0;
    }
}

void tab::fun_dog() {
  const int dmg = twin::band(dogAttack, chainCells);
  dogAttack = 0;
  twin::hitDogs(board, *this, dmg);
}

std::string tab::statsLine() {
  const int64_t c = (static_cast<int64_t>(proCat1) + proCat2 + proCat3 + proCat4) / 4;
  std::string s = eng::numbered("L", param::level);
  s += eng::numbered(" | H", hod000);
  s += eng::numbered(" | C", c);
  s += eng::numbered(" | W", static_cast<int64_t>(w000) - 23);
  return s;
}

void tab::next1() {
  hod = hod > 0 ? hod - 1 : 0;
  ++moves;
  if (hod <= 0) {
    hod = 0;
    eng::log(statsLine());
  }
  setLabel(thod, hod);
  eng::announceMovesLeft(hod);
  fun_bomb();
  if (twin::decideLevel(board, *this)) save();
}

// A practice win leaves the campaign where it is: no level, no reward.
void tab::save() {}

void tab::stepTimers() {
  if (key_stop >= 0) {
    key_stop += 0.02f;
    if (key_stop >= 3.0f) {
      key_stop = -1;
      if (youwin) youwin->setActive(true);
      if (game_fon) game_fon->setActive(false);
      ClickTable = true;
      eng::announce("Practice won");
    }
  }
  if (key_stop_end >= 0) {
    key_stop_end += 0.02f;
    if (key_stop_end >= 3.0f) {
      key_stop_end = -1;
      if (gameover) gameover->setActive(true);
      if (game_fon) game_fon->setActive(false);
      eng::announce("Practice lost: out of moves");
    }
  }
}

}  // namespace game
