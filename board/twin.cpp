/*
 * The board is a grid of cells indexed row * 10 + column, where xxx holds 0 for empty, 1 for a
 * tile and 2 for a wall, and parallel arrays describe the same cell. layGrid prepares that state
 * and layWalls gives the wall cells their objects; cascade, settle and cave then fill holes
 * through moveTile and spawnTile. A tile's object is found through its name, so every move renames
 * it. countRemoved and hitDogs update the goals, bomb counters and dogs that makeBombs and
 * decideLevel read. State changes go through even when scene objects or labels are absent.
 */
#include "board/twin.h"

#include <climits>

#include "progress/param.h"

namespace game::twin {

int truncToInt(double v) {
  // Only NaN differs from itself. It is caught first because both range tests are false for it and
  // the cast would then be undefined.
  if (v != v) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}

int band(int v, int n) {
  // Integer division: 20 to 29 cells give 2, the same as 16 to 19, and 35 cells give 3. The first
  // match wins, so the tests run from the longest band down, and bandSuffix must keep the same
  // limits.
  if (n >= 20) return satMul(v, n / 10);
  if (n >= 16) return satMul(v, 2);
  if (n >= 12) return truncToInt(static_cast<double>(v) * 1.7);
  if (n >= 8) return truncToInt(static_cast<double>(v) * 1.4);
  if (n >= 5) return truncToInt(static_cast<double>(v) * 1.2);
  return v;
}

const char* bandSuffix(int n, char* buf, int size) {
  // With no room buf is left untouched and a literal comes back, so callers should use the return
  // value rather than buf.
  if (size <= 0) return "";
  if (n >= 20) std::snprintf(buf, static_cast<size_t>(size), " X%d", n / 10);
  else if (n >= 16) std::snprintf(buf, static_cast<size_t>(size), " X2");
  else if (n >= 12) std::snprintf(buf, static_cast<size_t>(size), " X1.7");
  else if (n >= 8) std::snprintf(buf, static_cast<size_t>(size), " X1.4");
  else if (n >= 5) std::snprintf(buf, static_cast<size_t>(size), " X1.2");
  else buf[0] = 0;
  return buf;
}

int blockValue(int kind) {
  // Cat levels come from the save unchecked: computed wide and clamped.
  int64_t lvl = param::fun_catLevel(kind);
  return sat(20 * lvl + 180);
}

int neighbour(int cell, int dir) {
  static const int off[8] = {-1, 1, -10, 10, -9, 9, -11, 11};
  if (dir < 1 || dir > 8) return 0;
  const int64_t n = static_cast<int64_t>(cell) + off[dir - 1];
  // The column test stops a step from wrapping into the next row: right of 17 is 18, which lies
  // within 11 to 77 but in column 8, so the result is 0.
  if (n < 11 || n > 77 || n % 10 < 1 || n % 10 > 7) return 0;
  return static_cast<int>(n);
}

}  // namespace game::twin

