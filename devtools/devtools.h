#pragma once
// Developer tools of the practice board: the wall-layout editor, the random
// layout generator and the level-parameter table. Everything they produce
// goes to the diagnostic log; none of them touches the player record except
// the record controls (`reset`, `upDown`) placed beside them.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace game {

namespace devtools {
// "Clon45" -> 45: the characters after "Clon" as a decimal number; 0 when
// they are missing or not digits (no board cell has index 0 in use).
int cellFromName(std::string_view name);
// True for the 49 cells of rows 1-7, columns 1-7.
bool inPlayArea(int cell);
// Shows `pic` on the "clon1000" child of the object named "Clon<cell>" and
// empties its multiplier caption "tkkk".
void setCellPicture(int cell, const eng::Sprite* pic);
// Sets cell to `kind` (1 free, 2 wall) and clears the rest of its state.
void setCell(int cell, int kind);
}  // namespace devtools

// A button of the wall editor: ok = 1 begins editing, ok = 100 prints the
// walls of the play area as one wall-layout line.
class redaktor : public eng::Behaviour {
 public:
  static int ok111;  // 0 editing off, 1 editing on, 100 printed
  static void resetStatics();
  static void registerFields();

  // ok the button's role (1 begin, 100 print); objwall the editing indicator, grown
  // 0.1 a begin tap; ttt the line being built.
  int ok = 0;
  eng::Object* objwall = nullptr;
  std::string ttt;

  void onTap() override;
};

// On every practice cell object: while editing is on, a tap toggles the
// cell between free and wall; every tick the object glides to its cell.
class redaktorClick : public eng::Behaviour {
 public:
  // ind the cell, from the object's name; cat / kir the free / wall picture.
  int ind = 0;
  const eng::Sprite* cat = nullptr;
  const eng::Sprite* kir = nullptr;

  void start() override;
  void update() override;
  void onTap() override;
};

// Random layout: one tap scatters 8 to 14 walls over the play area and
// prints them, the next tap frees them again.
class rand : public eng::Behaviour {
 public:
  static std::vector<int> list;   // cells still free to draw
  static std::vector<int> glist;  // walls of the last generation, drawing order
  static void resetStatics();
  static void registerFields();

  // ok 0: the next tap generates, 1: it frees; kol walls of the layout (8-14);
  // ind the list position drawn last; ttt the line; cat / kir free / wall picture.
  int ok = 0;
  int kol = 10;
  int ind = 0;
  std::string ttt;
  const eng::Sprite* cat = nullptr;
  const eng::Sprite* kir = nullptr;

  void onTap() override;

 private:
  void generate();
  void remove();
};

// Level-parameter table: tester 0 dims `gem`, tester 1 shows it fully and
// prints the table for levels 1 to 50.
class test : public eng::Behaviour {
 public:
  int tester = 0;
  eng::Object* gem = nullptr;
  // The row being printed: hod moves, dog1 dogs, dogH hit points of each, cat1 /
  // cat2 goals; kof the hit-point factor, dog111 (lvl - 1) mod 10.
  int hod = 0, dog1 = 0, dogH = 0, cat1 = 0, cat2 = 0;
  float kof = 0;
  int dog111 = 0;

  // Fills the fields above for one level and returns its log line.
  std::string row(int lvl);
  void onTap() override;
};

// Writes one fixed diagnostic line.
class test1 : public eng::Behaviour {
 public:
  // kof  set to 0 and printed as "??? = 0".
  float kof = 0.999f;
  void onTap() override;
};

// Reloads the current scene after a record control changed the level, so
// the board shown is the board of the stored level.
class reloadScene : public eng::Behaviour {
 public:
  void onTap() override;
};

}  // namespace game
