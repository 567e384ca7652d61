/*
 * Turns a level number into the values its board starts from. campaignLevel picks cat kinds and
 * moves by arithmetic on the level, then takes one of 25 layouts through layoutForLevel and
 * wallLayout; the layout's goal count sets both goals and feeds the dogs' hit points. Nothing is
 * stored or random, so equal arguments give equal results.
 */
#include "levels/catalog.h"

#include "progress/sat.h"

namespace game {

namespace {
// Layout n sits at index n - 1, so reordering rows changes existing levels. A wall index is row *
// 10 + column: 24 is row 2, column 4.
const WallLayout kLayouts[25] = {
    {47, {12, 16}},
    {35, {24, 33, 35, 45, 54, 63, 65}},
    {55, {13, 14, 15, 24, 34, 61, 67, 71, 72, 76, 77}},
    {55, {11, 21, 31, 41, 47, 57, 67, 73, 74, 77}},
    {56, {14, 15, 16, 17, 25, 26, 27, 36, 37, 46, 47, 57}},
    {44, {12, 14, 16, 34, 52, 56, 64}},
    {39, {24, 34, 36, 42, 46, 52, 65, 74, 75, 76}},
    {35, {17, 34, 43, 44, 45, 54, 71, 77}},
    {36, {11, 12, 21, 44, 53, 54, 66}},
    {33, {11, 17, 21, 24, 27, 34, 52, 56, 62, 66}},
    {57, {22, 26, 44, 62, 66}},
    {41, {35, 47, 63, 64, 74, 75, 77}},
    {53, {21, 24, 37, 43, 46, 55, 56}},
    {57, {12, 13, 24, 43, 56, 71, 76, 77}},
    {46, {14, 17, 21, 24, 26, 33, 44, 45, 51, 67, 73, 75}},
    {58, {11, 27, 34, 35, 45, 55, 65, 71, 72, 73}},
    {45, {15, 17, 22, 26, 32, 42, 43, 47, 61, 71, 72, 77}},
    {37, {25, 27, 31, 36, 41, 43, 44, 54, 66, 73, 76}},
    {53, {15, 21, 24, 25, 35, 37, 52, 64, 67, 76}},
    {32, {11, 21, 35, 36, 43, 45, 53, 57, 62, 73, 75, 76}},
    {30, {13, 21, 22, 25, 31, 34, 36, 42, 45, 46, 52, 54, 65, 66}},
    {38, {17, 23, 25, 34, 41, 43, 46, 63, 74}},
    {51, {15, 17, 22, 32, 42, 44, 46, 53}},
    {43, {11, 14, 15, 17, 31, 34, 41, 45, 51, 57, 65, 67}},
    {44, {21, 33, 34, 47, 51, 63, 65, 75}},
};
}  // namespace

const WallLayout& wallLayout(int n) {
  if (n < 1 || n > 25) n = 25;
  return kLayouts[n - 1];
}

int layoutForLevel(int L) {
  if (L < 1) L = 1;
  int n = L % 25;
  return n == 0 ? 25 : n;
}

LevelParams campaignLevel(int L, int vsegoKotov, int levelRecord, int levelPlusHod, int plusHod, int pDopHod) {
  if (L < 1) L = 1;
  LevelParams p;
  // At least 2, so the modulus k - 1 is never 0. With five kinds, level 7 gives 7 % 4 = 3 and its
  // neighbour 4.
  int k = vsegoKotov > 1 ? vsegoKotov : 5;
  p.cat1who = L % (k - 1);
  p.cat2who = p.cat1who >= k - 1 ? 0 : p.cat1who + 1;
  // Slots 3 and 4: the outer two of the remaining kinds, order by parity.
  bool even = L % 2 == 0;
  bool first = true;
  for (int i = 0; i < 5; ++i) {
    int kind = even ? i : 4 - i;
    if (kind == p.cat1who || kind == p.cat2who) continue;
    if (first) {
      p.cat3who = kind;
      first = false;
    } else {
      // Overwritten on later passes, so the last free kind stays: level 7 visits 2, 1, 0 and ends
      // with slots 2 and 0.
      p.cat4who = kind;
    }
  }
  // Level 7: 7 * (3 + 4) * 13 = 637, 637 % 30 = 7, below 20, so 3 + 4 + 20 = 27 moves before
  // bonuses.
  int64_t h = static_cast<int64_t>(L) * (p.cat1who + p.cat2who) * 13;
  if (h > 30) h %= 30;
  if (h < 20) h = p.cat1who + p.cat2who + 20;
  p.hod = static_cast<int>(h);

  // Levels 1 and 2 keep their own number, while 11 and 12 end as 3. The result is 1 to 9, so dogH
  // never divides by 0.
  int d = static_cast<int>((static_cast<int64_t>(L) + 9) % 10);
  if (d < 2) d = L;
  if (d > 9) d = 3;
  p.dog1 = d;

  p.layout = layoutForLevel(L);
  const WallLayout& w = wallLayout(p.layout);
  p.cat1 = w.cat1;
  p.cat2 = p.cat1 - 5;
  p.dogH = sat((8 * static_cast<int64_t>(L) + 1400) * p.cat1 / p.dog1);

  if (levelRecord == levelPlusHod) p.hod = satAdd(p.hod, plusHod);
  p.hod = satAdd(p.hod, pDopHod);
  if (L <= 25) p.hod = satAdd(p.hod, 10);
  else if (L <= 50) p.hod = satAdd(p.hod, 7);
  else if (L <= 100) p.hod = satAdd(p.hod, 4);
  return p;
}

}  // namespace game
