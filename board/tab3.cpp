/*
 * Prepares the campaign board when its scene loads and exposes its state for inspection. awake()
 * clears what an earlier board left, applies the level's figures and walls, fills the labels from
 * them and arms the fill counters; update() then does the work tick by tick. The board state is
 * static and outlives its controller, so values a new level relies on must be set again there.
 */
#include "board/tab3.h"

#include "board/twin.h"
#include <cstdio>

#include "levels/catalog.h"
#include "platform/inspect.h"
#include "platform/random.h"
#include "progress/param.h"
#include "progress/sat.h"

namespace game {

tab3* tab3::current = nullptr;

void tab3::resetStatics() { board.reset(); }

void tab3::registerFields() {
  twin::registerBoardFields("tab3", board, []() -> const ChainTurn* { return current; });
  eng::inspectCustom("tab3.v33", [] {
    std::string s;
    char b[64];
    for (int i = 0; i < N; ++i) {
      std::snprintf(b, sizeof b, "%s%g,%g,%g", i ? " " : "", static_cast<double>(v33[i].x),
                    static_cast<double>(v33[i].y), static_cast<double>(v33[i].z));
      s += b;
    }
    return s;
  });
  auto inst = twin::instanceField<tab3>("tab3");
  inst("raketa", [](tab3& t) { return t.raketa; });
  inst("reshuffles", [](tab3& t) { return t.reshuffles; });
  eng::inspectCustom("tab3.poslePerezagruzki", [] {
    std::string s;
    if (current)
      for (size_t i = 0; i < current->poslePerezagruzki.size(); ++i)
        {
          if (i) s += ' ';
          s += std::to_string(current->poslePerezagruzki[i]);
        }
    return s;
  });
}

tab3::~tab3() {
  // A newer board's awake() may already have taken over current, and that pointer must survive
  // this destructor.
  if (current == this) current = nullptr;
}

eng::Object* tab3::cellObject(int cell) { return twin::cellObject(cell); }

void tab3::level_fun(int lvl) {
  LevelParams p = campaignLevel(lvl, vsegoKotov, param::level, param::levelPlusHod, param::plusHod, vip::pDopHod);
  cat1who = p.cat1who;
  cat2who = p.cat2who;
  cat3who = p.cat3who;
  cat4who = p.cat4who;
  hod = p.hod;
  dog1 = p.dog1;
  dogsAtStart = p.dog1;
  levelWall(lvl);
}

void tab3::levelWall(int level) {
  const WallLayout& w = wallLayout(layoutForLevel(level));
  for (int c : w.walls) xxx[c] = 2;
  // Only goal counts and dog hit points are taken from this second lookup, so the moves
  // level_fun() set with the player's bonuses stand.
  LevelParams p = campaignLevel(level, vsegoKotov, 0, 1, 0, 0);
  cat1 = p.cat1;
  cat2 = p.cat2;
  dogH = p.dogH;
}

void tab3::awake() {
  current = this;
  // 1. Bomb threshold, lowered by the VIP bonus but never below 10.
  bombKol = satAdd(bombKol, -static_cast<int64_t>(vip::pBombPadBis));
  // From the constructor's 30, a bonus of 12 gives 18, while one of 25 would give 5 and is raised
  // to 10.
  if (bombKol <= 10) bombKol = 10;
  // 2. Statics this board names.
  ClickTable = true;
  click = pause = dog1 = dogH = dogH1 = cat1 = cat2 = cat1who = cat2who = hod = 0;
  vsegoKotov = 5;
  cat3who = cat4who = -1;
  kolblokxxx = kolblok = bombActiv = bombActivEnd = 0;
  list.clear();
  bombKuda.clear();
  catList.clear();
  bombList.clear();
  raki.clear();
  // Room for the longest chain and blast, so a move allocates nothing.
  list.reserve(64);
  bombList.reserve(640);
  raki.reserve(64);
  bombKuda.reserve(8);
  // Room for the 49 cells of the 7 by 7 play area, each listed at most once per reshuffle.
  poslePerezagruzki.reserve(49);
  // 3. Grid with its border walls.
  twin::layGrid(board);
  // 4. The level.
  level_fun(param::level);
  // 5. Texts.
  if (tlvl) tlvl->setText("Level - " + std::to_string(param::level));
  if (thod) thod->setText(hod);
  if (tgem) tgem->setText(param::gem);
  if (trib) trib->setText(param::rib);
  if (tdog) tdog->setText(dog1);
  if (tdogh) tdogh->setText(dogH);
  // Copied only after level_fun(), because levelWall() is what fills dogH.
  dogH1 = dogH;
  if (tcat1) tcat1->setText(cat1);
  if (tcat2) tcat2->setText(cat2);
  // 6. Portraits of the two goal kinds.
  if (auto* m = eng::E().find("cat1morda")) m->setSprite(cat[cat1who]);
  if (auto* m = eng::E().find("cat2morda")) m->setSprite(cat[cat2who]);
  // 7-8.
  catList = {cat1who, cat2who, cat3who, cat4who};
  ClickTable = false;
  // 9. A dog picture.
  if (dogs && !dog.empty()) dogs->setSprite(dog[static_cast<size_t>(eng::rng().range(0, static_cast<int>(dog.size())))]);
  // 10.
  for (int k = 0; k < 5; ++k) bombEst[k] = bomb[k] = 0;
  // 11. Wall objects for border and level walls.
  twin::layWalls(board, *this, nullptr);
  // 12. The fill cycle fills the empty board from the top.
  creatTab111 = 2;
  // stepFill() acts on every fifth tick: creatTab111 runs from 2 to 7, giving six cascade steps in
  // 30 ticks, then creatTab2() repeats until creatTabOK is 0.
  creatTab222 = 0;
  creatTabOK = 1;
}

// Opens the input that awake() left closed, while the fill still has to run.
void tab3::start() { ClickTable = true; }

int tab3::blockValue(int kind) { return twin::blockValue(kind); }

}  // namespace game
