#pragma once
#include <vector>

#include "board/chain_board.h"
#include "platform/engine.h"

namespace game {

// Controller of the campaign board (scene "play333"). Its board state is one
// value, `board` (a ChainBoard), shared by cell handlers, result screens and
// buttons; each historical name below (tab3::xxx, script field tab3.xxx) is a
// reference into it. The set-up resets what it names whenever the scene is
// loaded.
// The grid: cell = row * 10 + column, rows 1-8 and columns 0-8; column 0,
// column 8 and row 8 are border walls, rows and columns 1-7 the play area.
class tab3 : public eng::Behaviour {
 public:
  // Length of every board array (cells up to 88).
  static constexpr int N = ChainBoard::N;
  // The campaign board's state; the names below refer into it.
  static inline ChainBoard board;
  // xxx  occupancy: 0 empty, 1 tile, 2 wall (set-up, fill cycle, removal, editor).
  // sss  kind: 0-4 cat kind, 5 wall, 10-14 bomb tile of cat kind sss - 10; 0 if empty.
  // vvv  selection: 0 free, 1 wall, 2 in the chain being dragged (cell handlers).
  // kkk  cell mark, always 0 here; a marked cell would stay out of the reshuffle.
  // mmm  multiplier: 2-4 counts that many times, 0 or 1 once (drawn by fum_mmm).
  // bbb  1 = in the blast around the carried bomb (cell handlers' bombFun).
  static inline int (&xxx)[N] = board.xxx;
  static inline int (&sss)[N] = board.sss;
  static inline int (&vvv)[N] = board.vvv;
  static inline int (&kkk)[N] = board.kkk;
  static inline int (&mmm)[N] = board.mmm;
  static inline int (&bbb)[N] = board.bbb;
  // v33  world position of each cell: x = 0.64 col - 2.5, y = 0.5 - 0.7 row, z = -1.
  static inline eng::Vec3 (&v33)[N] = board.v33;
  // click  0, or the first cell of a committed chain until clickBlock removes it.
  // pause  resolution countdown, in ticks: the phases below, from the commit down.
  static inline int &click = board.click, &pause = board.pause;
  // A committed move's phases. The cell handler (click333::commit) starts the
  // countdown at kMoveCommitted; the ticks between phases are the flights'
  // and the dogs' time on screen.
  static constexpr int kMoveCommitted = 30;  // the chain is released, input off
  static constexpr int kMoveRemoves = 29;    // its tiles fly off, the dogs are hit
  static constexpr int kMoveCounts = 20;     // one move spent, bomb, win or loss decided
  static constexpr int kMoveInputBack = 1;   // presses count again (unless the level is over)
  // ClickTable  presses on cells count only while true (off while a move resolves).
  static inline bool& ClickTable = board.ClickTable;
  // bomb[k]     weighted tiles of cat kind k removed since its last bomb tile.
  // bombEst[k]  1 while a bomb tile of cat kind k is on the board (one per kind).
  static inline int (&bomb)[5] = board.bomb;
  static inline int (&bombEst)[5] = board.bombEst;
  // list      the chain: cells in drag order; sss[list[0]] is its kind.
  // bombKuda  candidate cells for the next bomb tile (fun_bomb).
  // catList   the four kinds new tiles are drawn from: cat1who..cat4who.
  // bombList  cells of the current blast in marking order; overlaps listed again.
  // raki      numbers N of removed tiles still flying to the dog (objects "rakN").
  static inline std::vector<int>&list = board.list, &bombKuda = board.bombKuda, &catList = board.catList,
                                  &bombList = board.bombList, &raki = board.raki;
  // Set by level_fun at set-up, lowered as moves resolve:
  // dog1     dogs left to beat
  // dogH     hit points of the current dog; dogH1 the full hit points of each dog
  // cat1     goal: tiles of kind cat1who still to collect; cat2 the same for cat2who
  // cat1who  cat kind of slot 1 (goal 1); cat2who slot 2 (goal 2), 0-4
  // cat3who  cat kind of slot 3, cat4who of slot 4; -1 = none
  // hod      moves left
  static inline int &dog1 = board.dog1, &dogH = board.dogH, &dogH1 = board.dogH1, &cat1 = board.cat1,
                    &cat2 = board.cat2, &cat1who = board.cat1who, &cat2who = board.cat2who,
                    &cat3who = board.cat3who, &cat4who = board.cat4who, &hod = board.hod;
  // vsegoKotov    number of cat kinds, 5
  // kolblokxxx    weighted size of the chain: sum of multipliers, 1 for none
  // kolblok       cells in the chain; kept after it resolves (the reward reads it)
  // bombActiv     0, or the chain cell from which the chain took in a bomb tile
  // bombActivEnd  the cell the carried bomb is on (the chain head)
  static inline int &vsegoKotov = board.vsegoKotov, &kolblokxxx = board.kolblokxxx, &kolblok = board.kolblok,
                    &bombActiv = board.bombActiv, &bombActivEnd = board.bombActivEnd;

