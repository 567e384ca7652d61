// Fill cycle, attack preview, resolution, dogs, bombs and the dead-board
// check of the campaign board.
#include <climits>
#include <cstdint>
#include <cstdio>

#include "board/click333.h"
#include "board/tab3.h"
#include "board/twin.h"
#include "platform/announce.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/store.h"
#include "progress/param.h"
#include "progress/sat.h"

namespace game {

namespace {

// Where removed tiles fly: the dog's picture.
constexpr eng::Vec3 kFlightTarget{0.0909f, 3.04f, 0.0f};
constexpr float kFlightStep = 0.21f;

using twin::setLabel;
using twin::truncToInt;

// The campaign's multiplier of a new tile: x2 one time in 15, else x3 one
// time in 25, else (from the fourth VIP step) x4 one time in 35, each the
// likelier by the VIP bonus.
void campaignMultiplier(ChainBoard& s, int cell) {
  const int64_t p = vip::ptUvelMnojBlok;
  s.mmm[cell] = 0;
  if (eng::rng().range(0, sat(15 - p)) == 0) {
    s.mmm[cell] = 2;
    return;
  }
  if (eng::rng().range(0, sat(25 - p)) == 0) {
    s.mmm[cell] = 3;
    return;
  }
  if (eng::rng().range(0, sat(35 - p)) == 0 && p >= 4) s.mmm[cell] = 4;
}

constexpr twin::TileRules kTiles{&campaignMultiplier, nullptr};

}  // namespace

void tab3::update() {
  stepFill();
  stepPreview();
  stepCountdown();
  stepTimers();
  stepFlights();
}

// ---------------------------------------------------------------- fill cycle

void tab3::stepFill() {
  int& c = creatTab222;
  if (c >= 0 && c <= 20) {
    if (creatTab111 <= 7) {
      if (c >= 4) {
        if (creatTab111 == 2) creatTab0();
        creatTab1();
        ++creatTab111;
        c = 0;
      } else {
        ++c;
      }
    } else {
      if (c >= 4 && creatTabOK == 1) {
        creatTab2();
        if (creatTabOK == 0) creatTab3();
        c = 0;
      } else {
        ++c;
      }
    }
  } else if (c == 21) {
    c = 22;
    proverkaHodov();
  }
}

void tab3::spawnTile(int row, int col) { twin::spawnTile(board, *this, kTiles, row, col); }

void tab3::moveTile(int from, int to) { twin::moveTile(board, from, to); }

void tab3::creatTab0() { twin::fillRow1(board, *this, kTiles); }

void tab3::creatTab1() { twin::cascade(board, *this, *this, kTiles); }

void tab3::creatTab2() { twin::settle(board, *this, *this, kTiles); }

void tab3::creatTab3() { twin::cave(board, *this, "3="); }

void tab3::fum_mmm(int cell) { campaignMultiplier(board, cell); }

// ---------------------------------------------------------------- preview and resolution

int tab3::vipAttack(int value) {
  float f = static_cast<float>(vip::pUvelAt) / 100.0f + 1.0f;
  float r = f * static_cast<float>(value);
  return truncToInt(static_cast<double>(r));
}

int tab3::band(int v, int n) { return twin::band(v, n); }

const char* tab3::bandSuffix(int n, char* buf, int size) { return twin::bandSuffix(n, buf, size); }

void tab3::clearBlast() { twin::clearBlast(board); }

void tab3::stepPreview() {
  if (list.empty()) {
    setLabel(tdogattack, "");
    return;
  }
  kolblok = static_cast<int>(list.size());
  dogAttack = twin::attack(board, sss[list[0]], kolblokxxx);
  // The VIP factor, once here for the preview; fun_dog applies it again to
  // this same (already scaled) figure when the move lands. Twice is the
  // game's rule, not a slip: the hit is larger than the preview promises.
  dogAttack = vipAttack(dogAttack);
  // Short enough to stay in the label's own buffer: no allocation per tick.
  char text[48];
  if (kolblok <= 4) {
    text[twin::Numbered::writeInt(text, dogAttack)] = 0;
  } else {
    char suffix[16];
    size_t n = twin::Numbered::writeInt(text, band(dogAttack, kolblok));
    for (const char* s = bandSuffix(kolblok, suffix, sizeof suffix); *s && n + 1 < sizeof text; ++s) text[n++] = *s;
    text[n] = 0;
  }
  setLabel(tdogattack, text);
}

void tab3::stepCountdown() {
  if (pause <= 0) return;
  --pause;
  if (pause == kMoveRemoves) clickBlock();
  else if (pause == kMoveCounts) next1();
  else if (pause == kMoveInputBack && !levelOver) ClickTable = true;
}

void tab3::clickBlock() {
  if (click == 0) return;
  destroyOb();
  fun_dog();
  if (kolblok >= 4 && nagrada) nagrada->setActive(true);
  list.clear();
  click = 0;
  // The blast went off with this move; a stale list would add its cells to
  // the next chain's damage and leave marks on the tiles that fall in.
  clearBlast();
}

void tab3::destroyOb() {
  raketa = 0;
  for (int r = 1; r <= 7; ++r)
    for (int k = 1; k <= 7; ++k) {
      const int c = r * 10 + k;
      if ((vvv[c] != 2 && bbb[c] != 1) || xxx[c] != 1) continue;
      twin::countRemoved(board, *this, c);
      eng::Object* o = cellObject(c);
      if (o && effect1) eng::E().instantiate(effect1, o->position(), 0);
      ++raketa;
      if (o) {
        if (eng::Object* m = o->child("clon2000")) m->setSprite(pusto);
        if (auto* h = o->get<click333>()) h->enabled = false;
        // A flying tile must never catch the pointer meant for the board.
        o->removeCollider();
        o->setName(twin::Numbered("rak", raketa));
      }
      raki.push_back(raketa);
      xxx[c] = vvv[c] = sss[c] = mmm[c] = bbb[c] = 0;
    }
}

void tab3::stepFlights() {
  for (size_t i = 0; i < raki.size(); ++i) {
    eng::Object* o = eng::E().find(twin::Numbered("rak", raki[i]));
    if (!o) continue;
    eng::Vec3 p = eng::moveTowards(o->position(), kFlightTarget, kFlightStep);
    o->setPosition(p);
    if (p == kFlightTarget) {
      if (effect2) eng::E().instantiate(effect2, kFlightTarget, 0);
      eng::E().destroy(o);
      // The entry that slides into this place waits for the next tick.
      raki.erase(raki.begin() + static_cast<long>(i));
    }
  }
}

// ---------------------------------------------------------------- dogs, win and loss

void tab3::fun_dog() {
  dogAttack = band(dogAttack, kolblok);
  // The second VIP factor on top of the preview's (see stepPreview): intended.
  dogAttack = vipAttack(dogAttack);
  const int dmg = dogAttack;
  dogAttack = 0;
  // A dog beaten with others left: the next one gets its own picture.
  if (twin::hitDogs(board, *this, dmg) && dogs && !dog.empty())
    dogs->setSprite(dog[static_cast<size_t>(eng::rng().range(0, static_cast<int>(dog.size())))]);
}

void tab3::next1() {
  hod = hod > 0 ? hod - 1 : 0;
  setLabel(thod, hod);
  eng::announceMovesLeft(hod);
  fun_bomb();
  if (twin::decideLevel(board, *this)) save();
}

void tab3::save() {
  // The win is stored whole the moment the board decides it: a kill, a quit
  // or a scene change before the victory screen can no longer lose it. The
  // reward is owed until the victory screen (or else the map) draws it.
  eng::StoreEvent event;
  param::level = satAdd(param::level, 1);
  eng::store().setInt("level", param::level);
  param::vipXp = satAdd(param::vipXp, 5);
  eng::store().setInt("vipXp", param::vipXp);
  param::fun_vipPlus();
  oweReward(kCampaignRewardOwed);
}

void tab3::stepTimers() {
  if (key_stop >= 0) {
    key_stop += 0.02f;
    if (key_stop >= 3.0f) {
      key_stop = -1;
      if (youwin) youwin->setActive(true);
      if (game_fon) game_fon->setActive(false);
      ClickTable = true;
      eng::E().playSound(winClip);
      eng::announce("Level won");
    }
  }
  if (key_stop_end >= 0) {
    key_stop_end += 0.02f;
    if (key_stop_end >= 3.0f) {
      key_stop_end = -1;
      if (gameover) gameover->setActive(true);
      if (game_fon) game_fon->setActive(false);
      eng::E().playSound(loseClip);
      eng::announce("Level lost: out of moves");
    }
  }
}

// ---------------------------------------------------------------- bombs

void tab3::fun_bomb() { twin::makeBombs(board, *this, bombKol); }

// ---------------------------------------------------------------- dead-board check

int tab3::qwer(int cell, int direction) { return twin::neighbour(cell, direction); }

bool tab3::kindsMatch(int a, int b) { return a == b || (a > 9 && a == b + 10) || (b > 9 && b == a + 10); }

bool tab3::chainPossible() {
  for (int r = 2; r <= 6; ++r)
    for (int k = 2; k <= 6; ++k) {
      const int c = r * 10 + k;
      int count = 0;
      for (int y = 1; y <= 8; ++y) {
        const int n = qwer(c, y);
        if (n != 0 && xxx[n] == 1 && kindsMatch(sss[n], sss[c]) && ++count >= 2) return true;
      }
    }
  return false;
}

bool tab3::reshuffleCanHelp() {
  // Tiles per cat kind, a bomb tile joining its cat's group.
  int group[5] = {0, 0, 0, 0, 0};
  for (int r = 1; r <= 7; ++r)
    for (int k = 1; k <= 7; ++k) {
      const int c = r * 10 + k;
      if (xxx[c] != 1) continue;
      // Tiles the reshuffle leaves in place make the question hard; the
      // bound on reshuffles covers those boards.
      if (kkk[c] != 0 || vvv[c] != 0 || bbb[c] != 0) return true;
      const int s = sss[c] >= 10 ? sss[c] - 10 : sss[c];
      if (s >= 0 && s <= 4) ++group[s];
    }
  for (int r = 2; r <= 6; ++r)
    for (int k = 2; k <= 6; ++k) {
      const int c = r * 10 + k;
      int tiles = 0;
      for (int y = 1; y <= 8; ++y) {
        const int n = qwer(c, y);
        if (n != 0 && xxx[n] == 1) ++tiles;
      }
      if (tiles < 2) continue;
      if (xxx[c] == 1) {
        // Any three tiles of one group can be dealt to this cell and two of
        // its neighbours.
        for (int g : group)
          if (g >= 3) return true;
      } else {
        // An empty cell keeps its value; two neighbours must match it.
        const int v = sss[c] >= 10 ? sss[c] - 10 : sss[c];
        if (v >= 0 && v <= 4 && group[v] >= 2) return true;
      }
    }
  return false;
}

void tab3::reshuffle() {
  for (int r = 1; r <= 7; ++r)
    for (int k = 1; k <= 7; ++k) {
      const int c = r * 10 + k;
      // A chain being held (and its blast) stays where the finger is.
      if (xxx[c] == 1 && kkk[c] == 0 && vvv[c] == 0 && bbb[c] == 0) poslePerezagruzki.push_back(c);
    }
  std::vector<int>& p = poslePerezagruzki;
  for (int pass = 0; pass < 50; ++pass) {
    if (p.size() < 2) continue;
    const size_t ia = static_cast<size_t>(eng::rng().range(0, static_cast<int>(p.size())));
    const int a = p[ia];
    p.erase(p.begin() + static_cast<long>(ia));
    const size_t ib = static_cast<size_t>(eng::rng().range(0, static_cast<int>(p.size())));
    const int b = p[ib];
    p.erase(p.begin() + static_cast<long>(ib));
    std::swap(sss[a], sss[b]);
    std::swap(vvv[a], vvv[b]);
    std::swap(mmm[a], mmm[b]);
    std::swap(bbb[a], bbb[b]);
    eng::Object* ob = cellObject(b);
    eng::Object* oa = cellObject(a);
    if (ob) ob->setName("Clon0");
    if (oa) oa->setName(twin::Numbered("Clon", b));
    if (ob) ob->setName(twin::Numbered("Clon", a));
  }
}

void tab3::proverkaHodov() {
  reshuffles = 0;
  bool canHelp = true, asked = false;
  for (;;) {
    poslePerezagruzki.clear();
    if (chainPossible()) return;
    if (!asked) {
      canHelp = reshuffleCanHelp();
      asked = true;
    }
    // A board no arrangement can fix, or one that stays dead after many
    // tries, is left as it is: chains along the edge may still be played.
    if (!canHelp || reshuffles >= kMaxReshuffles) return;
    reshuffle();
    ++reshuffles;
    eng::log("PEREZAGRUZKA");
  }
}

}  // namespace game
