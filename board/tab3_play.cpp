// Fill cycle, attack preview, resolution, dogs, bombs and the dead-board
// check of the campaign board.
#include <climits>
#include <cstdint>
#include <cstdio>

#include "board/click333.h"
#include "board/tab3.h"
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

// Truncation toward zero; out-of-range values saturate instead of being
// undefined behaviour.
int truncToInt(double v) {
  if (v != v) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}

void setLabel(eng::Object* o, long long v) {
  if (o) o->setText(v);
}
void setLabel(eng::Object* o, const char* t) {
  if (o) o->setText(t);
}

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

void tab3::spawnTile(int row, int col) {
  const int i = row * 10 + col;
  eng::Object* o = nullptr;
  if (objects) {
    o = eng::E().instantiate(objects, {static_cast<float>(col) * 0.64f - 2.5f, 0.5f, 0.0f}, 0);
    char name[16];
    std::snprintf(name, sizeof name, "Clon%d", i);
    o->setName(name);
  }
  xxx[i] = 1;
  const int slot = eng::rng().range(0, 4);
  int kind = slot < static_cast<int>(catList.size()) ? catList[static_cast<size_t>(slot)] : cat1who;
  // A level without four valid slots would otherwise index past the pictures.
  if (kind < 0 || kind > 4) kind = cat1who >= 0 && cat1who <= 4 ? cat1who : 0;
  if (o)
    if (eng::Object* pic = o->child("clon1000")) pic->setSprite(cat[kind]);
  sss[i] = kind;
  vvv[i] = 0;
  fum_mmm(i);
  if (o) o->setParent(game_fon);
}

void tab3::moveTile(int from, int to) {
  xxx[to] = xxx[from];
  sss[to] = sss[from];
  vvv[to] = vvv[from];
  mmm[to] = mmm[from];
  xxx[from] = sss[from] = vvv[from] = mmm[from] = 0;
  if (vvv[to] == 2) {
    // A tile of the chain being held fell: the chain follows it, so releasing
    // or stepping back still finds it. Its own blast mark goes with it.
    for (int& c : list)
      if (c == from) c = to;
    if (bombActiv == from) bombActiv = to;
    if (bombActivEnd == from) bombActivEnd = to;
    if (bbb[from] == 1) {
      bbb[from] = 0;
      bbb[to] = 1;
    }
  }
  if (eng::Object* o = cellObject(from)) {
    char name[16];
    std::snprintf(name, sizeof name, "Clon%d", to);
    o->setName(name);
  }
}

void tab3::creatTab0() {
  for (int k = 7; k >= 1; --k)
    if (xxx[10 + k] == 0) spawnTile(1, k);
}

void tab3::creatTab1() {
  for (int r = creatTab111; r >= 1; --r)
    for (int k = 7; k >= 1; --k) {
      const int t = r * 10 + k;
      if (xxx[t] != 0) continue;
      if (r == 1) spawnTile(1, k);
      else if (xxx[t - 10] == 1) moveTile(t - 10, t);
    }
}

void tab3::creatTab2() {
  creatTabOK = 0;
  for (int r = 7; r >= 1; --r)
    for (int k = 7; k >= 1; --k) {
      const int t = r * 10 + k;
      if (xxx[t] != 0) continue;
      if (r == 1) {
        spawnTile(1, k);
        creatTabOK = 1;
        continue;
      }
      const int up = xxx[t - 10];
      if (up == 1) {
        moveTile(t - 10, t);
        creatTabOK = 1;
      } else if (up == 2) {
        // Below a wall the tiles slide in diagonally, left side first.
        if (k != 1 && xxx[t - 11] == 1) {
          moveTile(t - 11, t);
          creatTabOK = 1;
        }
        if (k != 7 && xxx[t] == 0 && xxx[t - 9] == 1) {
          moveTile(t - 9, t);
          creatTabOK = 1;
        }
      }
      // An empty cell above: wait until it has been filled.
    }
}

void tab3::creatTab3() {
  for (int r = 2; r <= 7; ++r)
    for (int k = 1; k <= 7; ++k) {
      const int t = r * 10 + k;
      if (xxx[t] != 0 || xxx[t - 10] == 1) continue;
      if (k != 1 && xxx[t - 11] == 1) {
        moveTile(t - 11, t);
      } else if (k == 7) {
        break;
      } else if (xxx[t - 9] == 1) {
        moveTile(t - 9, t);
      } else {
        continue;
      }
      creatTabOK = 1;
      eng::log("3=");
      break;  // one tile per row
    }
}

