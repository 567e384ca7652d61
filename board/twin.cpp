#include "board/twin.h"

#include <climits>

#include "progress/param.h"

namespace game::twin {

int truncToInt(double v) {
  if (v != v) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}

int band(int v, int n) {
  if (n >= 20) return satMul(v, n / 10);
  if (n >= 16) return satMul(v, 2);
  if (n >= 12) return truncToInt(static_cast<double>(v) * 1.7);
  if (n >= 8) return truncToInt(static_cast<double>(v) * 1.4);
  if (n >= 5) return truncToInt(static_cast<double>(v) * 1.2);
  return v;
}

const char* bandSuffix(int n, char* buf, int size) {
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
  if (n < 11 || n > 77 || n % 10 < 1 || n % 10 > 7) return 0;
  return static_cast<int>(n);
}

}  // namespace game::twin

namespace game::twin {

eng::Object* cellObject(int cell) {
  char b[16];
  std::snprintf(b, sizeof b, "Clon%d", cell);
  return eng::E().find(b);
}

void moveTile(ChainBoard& s, int from, int to) {
  s.xxx[to] = s.xxx[from];
  s.sss[to] = s.sss[from];
  s.vvv[to] = s.vvv[from];
  s.mmm[to] = s.mmm[from];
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
  if (eng::Object* o = cellObject(from)) {
    char name[16];
    std::snprintf(name, sizeof name, "Clon%d", to);
    o->setName(name);
  }
}

int attack(const ChainBoard& s, int kind, int weightSum) {
  int a = satMul(weightSum, blockValue(kind));
  for (int c : s.bombList) {
    int v = blockValue(s.sss[c]);
    if (s.mmm[c] > 1) v = satMul(v, s.mmm[c]);
    a = satAdd(a, v);
  }
  return a;
}

void clearBlast(ChainBoard& s) {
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
        s.xxx[i] = s.sss[i] = s.vvv[i] = s.kkk[i] = 0;
        s.mmm[i] = 1;
        s.bbb[i] = 0;
      }
      s.v33[i] = {static_cast<float>(c) * 0.64f - 2.5f, static_cast<float>(r) * -0.7f + 0.5f, -1.0f};
    }
}

void registerBoardFields(const std::string& prefix, ChainBoard& s) {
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
}

}  // namespace game::twin
