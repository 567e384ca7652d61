#pragma once
#include <vector>

#include "platform/engine.h"

namespace game {

// Controller of the practice board (scene "play"), the campaign board's
// older twin. Its state lives in its own public statics, apart from the
// campaign board's; it carries the auto-player and the balancing statistics.
class tab : public eng::Behaviour {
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
  // Statistics and auto-play.
  static int hod000, w000, proCat1, proCat2, proCat3, proCat4;
  static int pause000;  // -1 off; 0..100 counting after the auto tap; >= 100 on
  static std::vector<int> list1, list2, list999;

  static void resetStatics();
  static void registerFields();
  static tab* current;  // the controller of the loaded board, if any

  // Scene references.
  eng::Template objects;  // tile template
  eng::Template objwall;  // wall template
  eng::Object* game_fon = nullptr;
  eng::Object* gameover = nullptr;
  eng::Object* youwin = nullptr;
  const eng::Sprite* cat[15] = {};
  const eng::Sprite* pusto = nullptr;
  eng::Object *thod = nullptr, *trib = nullptr, *tgem = nullptr, *tlvl = nullptr, *tdog = nullptr,
              *tcat1 = nullptr, *tcat2 = nullptr, *tdogh = nullptr, *tdogattack = nullptr;

  void awake() override;
  void start() override;
  void update() override;
  ~tab() override;

  // Practice level formula and wall table.
  void level_fun(int lvl);
  void levelWall(int lll);
  // Practice wall cells of a level (none above 25).
  static std::vector<int> wallCells(int lll);

  void creatTab0();
  void creatTab1();
  void creatTab2();
  void creatTab3();
  void clickBlock();
  void destroyOb();
  void fun_dog();
  void next1();
  void save();
  void fun_bomb();
  // Auto-player: finds the largest group and hands it to the turn steps.
  void super();
  static int qwer(int ind1, int yyy);
  // The statistics line "L.. | H.. | C.. | W..".
  static std::string statsLine();

  // Used by the steps shared with the campaign board (board/twin.h).
  void spawnTile(int row, int col);
  void wallMade(eng::Object* w);
  // Sees every wall and tile object the board makes; developer mode sets it
  // to the wall editor's hook (the board cannot include the developer tools).
  void (*cellMade)(eng::Object*) = nullptr;

  // Instance state (public for tests and inspection).
  float key_stop = -1, key_stop_end = -1;
  int creatTab111 = 8, creatTab222 = 0, creatTabOK = 0;
  int bombKol = 10000;
  int dogAttack = 0;
  float kof = 0;
  int dog111 = 0;
  int ind = 0, ind7 = 0, max = 0, ppp = 0, prov = 0;
  bool levelOver = false;  // won or lost: input stays blocked
  int moves = 0;           // moves resolved in this game (balancing)
  int chainCells = 0;      // cells of the move being removed, for the length band

 private:
  void grow(int s, int marker, bool mark);
  void stepFill();
  void stepCountdown();
  void stepTimers();
};

}  // namespace game
