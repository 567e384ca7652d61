#pragma once
// The state of one chain board as a value: the cells, the lists and the
// counters. The campaign board (tab3) and the practice board (tab) each hold
// one; their historical names (tab3::xxx, tab.hod in scripts, ...) are
// references into it (ChainBoardNames below). The steps over it are plain
// functions (board/twin.h).
#include <vector>

#include "platform/engine.h"

namespace game {

// The grid: cell = row * 10 + column, rows 1-8 and columns 0-8; column 0,
// column 8 and row 8 are border walls, rows and columns 1-7 the play area.
// What differs on the practice board is noted at practice/tab.h.
struct ChainBoard {
  // Length of every cell array (cells up to 88).
  static constexpr int N = 89;
  // xxx  occupancy: 0 empty, 1 tile, 2 wall (set-up, fill cycle, removal, editor).
  // sss  kind: 0-4 cat kind, 5 wall, 10-14 bomb tile of cat kind sss - 10; 0 if empty.
  // vvv  selection: 0 free, 1 wall, 2 in the chain being dragged (cell handlers).
  // kkk  cell mark.
  // mmm  multiplier: 2-4 counts that many times, 0 or 1 once (drawn by fum_mmm).
  // bbb  1 = in the blast around the carried bomb (cell handlers' bombFun).
  int xxx[N] = {}, sss[N] = {}, vvv[N] = {}, kkk[N] = {}, mmm[N] = {}, bbb[N] = {};
  // v33  world position of each cell: x = 0.64 col - 2.5, y = 0.5 - 0.7 row, z = -1.
  eng::Vec3 v33[N] = {};
  // click  0, or the cell of the move being resolved.
  // pause  the move's countdown, in ticks (its phases are the controller's kMove...).
  int click = 0, pause = 0;
  // ClickTable  presses on cells count only while true (off while a move resolves).
  bool ClickTable = true;
  // bomb[k]     weighted tiles of cat kind k removed since its last bomb tile.
  // bombEst[k]  1 while a bomb tile of cat kind k is on the board (one per kind).
  int bomb[5] = {}, bombEst[5] = {};
  // list      the chain: cells in drag order; sss[list[0]] is its kind.
  // bombKuda  candidate cells for the next bomb tile (fun_bomb).
  // catList   the four kinds new tiles are drawn from: cat1who..cat4who.
  // bombList  cells of the current blast in marking order; overlaps listed again.
  // raki      numbers N of removed tiles still flying to the dog (objects "rakN").
  std::vector<int> list, bombKuda, catList, bombList, raki;
  // Set by level_fun at set-up, lowered as moves resolve:
  // dog1     dogs left to beat
  // dogH     hit points of the current dog; dogH1 the full hit points of each dog
  // cat1     goal: tiles of kind cat1who still to collect; cat2 the same for cat2who
  // cat1who  cat kind of slot 1 (goal 1); cat2who slot 2 (goal 2), 0-4
  // cat3who  cat kind of slot 3, cat4who of slot 4; -1 = none
  // hod      moves left
  int dog1 = 0, dogH = 0, dogH1 = 0, cat1 = 0, cat2 = 0, cat1who = 0, cat2who = 0, cat3who = -1, cat4who = -1,
      hod = 0;
  // vsegoKotov    number of cat kinds, 5
  // kolblokxxx    weighted size of the chain: sum of multipliers, 1 for none
  // kolblok       cells in the chain
  // bombActiv     0, or the chain cell from which the chain took in a bomb tile
  // bombActivEnd  the cell the carried bomb is on (the chain head)
  int vsegoKotov = 5, kolblokxxx = 0, kolblok = 0, bombActiv = 0, bombActivEnd = 0;

