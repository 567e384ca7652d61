#pragma once
#include <vector>

#include "platform/engine.h"

namespace game {

// Controller of the second map's tap-to-pop board (scene "playMap2"). The
// board lives in public statics so the cell handlers, result screens and
// buttons share it; the set-up resets them whenever the scene is loaded.
class pm2 : public eng::Behaviour {
 public:
  // Cells are row * 10 + column, rows and columns 1 to 7.
  static constexpr int N = 78;
  static int pm2xxx[N];  // 0 empty, 1 cat tile, 2 dog, 3 bomb
  static int pm2sss[N];  // cat kind 0-4, bomb 5-9 (kind + 5), dog 10
  static int pm2vvv[N];  // 2 = marked for removal
  static eng::Vec3 pm2v33[N];
  static int hod;
  static int pm2Hcat1, pm2Hcat2, pm2Hcat3;  // goal kinds
  static int pm2cat1, pm2cat2, pm2cat3;     // goal tiles still to remove
  static int pm2dog1;                       // dog passes still needed
  static int click, clickBomb, pause;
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
  eng::Object *tlvl = nullptr, *trib = nullptr, *tgem = nullptr, *thod = nullptr;
  eng::Object *tcat1 = nullptr, *tcat2 = nullptr, *tcat3 = nullptr, *tdog1 = nullptr;
  eng::Object *cat1 = nullptr, *cat2 = nullptr, *cat3 = nullptr, *dog1 = nullptr;
  const eng::Sprite* cat[10] = {};  // cats 0-4, bombs 5-9
  const eng::Sprite* dog = nullptr;
  eng::Template objects;   // tile, with a child "clon1000" for the cat picture
  eng::Template pre_dog1;  // dog
  eng::Template pre_bomb;  // bomb
  eng::Template effect;    // a burst where a cell is removed
  eng::Object* game_fon = nullptr;
  eng::Object* gameOver = nullptr;
  eng::Object* gameWin = nullptr;
  const eng::Clip* udarClip = nullptr;  // removal
  const eng::Clip* winClip = nullptr;
  const eng::Clip* loseClip = nullptr;

  void start() override;
  void update() override;
  ~pm2() override;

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
  int lvl = 0;
  std::vector<int> listCat1, listDog, listDog1;
  int dog111 = 0;
  int catBlock = 0;
  int huCatBlock = 0;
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
