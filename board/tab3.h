#pragma once
#include <vector>

#include "platform/engine.h"

namespace game {

// Controller of the campaign board (scene "play333"). Board state lives in
// public statics so cell handlers, result screens and buttons share it; the
// set-up resets what it names whenever the scene is loaded.
class tab3 : public eng::Behaviour {
 public:
  static constexpr int N = 89;
  static int xxx[N], sss[N], vvv[N], kkk[N], mmm[N], bbb[N];
  static eng::Vec3 v33[N];
  static int click, pause;
  static bool ClickTable;
  static int bomb[5], bombEst[5];
  static std::vector<int> list, bombKuda, catList, bombList, raki;
  static int dog1, dogH, dogH1, cat1, cat2, cat1who, cat2who, cat3who, cat4who, hod;
  static int vsegoKotov, kolblokxxx, kolblok, bombActiv, bombActivEnd;

  static void resetStatics();
  static void registerFields();
  static tab3* current;  // the controller of the loaded board, if any

  // Scene references.
  eng::Template objects;  // tile template
  eng::Template objwall;  // wall template
  eng::Template effect1, effect2;
  eng::Object* game_fon = nullptr;
  eng::Object* gameover = nullptr;
  eng::Object* youwin = nullptr;
  eng::Object* nagrada = nullptr;
  eng::Object* dogs = nullptr;
  const eng::Sprite* cat[15] = {};
  std::vector<const eng::Sprite*> dog;
  const eng::Sprite* pusto = nullptr;
  eng::Object *thod = nullptr, *trib = nullptr, *tgem = nullptr, *tlvl = nullptr, *tdog = nullptr,
              *tcat1 = nullptr, *tcat2 = nullptr, *tdogh = nullptr, *tdogattack = nullptr;
  const eng::Clip* winClip = nullptr;
  const eng::Clip* loseClip = nullptr;

  void awake() override;
  void start() override;
  void update() override;
  ~tab3() override;

  // Level catalogue, applied to the board statics.
  void level_fun(int lvl);
  void levelWall(int lll);

  // Fill cycle.
  void creatTab0();
  void creatTab1();
  void creatTab2();
  void creatTab3();
  void fum_mmm(int indmmm);
  // Dead-board check.
  void proverkaHodov();
  static int qwer(int ind1, int yyy);
  // Resolution.
  void clickBlock();
  void destroyOb();
  void fun_dog();
  void next1();
  void save();
  void fun_bomb();

  // Board helpers shared by the steps.
  static int weight(int cell) { return mmm[cell] >= 2 ? mmm[cell] : 1; }
  static int blockValue(int kind);
  // The attack value scaled by the length band of a chain of that many cells.
  static int band(int value, int kolblokCount);
  // " X1.2" ... for the band of that many cells; "" below 5 cells.
  static const char* bandSuffix(int kolblokCount, char* buf, int size);
  // The VIP attack factor (1 + pUvelAt / 100), applied in single precision.
  static int vipAttack(int value);
  static eng::Object* cellObject(int cell);
  // Puts the bbb marks of the listed blast cells back to 0 and empties the list.
  static void clearBlast();
  // Kinds that may share a chain for the move check (a cat and its bomb).
  static bool kindsMatch(int a, int b);

  // Instance state (private in spirit; public for tests and inspection).
  float key_stop = -1, key_stop_end = -1;
  int creatTab111 = 8, creatTab222 = 0, creatTabOK = 0;
  int bombKol = 30;
  int dogAttack = 0;
  std::vector<int> poslePerezagruzki;
  int raketa = 0;
  int reshuffles = 0;      // reshuffles made by the last move check
  bool levelOver = false;  // won or lost: presses stay blocked
  // A dead board is reshuffled at most this many times per move check.
  static constexpr int kMaxReshuffles = 20;

  // True when some centre cell has two matching neighbours.
  static bool chainPossible();
  // False when no arrangement of the movable tiles can give a centre cell two
  // matching neighbours, so reshuffling is pointless.
  static bool reshuffleCanHelp();

  // Used by the steps shared with the practice board (board/twin.h).
  void spawnTile(int row, int col);
  static void moveTile(int from, int to);
  void wallMade(eng::Object*) {}

 private:
  void reshuffle();
  void stepFill();
  void stepPreview();
  void stepCountdown();
  void stepTimers();
  void stepFlights();
};

}  // namespace game
