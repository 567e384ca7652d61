#pragma once
#include <string>

#include "platform/engine.h"

namespace game {

// Cell index from an object's name: the characters after "Clon" read as a
// decimal number; 0 (no cell) when they are not digits.
int pm2CellFromName(const std::string& name);

// Marks the same-kind tiles beside cell i (left, right, above, below).
// Marked tiles repeat it every tick, so the mark floods the tapped group.
void bomb111(int i);
// Marks the 3 x 3 square around cell i, dogs excepted, and i itself.
// Bombs caught in the square blast their own squares on the next ticks.
void bomb222(int i);

// Tile handler: a tap removes the tile's orthogonal same-kind group; every
// tick the object drops to its cell and a marked tile marks its neighbours.
// Dogs carry it too, for the drop.
class pm2_click : public eng::Behaviour {
 public:
  const eng::Clip* tapClip = nullptr;
  eng::Object* mark = nullptr;  // shown while the cell is marked
  eng::Object* pic = nullptr;   // the cat picture, drawn a little smaller while marked
  float picScale = 1.8f;
  const eng::Sprite* markFlood = nullptr;
  const eng::Sprite* markBlast = nullptr;

  void update() override;
  void onTap() override;

 private:
  int ind = 0;
};

// Bomb handler: a tap blasts the square around the bomb; a bomb caught in a
// pending blast blasts its own square.
class pm2_clickBomb : public eng::Behaviour {
 public:
  const eng::Clip* tapClip = nullptr;
  eng::Object* mark = nullptr;

  void update() override;
  void onTap() override;

 private:
  int ind = 0;
};

// Fall step shared by both handlers: straight down by 0.1 a tick, then
// exactly onto the cell.
void pm2Fall(eng::Object* o, int cell);

}  // namespace game
