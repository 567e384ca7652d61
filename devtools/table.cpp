// The level-parameter table and the fixed diagnostic line.
#include <cmath>
#include <cstdio>
#include <string>

#include "devtools/devtools.h"
#include "platform/log.h"

namespace game {

std::string test::row(int lvl) {
  // Moves: the level's two lowest bits pick the factor and the floor.
  const int u = lvl % 4;
  const int m = 2 * u + 1;
  int v = 13 * lvl * m;
  if (v >= 41) v = v % 40;
  if (v <= 19) v = 4 * u + 22;
  hod = v;
  // Single precision on purpose: the table must match the balancing sheet
  // that was computed in floats.
  const float k = static_cast<float>(lvl) * 0.05263158f;
  kof = k > 1.0f ? k : 1.0f;
  cat1 = static_cast<int>(static_cast<float>(hod) / (static_cast<float>(lvl) / -215.0f + 0.9f));
  cat2 = lvl % 2 == 0 ? cat1 - 10 : cat1 - 5;
  dog111 = (lvl - 1) % 10;
  if (dog111 >= 2) dog1 = dog111;
  else dog1 = lvl < 10 ? lvl : 3;
  dogH = static_cast<int>(kof * static_cast<float>(hod * 1500)) / dog1;
  return "lvl=" + std::to_string(lvl) + "hod=" + std::to_string(hod) + " dog1=" + std::to_string(dog1) +
         " dogH=" + std::to_string(dogH) + " cat1=" + std::to_string(cat1) + " cat2=" + std::to_string(cat2);
}

void test::onTap() {
  if (tester != 0 && tester != 1) return;
  if (gem) {
    eng::Color c = gem->color();
    c.a = tester == 0 ? 0.6f : 1.0f;
    gem->setColor(c);
  }
  if (tester != 1) return;
  eng::log("efewfef");
  for (int lvl = 1; lvl <= 50; ++lvl) eng::log(row(lvl));
}

namespace {
// A float as short decimal text: whole values without a fraction ("0").
std::string floatText(float f) {
  if (std::nearbyint(f) == f && std::fabs(f) < 1e9f) return std::to_string(static_cast<long long>(f));
  char b[32];
  std::snprintf(b, sizeof b, "%g", static_cast<double>(f));
  return b;
}
}  // namespace

void test1::onTap() {
  kof = 0;
  eng::log("??? = " + floatText(kof));
}

}  // namespace game
