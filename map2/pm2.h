#pragma once
#include <vector>

#include "platform/engine.h"

namespace game {

// Controller of the second map's tap-to-pop board (scene "playMap2"). The
// board lives in public statics so the cell handlers, result screens and
// buttons share it; the set-up resets them whenever the scene is loaded.
// A tap removes a group of touching same-kind cats (side by side, not
// diagonal); dogs among the tiles sink as tiles below them go, and each dog
// that reaches the bottom row and leaves counts one dog pass.
class pm2 : public eng::Behaviour {
 public:
  // Cells are row * 10 + column, rows and columns 1 to 7.
  static constexpr int N = 78;
  static int pm2xxx[N];  // 0 empty, 1 cat tile, 2 dog, 3 bomb
  static int pm2sss[N];  // cat kind 0-4, bomb 5-9 (kind + 5), dog 10
  static int pm2vvv[N];  // 2 = marked for removal
  // pm2v33  world position of each cell: x = 0.64 col - 2.5, y = 0.5 - 0.7 row, z = -1
  static eng::Vec3 pm2v33[N];
  // hod  moves left
  static int hod;
  static int pm2Hcat1, pm2Hcat2, pm2Hcat3;  // goal kinds
  static int pm2cat1, pm2cat2, pm2cat3;     // goal tiles still to remove
  static int pm2dog1;                       // dog passes still needed
  // click      the tapped tile's cell while its tap resolves, else 0
  // clickBomb  the tapped bomb's cell while its tap resolves, else 0
  // pause      countdown: 30 at a tap; removal at 20, next1 at 10, dogdog at 5
  static int click, clickBomb, pause;
  // pm2ClickTable  taps count only while true (off while paused and once decided)
  static bool pm2ClickTable;
  // Set once the level is won or lost, until the board is loaded again: a
  // decided level is never decided a second time, whatever turns taps on.
  static bool levelEnd;
  static pm2* current;  // the controller of the loaded board, if any

  static void resetStatics();
  static void registerFields();

  static bool isCell(int i) { return i >= 11 && i <= 77 && i % 10 >= 1 && i % 10 <= 7; }
  static eng::Object* cellObject(int cell);
  // The parameters of level L, without touching the board (set-up and tests).
  struct Params {
    int hod, h1, h2, h3, c1, c2, c3, dog, filler;
  };
  static Params levelParams(int L);

  // Scene references.
  // Labels: tlvl "Level - N", trib fish, tgem gems, thod moves, tcat1..3 the goals,
  // tdog1 dog passes; cat1..3 and dog1 the goal icons.
  eng::Object *tlvl = nullptr, *trib = nullptr, *tgem = nullptr, *thod = nullptr;
  eng::Object *tcat1 = nullptr, *tcat2 = nullptr, *tcat3 = nullptr, *tdog1 = nullptr;
  eng::Object *cat1 = nullptr, *cat2 = nullptr, *cat3 = nullptr, *dog1 = nullptr;
  const eng::Sprite* cat[10] = {};  // cats 0-4, bombs 5-9
  const eng::Sprite* dog = nullptr;
  eng::Template objects;   // tile, with a child "clon1000" for the cat picture
  eng::Template pre_dog1;  // dog
  eng::Template pre_bomb;  // bomb
  eng::Template effect;    // a burst where a cell is removed
  // game_fon the playing field, hidden under a result screen; gameOver, gameWin the screens.
  eng::Object* game_fon = nullptr;
  eng::Object* gameOver = nullptr;
  eng::Object* gameWin = nullptr;
  const eng::Clip* udarClip = nullptr;  // removal
  const eng::Clip* winClip = nullptr;
  const eng::Clip* loseClip = nullptr;

  void start() override;
  void update() override;
  ~pm2() override;

  // lvlSetup level parameters of lvl; clickBlock (at 20) runs destroyOb (removal
  // and goal counting) and bombCreat (a bomb after 7 or more cells); next1 (at 10)
  // decides a win or runs pm2Hod (spend a move; creatTab1 the fall, or the
  // defeat) and creatTab (dogs re-enter, then the refill); dogdog (at 5) lets
  // dogs in the bottom row leave; save stores "levelMap2" + 1.
  void lvlSetup();
  void clickBlock();
  void destroyOb();
  void bombCreat();
  void next1();
  void pm2Hod();
  void creatTab1();
  void creatTab();
  void dogdog();
  void save();

  // Private in spirit; public for tests and inspection.
  // lvl  the second-map level being played (the record's levelMap2).
  int lvl = 0;
  // listCat1  the four kinds new tiles are drawn from (three goal kinds, a filler)
  // listDog   free top-row cells offered to re-entering dogs
  // listDog1  top-row cells given to re-entering dogs, objects not made yet
  std::vector<int> listCat1, listDog, listDog1;
  // dog111  dogs that left the board and wait to re-enter.
  int dog111 = 0;
  // catBlock  cells removed by the last removal; huCatBlock the kind of the last one.
  int catBlock = 0;
  int huCatBlock = 0;
  // key_stop / key_stop_end  victory / defeat timer: -1 idle, +0.02 a tick, screen at 3.
  float key_stop = -1, key_stop_end = -1;

 private:
  void youWin();
  void newTile(int cell);
  void newDog(int cell);
  bool goalsLeft() const;
};

// Resets every static of the second map (tests, fresh runs).
void resetMap2Statics();

}  // namespace game
