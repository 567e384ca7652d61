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
  static int band(int value, int kolblokCount);
  static const char* bandSuffix(int kolblokCount, char* buf, int size);
  static eng::Object* cellObject(int cell);

  // Instance state (private in spirit; public for tests and inspection).
  float key_stop = -1, key_stop_end = -1;
  int creatTab111 = 8, creatTab222 = 0, creatTabOK = 0;
  int bombKol = 30;
  int dogAttack = 0;
  std::vector<int> poslePerezagruzki;
  int raketa = 0;
  int reshuffles = 0;  // reshuffles since the board last settled

 private:
  void spawnTile(int row, int col);
  void moveTile(int from, int to);
  void stepFill();
  void stepPreview();
  void stepCountdown();
  void stepTimers();
  void stepFlights();
};

}  // namespace game
