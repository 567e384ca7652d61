#pragma once
#include <vector>

#include "board/chain_board.h"
#include "platform/engine.h"

namespace game {

// Controller of the practice board (scene "play"), the campaign board's
// older twin. Its board state is its own ChainBoard value, `board`, apart from
// the campaign board's; the historical names (tab::xxx, script field tab.xxx)
// refer into it (ChainBoardNames) and mean what board/chain_board.h says, the
// differences noted here. Its scene references and turn state shared with
// the campaign board are its ChainScene and ChainTurn parts. The auto-player
// and the balancing statistics are this board's alone.
class tab : public eng::Behaviour, public ChainBoardNames<tab>, public ChainScene, public ChainTurn {
 public:
  // bombKol  tiles of one kind per bomb tile; never reached in practice.
  tab() : ChainTurn(10000) {}

  // On this board: kkk is the auto-player's group marker (start cell, or start
  // cell + 100 when marking the chosen group), 0 at set-up and for new and
  // removed tiles; click is the cell of the move waiting for removal; no bomb
  // tile is made (bombKol 10000); raki stays empty (practice tiles do not
  // fly); kolblok stays 0; dogs, goals and moves come from the practice level
  // formula (level_fun).
  // A move's phases of `pause`, in ticks: a released chain starts at
  // kMoveReleased, the auto-player's move one tick earlier in the count
  // (kMoveAutoPlayed).
  static constexpr int kMoveAutoPlayed = 101;
  static constexpr int kMoveReleased = 100;
  static constexpr int kMoveRemoves = 99;    // its tiles fly off, the dogs are hit
  static constexpr int kMoveCounts = 80;     // one move spent, win or loss decided
  static constexpr int kMoveInputBack = 1;   // presses count again (unless the level is over)

  // Statistics and auto-play.
  // hod000   moves the level started with
  // w000     wall cells laid at set-up, the 23 border walls included
  // proCat1  tiles of kind cat1who removed this game; proCat2..4 for slots 2-4
  static int hod000, w000, proCat1, proCat2, proCat3, proCat4;
  static int pause000;  // -1 off; 0..100 counting after the auto tap; >= 100 on
  // list1    start cell of each group of the last search (49 entries)
  // list2    size of each of those groups
  // list999  cells of the group being grown, in joining order
  static std::vector<int> list1, list2, list999;

  static void resetStatics();
  static void registerFields();
  static tab* current;  // the controller of the loaded board, if any

  void awake() override;
  void start() override;
  void update() override;
  ~tab() override;

  // Practice level formula and wall table.
  // level_fun  the practice formula: slots, moves, goals, dogs and hit points.
  void level_fun(int lvl);
  // levelWall  the practice wall table: walls of levels 1-25, none above.
  void levelWall(int level);
  // Practice wall cells of a level (none above 25).
  static std::vector<int> wallCells(int level);

  // Fill cycle, turn steps and save as tab3 (creatTab0 row-1 fill ... next1);
  // save stores "level" + 1 only.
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
  // qwer  neighbour of cell in direction 1-8, or 0 (as tab3::qwer).
  static int qwer(int cell, int direction);
  // The statistics line "L.. | H.. | C.. | W..".
  static std::string statsLine();

  // A new tile in the empty cell (row, col), by the practice rules.
  void spawnTile(int row, int col);
  // Sees every wall and tile object the board makes; developer mode sets it
  // to the wall editor's hook (the board cannot include the developer tools).
  void (*cellMade)(eng::Object*) = nullptr;

  // Instance state (public for tests and inspection), besides ChainTurn's:
  // there, creatTab222 counts up without limit (no move check), dogAttack is
  // the attack of the move being removed, tdogattack stays empty.
  // kof  the dog hit-point factor of the level (lvl x 0.04, at least 1).
  float kof = 0;
  // dog111  (lvl + 9) mod 10, the level formula's dog count before its limits.
  int dog111 = 0;
  // Auto-player: ind start cell of the group being grown (then of the chosen one),
  // ind7 cell under examination, max size of the largest group, ppp its position
  // in list1 and list2, prov unused.
  int ind = 0, ind7 = 0, max = 0, ppp = 0, prov = 0;
  int moves = 0;           // moves resolved in this game (balancing)
  int chainCells = 0;      // cells of the move being removed, for the length band

 private:
  void grow(int s, int marker, bool mark);
  void stepFill();
  void stepCountdown();
  void stepTimers();
};

}  // namespace game