void tab3::fum_mmm(int indmmm) {
  const int64_t p = vip::ptUvelMnojBlok;
  mmm[indmmm] = 0;
  if (eng::rng().range(0, sat(15 - p)) == 0) {
    mmm[indmmm] = 2;
    return;
  }
  if (eng::rng().range(0, sat(25 - p)) == 0) {
    mmm[indmmm] = 3;
    return;
  }
  if (eng::rng().range(0, sat(35 - p)) == 0 && p >= 4) mmm[indmmm] = 4;
}

// ---------------------------------------------------------------- preview and resolution

int tab3::vipAttack(int value) {
  float f = static_cast<float>(vip::pUvelAt) / 100.0f + 1.0f;
  float r = f * static_cast<float>(value);
  return truncToInt(static_cast<double>(r));
}

int tab3::band(int v, int n) {
  if (n >= 20) return satMul(v, n / 10);
  if (n >= 16) return satMul(v, 2);
  if (n >= 12) return truncToInt(static_cast<double>(v) * 1.7);
  if (n >= 8) return truncToInt(static_cast<double>(v) * 1.4);
  if (n >= 5) return truncToInt(static_cast<double>(v) * 1.2);
  return v;
}

const char* tab3::bandSuffix(int n, char* buf, int size) {
  if (size <= 0) return "";
  if (n >= 20) std::snprintf(buf, static_cast<size_t>(size), " X%d", n / 10);
  else if (n >= 16) std::snprintf(buf, static_cast<size_t>(size), " X2");
  else if (n >= 12) std::snprintf(buf, static_cast<size_t>(size), " X1.7");
  else if (n >= 8) std::snprintf(buf, static_cast<size_t>(size), " X1.4");
  else if (n >= 5) std::snprintf(buf, static_cast<size_t>(size), " X1.2");
  else buf[0] = 0;
  return buf;
}

void tab3::clearBlast() {
  for (auto it = bombList.rbegin(); it != bombList.rend(); ++it) bbb[*it] = 0;
  bombList.clear();
}

void tab3::stepPreview() {
  if (list.empty()) {
    setLabel(tdogattack, "");
    return;
  }
  kolblok = static_cast<int>(list.size());
  dogAttack = satMul(kolblokxxx, blockValue(sss[list[0]]));
  for (int b : bombList) {
    int v = blockValue(sss[b]);
    if (mmm[b] > 1) v = satMul(v, mmm[b]);
    dogAttack = satAdd(dogAttack, v);
  }
  dogAttack = vipAttack(dogAttack);
  // Short enough to stay in the label's own buffer: no allocation per tick.
  char text[48];
  if (kolblok <= 4) {
    std::snprintf(text, sizeof text, "%d", dogAttack);
  } else {
    char suffix[16];
    std::snprintf(text, sizeof text, "%d%s", band(dogAttack, kolblok), bandSuffix(kolblok, suffix, sizeof suffix));
  }
  setLabel(tdogattack, text);
}

void tab3::stepCountdown() {
  if (pause <= 0) return;
  --pause;
  if (pause == 29) clickBlock();
  else if (pause == 20) next1();
  else if (pause == 1 && !levelOver) ClickTable = true;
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
      const int w = weight(c);
      const int s = sss[c];
      if (s == cat1who) {
        cat1 = satAdd(cat1, -static_cast<int64_t>(w));
        if (cat1 < 0) cat1 = 0;
        setLabel(tcat1, cat1);
      } else if (s == cat2who) {
        cat2 = satAdd(cat2, -static_cast<int64_t>(w));
        if (cat2 < 0) cat2 = 0;
        setLabel(tcat2, cat2);
      }
      if (s >= 0 && s <= 4) bomb[s] = satAdd(bomb[s], w);
      else if (s >= 10 && s <= 14) bombEst[s - 10] = 0;
      eng::Object* o = cellObject(c);
      if (o && effect1) eng::E().instantiate(effect1, o->position(), 0);
      ++raketa;
      if (o) {
        if (eng::Object* m = o->child("clon2000")) m->setSprite(pusto);
        if (auto* h = o->get<click333>()) h->enabled = false;
        // A flying tile must never catch the pointer meant for the board.
        o->removeCollider();
        char name[16];
        std::snprintf(name, sizeof name, "rak%d", raketa);
        o->setName(name);
      }
      raki.push_back(raketa);
      xxx[c] = vvv[c] = sss[c] = mmm[c] = bbb[c] = 0;
    }
}