  static void resetStatics();
  static void registerFields();
  static tab3* current;  // the controller of the loaded board, if any

  // Scene references.
  eng::Template objects;  // tile template
  eng::Template objwall;  // wall template
  // effect1 a burst where a tile is removed; effect2 where a flying tile reaches the dog.
  eng::Template effect1, effect2;
  // game_fon  parent of every cell object; hidden when a result screen shows.
  eng::Object* game_fon = nullptr;
  // gameover, youwin  the defeat and victory screens, shown by the result timers.
  eng::Object* gameover = nullptr;
  eng::Object* youwin = nullptr;
  // nagrada  the long-chain reward (nagrada333), shown after a chain of 4 or more.
  eng::Object* nagrada = nullptr;
  // dogs  the dog picture; a new one from dog[] for every dog.
  eng::Object* dogs = nullptr;
  // cat[]  tile pictures by sss value: 0-4 cats, 10-14 bomb tiles; pusto is empty.
  const eng::Sprite* cat[15] = {};
  std::vector<const eng::Sprite*> dog;
  const eng::Sprite* pusto = nullptr;
  // Labels: thod moves, trib fish, tgem gems, tlvl "Level - N", tdog dogs left,
  // tcat1/tcat2 the goals, tdogh dog hit points, tdogattack the held chain's attack.
  eng::Object *thod = nullptr, *trib = nullptr, *tgem = nullptr, *tlvl = nullptr, *tdog = nullptr,
              *tcat1 = nullptr, *tcat2 = nullptr, *tdogh = nullptr, *tdogattack = nullptr;
  const eng::Clip* winClip = nullptr;
  const eng::Clip* loseClip = nullptr;

  void awake() override;
  void start() override;
  void update() override;
  ~tab3() override;

  // Level catalogue, applied to the board statics.
  // level_fun  slots, moves and dogs of level lvl, then levelWall(lvl).
  void level_fun(int lvl);
  // levelWall  walls of layout `level` mod 25, goal counts, each dog's hit points.
  void levelWall(int level);

  // Fill cycle.
  // creatTab0 row-1 fill; creatTab1 cascade step (straight down, rows creatTab111..1);
  // creatTab2 settle step (also diagonal past walls); creatTab3 cave step (fills
  // cells under unfillable ones); fum_mmm(cell) draws a new tile's multiplier.
  void creatTab0();
  void creatTab1();
  void creatTab2();
  void creatTab3();
  void fum_mmm(int cell);
  // Dead-board check.
  // proverkaHodov  the move check: reshuffles a dead board (at most kMaxReshuffles times).
  void proverkaHodov();
  // qwer  neighbour of cell in direction 1-8 (L R U D UR DL UL DR), or 0 off the play area.
  static int qwer(int cell, int direction);
  // Resolution.
  // clickBlock  at countdown 29: destroyOb, fun_dog, the reward; destroyOb removes
  // the chain and blast, counting goals and bombs; fun_dog deals dogAttack to the
  // dogs; next1 (at 20) spends the move, calls fun_bomb (makes bomb tiles) and
  // decides the level; save stores a win ("level" + 1, "vipXp" + 5).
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
  // key_stop / key_stop_end  victory / defeat timer: -1 idle, +0.02 a tick, screen at 3.
  float key_stop = -1, key_stop_end = -1;
  // Fill cycle: creatTab111 2-7 cascade (lowest row of the next step), 8 settle;
  // creatTab222 ticks since the last step (21 runs the move check, 22 idle);
  // creatTabOK 1 = the last settle or cave step changed the board.
  int creatTab111 = 8, creatTab222 = 0, creatTabOK = 0;
  // bombKol  tiles of one kind per bomb tile: 30 less pBombPadBis, at least 10.
  int bombKol = 30;
  // dogAttack  attack of the held chain (preview), dealt by fun_dog.
  int dogAttack = 0;
  // poslePerezagruzki  cells still to be paired in a reshuffle.
  std::vector<int> poslePerezagruzki;
  // raketa  counts the removed tiles of one move, naming them "rak1", "rak2"...
  int raketa = 0;
  int reshuffles = 0;      // reshuffles made by the last move check
  int dogsAtStart = 0;     // the level's dogs, for how close a defeat came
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