  // Back to the values above; the lists keep their room (a reset board
  // plays again without growing them anew).
  void reset();
};

// What the steps both boards share (board/twin.h) make a board's objects
// from and write its labels to: the scene's references, set by the scene
// builder. Each controller is one (it derives from it), so the historical
// names (tab3::current->thod, ...) stay.
struct ChainScene {
  eng::Template objects;  // tile template
  eng::Template objwall;  // wall template
  // game_fon  parent of every cell object; hidden when a result screen shows.
  eng::Object* game_fon = nullptr;
  // gameover, youwin  the defeat and victory screens, shown by the result timers.
  eng::Object* gameover = nullptr;
  eng::Object* youwin = nullptr;
  // cat[]  tile pictures by sss value: 0-4 cats, 10-14 bomb tiles; pusto is empty.
  const eng::Sprite* cat[15] = {};
  const eng::Sprite* pusto = nullptr;
  // Labels: thod moves, trib fish, tgem gems, tlvl "Level - N", tdog dogs left,
  // tcat1/tcat2 the goals, tdogh dog hit points, tdogattack the attack of the
  // chain held (campaign) or of the move being removed.
  eng::Object *thod = nullptr, *trib = nullptr, *tgem = nullptr, *tlvl = nullptr, *tdog = nullptr,
              *tcat1 = nullptr, *tcat2 = nullptr, *tdogh = nullptr, *tdogattack = nullptr;
};

// A controller's own turn state that the shared steps advance; each
// controller is one, as with ChainScene. Scripts read it as tab3.NAME and
// tab.NAME while that board is loaded.
struct ChainTurn {
  // key_stop / key_stop_end  victory / defeat timer: -1 idle, +0.02 a tick, screen at 3.
  float key_stop = -1, key_stop_end = -1;
  // Fill cycle: creatTab111 2-7 cascade (lowest row of the next step), 8 settle;
  // creatTab222 ticks since the last step; creatTabOK 1 = the last settle or
  // cave step changed the board.
  int creatTab111 = 8, creatTab222 = 0, creatTabOK = 0;
  // bombKol  tiles of one kind per bomb tile (the board's own number).
  int bombKol;
  // dogAttack  attack of the chain, dealt to the dogs when it is removed.
  int dogAttack = 0;
  bool levelOver = false;  // won or lost: presses stay blocked

  explicit ChainTurn(int tilesPerBomb) : bombKol(tilesPerBomb) {}
};

// A board controller's historical static names, each a reference into its
// one value `board`. `Board` is the controller (tab3, tab): each gets its own
// value, reachable as Board::board and, field by field, as Board::hod ....
template <class Board>
struct ChainBoardNames {
  static constexpr int N = ChainBoard::N;
  static inline ChainBoard board;
  static inline int (&xxx)[N] = board.xxx;
  static inline int (&sss)[N] = board.sss;
  static inline int (&vvv)[N] = board.vvv;
  static inline int (&kkk)[N] = board.kkk;
  static inline int (&mmm)[N] = board.mmm;
  static inline int (&bbb)[N] = board.bbb;
  static inline eng::Vec3 (&v33)[N] = board.v33;
  static inline int &click = board.click, &pause = board.pause;
  static inline bool& ClickTable = board.ClickTable;
  static inline int (&bomb)[5] = board.bomb;
  static inline int (&bombEst)[5] = board.bombEst;
  static inline std::vector<int>&list = board.list, &bombKuda = board.bombKuda, &catList = board.catList,
                                  &bombList = board.bombList, &raki = board.raki;
  static inline int &dog1 = board.dog1, &dogH = board.dogH, &dogH1 = board.dogH1, &cat1 = board.cat1,
                    &cat2 = board.cat2, &cat1who = board.cat1who, &cat2who = board.cat2who,
                    &cat3who = board.cat3who, &cat4who = board.cat4who, &hod = board.hod;
  static inline int &vsegoKotov = board.vsegoKotov, &kolblokxxx = board.kolblokxxx, &kolblok = board.kolblok,
                    &bombActiv = board.bombActiv, &bombActivEnd = board.bombActivEnd;
};

}  // namespace game