namespace game::twin {

eng::Object* cellObject(int cell) {
  return eng::E().find(Numbered("Clon", cell));
}

void moveTile(ChainBoard& s, int from, int to) {
  // The target must be empty, as its contents are overwritten; the callers here check that xxx is
  // 0 first.
  s.xxx[to] = s.xxx[from];
  s.sss[to] = s.sss[from];
  s.vvv[to] = s.vvv[from];
  s.mmm[to] = s.mmm[from];
  // Emptying the source lets the row above drop into it later in the same bottom-up pass.
  s.xxx[from] = s.sss[from] = s.vvv[from] = s.mmm[from] = 0;
  if (s.vvv[to] == 2) {
    // A tile of the chain being held fell: the chain follows it, so releasing
    // or stepping back still finds it. Its own blast mark goes with it.
    for (int& c : s.list)
      if (c == from) c = to;
    if (s.bombActiv == from) s.bombActiv = to;
    if (s.bombActivEnd == from) s.bombActivEnd = to;
    if (s.bbb[from] == 1) {
      s.bbb[from] = 0;
      s.bbb[to] = 1;
    }
  }
  if (eng::Object* o = cellObject(from)) o->setName(Numbered("Clon", to));
}

int attack(const ChainBoard& s, int kind, int weightSum) {
  // With a weightSum of 5 and a block value of 240 the sum starts at 1200; a listed cell of the
  // same kind with mmm 2 adds 480, giving 1680.
  int a = satMul(weightSum, blockValue(kind));
  for (int c : s.bombList) {
    int v = blockValue(s.sss[c]);
    if (s.mmm[c] > 1) v = satMul(v, s.mmm[c]);
    a = satAdd(a, v);
  }
  return a;
}

void clearBlast(ChainBoard& s) {
  // The list names the cells to unmark, so it is emptied only afterwards.
  for (auto it = s.bombList.rbegin(); it != s.bombList.rend(); ++it) s.bbb[*it] = 0;
  s.bombList.clear();
}

void layGrid(ChainBoard& s) {
  for (int r = 1; r <= 8; ++r)
    for (int c = 0; c <= 8; ++c) {
      int i = r * 10 + c;
      if (c == 0 || c == 8 || r == 8) {
        s.xxx[i] = 2;
      } else {
        // This also wipes walls inside the play area, so a level's own walls have to be set after
        // layGrid and before layWalls.
        s.xxx[i] = s.sss[i] = s.vvv[i] = s.kkk[i] = 0;
        s.mmm[i] = 1;
        s.bbb[i] = 0;
      }
      // Cell 11 lands at x -1.86, y -0.2. spawnTile repeats the column formula, so a change here
      // must be made there too.
      s.v33[i] = {static_cast<float>(c) * 0.64f - 2.5f, static_cast<float>(r) * -0.7f + 0.5f, -1.0f};
    }
}

void registerBoardFields(const std::string& prefix, ChainBoard& s, const ChainTurn* (*current)()) {
  const std::pair<const char*, int*> arrays[] = {{"xxx", s.xxx}, {"sss", s.sss}, {"vvv", s.vvv},
                                                 {"kkk", s.kkk}, {"mmm", s.mmm}, {"bbb", s.bbb}};
  for (auto& [n, p] : arrays) eng::inspectArray(prefix + "." + n, p, ChainBoard::N);
  eng::inspectInt(prefix + ".click", &s.click);
  eng::inspectInt(prefix + ".pause", &s.pause);
  eng::inspectBool(prefix + ".ClickTable", &s.ClickTable);
  eng::inspectArray(prefix + ".bomb", s.bomb, 5);
  eng::inspectArray(prefix + ".bombEst", s.bombEst, 5);
  const std::pair<const char*, std::vector<int>*> lists[] = {
      {"list", &s.list}, {"bombKuda", &s.bombKuda}, {"catList", &s.catList}, {"bombList", &s.bombList},
      {"raki", &s.raki}};
  for (auto& [n, p] : lists) eng::inspectList(prefix + "." + n, p);
  const std::pair<const char*, int*> ints[] = {
      {"dog1", &s.dog1},       {"dogH", &s.dogH},         {"dogH1", &s.dogH1},
      {"cat1", &s.cat1},       {"cat2", &s.cat2},         {"cat1who", &s.cat1who},
      {"cat2who", &s.cat2who}, {"cat3who", &s.cat3who},   {"cat4who", &s.cat4who},
      {"hod", &s.hod},         {"vsegoKotov", &s.vsegoKotov}, {"kolblokxxx", &s.kolblokxxx},
      {"kolblok", &s.kolblok}, {"bombActiv", &s.bombActiv}, {"bombActivEnd", &s.bombActivEnd}};
  for (auto& [n, p] : ints) eng::inspectInt(prefix + "." + n, p);
  using Get = double (*)(const ChainTurn&);
  const std::pair<const char*, Get> turn[] = {
      {"key_stop", [](const ChainTurn& t) -> double { return t.key_stop; }},
      {"key_stop_end", [](const ChainTurn& t) -> double { return t.key_stop_end; }},
      {"creatTab111", [](const ChainTurn& t) -> double { return t.creatTab111; }},
      {"creatTab222", [](const ChainTurn& t) -> double { return t.creatTab222; }},
      {"creatTabOK", [](const ChainTurn& t) -> double { return t.creatTabOK; }},
      {"bombKol", [](const ChainTurn& t) -> double { return t.bombKol; }},
      {"dogAttack", [](const ChainTurn& t) -> double { return t.dogAttack; }},
      {"levelOver", [](const ChainTurn& t) -> double { return t.levelOver ? 1 : 0; }}};
  for (auto& [n, get] : turn)
    eng::inspectCustom(prefix + "." + n, [current, get = get] {
      // Asked again on each read, so the value follows whichever controller is loaded at that
      // moment.
      const ChainTurn* t = current();
      if (!t) return std::string("none");
      char b[32];
      // %g keeps six significant digits: 1234567 reads as 1.23457e+06.
      std::snprintf(b, sizeof b, "%g", get(*t));
      return std::string(b);
    });
}

// ---------------------------------------------------------------- steps that make or label objects

void spawnTile(ChainBoard& s, const ChainScene& scene, const TileRules& rules, int row, int col) {
  const int i = row * 10 + col;
  eng::Object* o = nullptr;
  if (scene.objects) {
    // Height 0.5 is one row step of 0.7 above row 1, which sits at -0.2.
    o = eng::E().instantiate(scene.objects, {static_cast<float>(col) * 0.64f - 2.5f, 0.5f, 0.0f}, 0);
    o->setName(Numbered("Clon", i));
    if (rules.made) rules.made(o);
  }
  s.xxx[i] = 1;
  // The upper bound is excluded, so slot is 0 to 3; a slot beyond a short catList falls back to
  // cat1who.
  const int slot = eng::rng().range(0, 4);
  int kind = slot < static_cast<int>(s.catList.size()) ? s.catList[static_cast<size_t>(slot)] : s.cat1who;
  // A level without four valid slots would otherwise index past the pictures.
  if (kind < 0 || kind > 4) kind = s.cat1who >= 0 && s.cat1who <= 4 ? s.cat1who : 0;
  if (o)
    if (eng::Object* pic = o->child("clon1000")) pic->setSprite(scene.cat[kind]);
  s.sss[i] = kind;
  s.vvv[i] = 0;
  // The kind is already stored when the rule runs, so the rule may depend on it.
  rules.multiplier(s, i);
  if (o) o->setParent(scene.game_fon);
}

void fillRow1(ChainBoard& s, const ChainScene& scene, const TileRules& rules) {
  for (int k = 7; k >= 1; --k)
    if (s.xxx[10 + k] == 0) spawnTile(s, scene, rules, 1, k);
}

void cascade(ChainBoard& s, const ChainTurn& turn, const ChainScene& scene, const TileRules& rules) {
  // Going from the bottom up moves each tile at most one row per pass. With creatTab111 at 3 and
  // only 31 empty in column 1, 21 drops to 31, 11 to 21, and a new tile fills 11.
  for (int r = turn.creatTab111; r >= 1; --r)
    for (int k = 7; k >= 1; --k) {
      const int t = r * 10 + k;
      if (s.xxx[t] != 0) continue;
      if (r == 1) spawnTile(s, scene, rules, 1, k);
      else if (s.xxx[t - 10] == 1) moveTile(s, t - 10, t);
    }
}

void settle(ChainBoard& s, ChainTurn& turn, const ChainScene& scene, const TileRules& rules) {
  turn.creatTabOK = 0;
  for (int r = 7; r >= 1; --r)
    for (int k = 7; k >= 1; --k) {
      const int t = r * 10 + k;
      if (s.xxx[t] != 0) continue;
      // Row 1 is handled before the cell above is read, because layGrid sets up no row 0.
      if (r == 1) {
        spawnTile(s, scene, rules, 1, k);
        turn.creatTabOK = 1;
        continue;
      }
      const int up = s.xxx[t - 10];
      if (up == 1) {
        moveTile(s, t - 10, t);
        turn.creatTabOK = 1;
      } else if (up == 2) {
        // Below a wall the tiles slide in diagonally, left side first.
        if (k != 1 && s.xxx[t - 11] == 1) {
          moveTile(s, t - 11, t);
          turn.creatTabOK = 1;
        }
        // The cell is tested again because the slide from the left may just have filled it.
        if (k != 7 && s.xxx[t] == 0 && s.xxx[t - 9] == 1) {
          moveTile(s, t - 9, t);
          turn.creatTabOK = 1;
        }
      }
      // An empty cell above: wait until it has been filled.
    }
}

void cave(ChainBoard& s, ChainTurn& turn, const char* slideLine) {
  // Rows run from the top down, unlike in settle, so a tile that slid into one row can slide on
  // into the next within the same call.
  for (int r = 2; r <= 7; ++r)
    for (int k = 1; k <= 7; ++k) {
      const int t = r * 10 + k;
      // A hole with a tile right above it is left alone, since that tile can fall straight down.
      if (s.xxx[t] != 0 || s.xxx[t - 10] == 1) continue;
      if (k != 1 && s.xxx[t - 11] == 1) {
        moveTile(s, t - 11, t);
      } else if (k == 7) {
        // Column 7 has no play cell to its upper right, so only the left slide was possible there.
        break;
      } else if (s.xxx[t - 9] == 1) {
        moveTile(s, t - 9, t);
      } else {
        continue;
      }
      // The flag is only ever raised here, so a change already reported by settle is kept.
      turn.creatTabOK = 1;
      if (slideLine) eng::log(slideLine);
      break;  // one tile per row
    }
}

bool hitDogs(ChainBoard& s, const ChainScene& scene, int dmg) {
  bool beaten = false;
  // Taken before dogH is reduced. With dogH 50, dogH1 100, two dogs and a hit of 80, 30 is left
  // over and the next dog starts at 70.
  const int64_t over = dmg > s.dogH ? static_cast<int64_t>(dmg) - s.dogH : 0;
  s.dogH = sat(static_cast<int64_t>(s.dogH) - dmg);
  setLabel(scene.tdogh, s.dogH);
  // A dog left at exactly 0 is not beaten yet.
  if (s.dogH < 0) {
    s.dogH = 0;
    setLabel(scene.tdogh, s.dogH);
    s.dog1 = satAdd(s.dog1, -1);
    if (s.dog1 <= 0) s.dog1 = 0;
    else beaten = true;
    setLabel(scene.tdog, s.dog1);
    if (s.dog1 > 0) {
      const int64_t next = static_cast<int64_t>(s.dogH1) - over;
      // An overflow that would finish the next dog too leaves it at 100 instead, so it still needs
      // another hit.
      s.dogH = next <= 0 ? 100 : sat(next);
      setLabel(scene.tdogh, s.dogH);
    }
  }
  if (s.dog1 == 0) setLabel(scene.tdogh, "");
  setLabel(scene.tdogattack, "");
  return beaten;
}

void makeBombs(ChainBoard& s, const ChainScene& scene, int tilesPerBomb) {
  for (int k = 0; k < 5; ++k) {
    // bombEst stays 1 while this kind's bomb tile is on the board; countRemoved sets it back to 0.
    if (s.bomb[k] < tilesPerBomb || s.bombEst[k] != 0) continue;
    s.bombKuda.clear();
    for (int r = 1; r <= 4 && s.bombKuda.empty(); ++r)
      for (int c = 1; c <= 7; ++c) {
        const int i = r * 10 + c;
        // Kinds from 10 up are bomb tiles already, so a second bomb made in the same call cannot
        // replace the first.
        if (s.xxx[i] == 1 && s.sss[i] < 10) s.bombKuda.push_back(i);
      }
    if (s.bombKuda.empty()) continue;  // tried again after the next move
    const int at =
        s.bombKuda[static_cast<size_t>(eng::rng().range(0, static_cast<int>(s.bombKuda.size())))];
    s.sss[at] = k + 10;
    if (eng::Object* o = cellObject(at)) {
      if (eng::Object* pic = o->child("clon1000")) pic->setSprite(scene.cat[k + 10]);
      // The bomb counts once, so the tile's old multiplier text goes.
      if (eng::Object* t = o->child("tkkk")) t->setText("");
    }
    s.mmm[at] = 1;
    // The count restarts at 0 and any surplus over tilesPerBomb is dropped.
    s.bomb[k] = 0;
    s.bombEst[k] = 1;
  }
}

int layWalls(ChainBoard& s, const ChainScene& scene, void (*made)(eng::Object*)) {
  int n = 0;
  for (int r = 1; r <= 8; ++r)
    for (int c = 0; c <= 8; ++c) {
      int i = r * 10 + c;
      if (s.xxx[i] != 2) continue;
      if (scene.objwall) {
        // The position comes from v33, so layGrid must have run before.
        eng::Object* w = eng::E().instantiate(scene.objwall, s.v33[i], 0);
        char name[16];
        std::snprintf(name, sizeof name, "Clon%d%d", r, c);
        w->setName(name);
        w->setParent(scene.game_fon);
        if (made) made(w);
      }
      // Kind 5 lies outside both ranges countRemoved tests, so a wall never counts towards a bomb.
      s.sss[i] = 5;
      s.vvv[i] = 1;
      ++n;
    }
  return n;
}

bool decideLevel(ChainBoard& s, ChainTurn& turn) {
  // Goals are tested before moves, so a last move that completes them wins even with hod at 0.
  if (s.cat1 > 0 || s.cat2 > 0 || s.dog1 > 0) {
    if (s.hod > 0) {
      turn.creatTab111 = 2;
      turn.creatTab222 = 0;
      turn.creatTabOK = 1;
    } else {
      turn.key_stop_end = 0;
      s.ClickTable = false;
      turn.levelOver = true;
    }
    // False covers both playing on and losing; turn.levelOver tells them apart.
    return false;
  }
  eng::log("You Win!");
  turn.key_stop = 0;
  s.ClickTable = false;
  turn.levelOver = true;
  return true;
}

void countRemoved(ChainBoard& s, const ChainScene& scene, int c) {
  // Reads the cell's mmm and sss, so call this before the cell is emptied or refilled.
  const int w = weight(s, c);
  const int kind = s.sss[c];
  if (kind == s.cat1who) {
    s.cat1 = satAdd(s.cat1, -static_cast<int64_t>(w));
    if (s.cat1 < 0) s.cat1 = 0;
    setLabel(scene.tcat1, s.cat1);
  } else if (kind == s.cat2who) {
    s.cat2 = satAdd(s.cat2, -static_cast<int64_t>(w));
    if (s.cat2 < 0) s.cat2 = 0;
    setLabel(scene.tcat2, s.cat2);
  }
  // A tile with mmm 3 adds 3 here, even when its goal had only 2 left and stopped at 0.
  if (kind >= 0 && kind <= 4) s.bomb[kind] = satAdd(s.bomb[kind], w);
  else if (kind >= 10 && kind <= 14) s.bombEst[kind - 10] = 0;
}

}  // namespace game::twin