void tab3::stepFlights() {
  for (size_t i = 0; i < raki.size(); ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "rak%d", raki[i]);
    eng::Object* o = eng::E().find(name);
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
  dogAttack = vipAttack(dogAttack);
  const int64_t over = dogAttack > dogH ? static_cast<int64_t>(dogAttack) - dogH : 0;
  dogH = sat(static_cast<int64_t>(dogH) - dogAttack);
  dogAttack = 0;
  setLabel(tdogh, dogH);
  // A dog left at exactly 0 is not beaten yet; one hit beats at most one dog.
  if (dogH < 0) {
    dogH = 0;
    setLabel(tdogh, dogH);
    dog1 = satAdd(dog1, -1);
    if (dog1 <= 0) {
      dog1 = 0;
    } else if (dogs && !dog.empty()) {
      dogs->setSprite(dog[static_cast<size_t>(eng::rng().range(0, static_cast<int>(dog.size())))]);
    }
    setLabel(tdog, dog1);
    if (dog1 > 0) {
      const int64_t next = static_cast<int64_t>(dogH1) - over;
      dogH = next <= 0 ? 100 : sat(next);
      setLabel(tdogh, dogH);
    }
  }
  if (dog1 == 0) setLabel(tdogh, "");
  setLabel(tdogattack, "");
}

void tab3::next1() {
  hod = hod > 0 ? hod - 1 : 0;
  setLabel(thod, hod);
  fun_bomb();
  if (cat1 > 0 || cat2 > 0 || dog1 > 0) {
    if (hod > 0) {
      creatTab111 = 2;
      creatTab222 = 0;
      creatTabOK = 1;
    } else {
      key_stop_end = 0;
      ClickTable = false;
      levelOver = true;
    }
  } else {
    eng::log("You Win!");
    save();
    key_stop = 0;
    ClickTable = false;
    levelOver = true;
  }
}

void tab3::save() {
  param::level = satAdd(param::level, 1);
  eng::store().setInt("level", param::level);
  param::vipXp = satAdd(param::vipXp, 5);
  eng::store().setInt("vipXp", param::vipXp);
  param::fun_vipPlus();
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
    }
  }
  if (key_stop_end >= 0) {
    key_stop_end += 0.02f;
    if (key_stop_end >= 3.0f) {
      key_stop_end = -1;
      if (gameover) gameover->setActive(true);
      if (game_fon) game_fon->setActive(false);
      eng::E().playSound(loseClip);
    }
  }
}

// ---------------------------------------------------------------- bombs

void tab3::fun_bomb() {
  for (int k = 0; k < 5; ++k) {
    if (bomb[k] < bombKol || bombEst[k] != 0) continue;
    bombKuda.clear();
    for (int r = 1; r <= 4 && bombKuda.empty(); ++r)
      for (int c = 1; c <= 7; ++c) {
        const int i = r * 10 + c;
        if (xxx[i] == 1 && sss[i] < 10) bombKuda.push_back(i);
      }
    if (bombKuda.empty()) continue;  // tried again after the next move
    const int at = bombKuda[static_cast<size_t>(eng::rng().range(0, static_cast<int>(bombKuda.size())))];
    sss[at] = k + 10;
    if (eng::Object* o = cellObject(at)) {
      if (eng::Object* pic = o->child("clon1000")) pic->setSprite(cat[k + 10]);
      // The bomb counts once, so the tile's old multiplier text goes.
      if (eng::Object* t = o->child("tkkk")) t->setText("");
    }
    mmm[at] = 1;
    bomb[k] = 0;
    bombEst[k] = 1;
  }
}

// ---------------------------------------------------------------- dead-board check

int tab3::qwer(int ind1, int yyy) {
  static const int off[8] = {-1, 1, -10, 10, -9, 9, -11, 11};
  if (yyy < 1 || yyy > 8) return 0;
  const int64_t n = static_cast<int64_t>(ind1) + off[yyy - 1];
  if (n < 11 || n > 77 || n % 10 < 1 || n % 10 > 7) return 0;
  return static_cast<int>(n);
}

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
    char name[16];
    if (ob) ob->setName("Clon0");
    if (oa) {
      std::snprintf(name, sizeof name, "Clon%d", b);
      oa->setName(name);
    }
    if (ob) {
      std::snprintf(name, sizeof name, "Clon%d", a);
      ob->setName(name);
    }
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
