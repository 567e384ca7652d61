#pragma once
#include <vector>

namespace game {

// The campaign's 25 wall layouts: goal count of the first goal and the
// level walls (cell indices of the play area).
struct WallLayout {
  int cat1;
  std::vector<int> walls;
};

// Layout n, 1..25.
const WallLayout& wallLayout(int n);
// Layout used by level L: L mod 25, a remainder of 0 meaning 25.
int layoutForLevel(int L);

// What the level formula derives from a level number.
struct LevelParams {
  int cat1who = 0, cat2who = 0, cat3who = -1, cat4who = -1;
  int hod = 0, dog1 = 0, dogH = 0, cat1 = 0, cat2 = 0, layout = 1;
};

// Cat slots, moves (base, extra, VIP and level bonus), dogs, goals, hit points.
// Levels below 1 play as level 1.
LevelParams campaignLevel(int L, int vsegoKotov, int levelRecord, int levelPlusHod, int plusHod, int pDopHod);

}  // namespace game
