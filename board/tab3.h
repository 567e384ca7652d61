#pragma once
#include <vector>

#include "board/chain_board.h"
#include "platform/engine.h"

namespace game {

// Controller of the campaign board (scene "play333"). Its board state is one
// value, `board` (a ChainBoard, board/chain_board.h, where each field's
// meaning is), shared by cell handlers, result screens and buttons; each
// historical name (tab3::xxx, script field tab3.xxx) is a reference into it,
// from ChainBoardNames. Its scene references and turn state shared with the
// practice board are its ChainScene and ChainTurn parts. The set-up resets
// what it names whenever the scene is loaded.
class tab3 : public eng::Behaviour, public ChainBoardNames<tab3>, public ChainScene, public ChainTurn {
 public:
  // bombKol  tiles of one kind per bomb tile: 30 less pBombPadBis, at least 10.
  tab3() : ChainTurn(30) {}

  // On this board: kkk stays 0 (a marked cell would stay out of the
  // reshuffle); click is the first cell of a committed chain until clickBlock
  // removes it; kolblok is kept after a chain resolves (the reward reads it).
  // A committed move's phases of `pause`, in ticks. The cell handler
  // (click333::commit) starts the countdown at kMoveCommitted; the ticks
  // between phases are the flights' and the dogs' time on screen.
  static constexpr int kMoveCommitted = 30;  // the chain is released, input off
  static constexpr int kMoveRemoves = 29;    // its tiles fly off, the dogs are hit
  static constexpr int kMoveCounts = 20;     // one move spent, bomb, win or loss decided
  static constexpr int kMoveInputBack = 1;   // presses count again (unless the level is over)


  static void resetStatics();
  static void registerFields();
  static tab3* current;  // the controller of the loaded board, if any

  // Scene references beyond ChainScene's.
  // effect1 a burst where a tile is removed; effect2 where a flying tile reaches the dog.
  eng::Template effect1, effect2;
  // nagrada  the long-chain reward (nagrada333), shown after a chain of 4 or more.
  eng::Object* nagrada = nullptr;
  // dogs  the dog picture; a new one from dog[] for every dog.
  eng::Object* dogs = nullptr;
  std::vector<const eng::Sprite*> dog;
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

  // Instance state (private in spirit; public for tests and inspection),
  // besides ChainTurn's: there, creatTab222 at 21 runs the move check (22
  // idle), and dogAttack is the held chain's preview, dealt by fun_dog.
  // poslePerezagruzki  cells still to be paired in a reshuffle.
  std::vector<int> poslePerezagruzki;
  // raketa  counts the removed tiles of one move, naming them "rak1", "rak2"...
  int raketa = 0;
  int reshuffles = 0;      // reshuffles made by the last move check
  int dogsAtStart = 0;     // the level's dogs, for how close a defeat came
  // A dead board is reshuffled at most this many times per move check.
  static constexpr int kMaxReshuffles = 20;

  // True when some centre cell has two matching neighbours.
  static bool chainPossible();
  // False when no arrangement of the movable tiles can give a centre cell two
  // matching neighbours, so reshuffling is pointless.
  static bool reshuffleCanHelp();

  // A new tile in the empty cell (row, col), by the campaign's rules.
  void spawnTile(int row, int col);
  static void moveTile(int from, int to);

 private:
  void reshuffle();
  void stepFill();
  void stepPreview();
  void stepCountdown();
  void stepTimers();
  void stepFlights();
};

}  // namespace game
