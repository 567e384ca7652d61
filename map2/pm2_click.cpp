/*
 * Turns a tap on a cat tile or a bomb into marks on the shared board, and moves the objects down
 * to their cells tick by tick. A tap marks the first cells, stores its own cell in click or
 * clickBomb and sets pause to 30. After that the update of each marked object passes the mark on,
 * so a group or a chain of blasts grows over the following ticks. Both handlers read the cell from
 * the object's name again each time, so a renamed object falls to its new cell.
 */
#include "map2/pm2_click.h"

#include "map2/pm2.h"

namespace game {

// The first four characters are skipped unchecked: "Clon23" gives 23. At most four digits pass, so
// v cannot overflow, but callers still need isCell, since "Clon1000" gives 1000.
int pm2CellFromName(const std::string& name) {
  if (name.size() <= 4 || name.size() > 8) return 0;
  int v = 0;
  for (size_t i = 4; i < name.size(); ++i) {
    char ch = name[i];
    if (ch < '0' || ch > '9') return 0;
    v = v * 10 + (ch - '0');
  }
  return v;
}

namespace {
// Only cells that hold something take a mark: between the removal and the
// refill a tapped move sees holes, whose zero kind must not read as cat 0.
inline bool sameKindTile(int n, int kind) {
  return pm2::isCell(n) && pm2::pm2xxx[n] == 1 && pm2::pm2vvv[n] != 2 && pm2::pm2sss[n] == kind;
}

void showMark(eng::Object* mark, bool on, const eng::Sprite* look) {
  if (!mark) return;
  if (on && look) mark->setSprite(look);
  mark->setActive(on);
}
}  // namespace

void bomb111(int i) {
  const int kind = pm2::pm2sss[i];
  for (int n : {i - 1, i + 1, i - 10, i + 10})
    if (sameKindTile(n, kind)) pm2::pm2vvv[n] = 2;
}

void bomb222(int i) {
  for (int n : {i - 1, i + 1, i - 10, i + 10, i - 11, i + 11, i - 9, i + 9})
    if (pm2::isCell(n) && pm2::pm2xxx[n] != 2 && pm2::pm2xxx[n] != 0) pm2::pm2vvv[n] = 2;
  pm2::pm2vvv[i] = 2;
}

void pm2Fall(eng::Object* o, int cell) {
  eng::Vec3 p = o->position();
  const eng::Vec3 t = pm2::pm2v33[cell];
  if (p == t) return;
  // An object above its cell steps down; one that is below it, or has just stepped past it, jumps
  // straight onto it.
  if (p.y > t.y) p.y -= 0.1f;
  if (p.y < t.y) p = t;
  o->setPosition(p);
}

// ---------------------------------------------------------------- tiles

void pm2_click::onTap() {
  if (!pm2::pm2ClickTable) return;
  ind = pm2CellFromName(object()->name());
  if (!pm2::isCell(ind) || pm2::pm2xxx[ind] != 1) return;  // dogs and bombs ignore it
  const int kind = pm2::pm2sss[ind];
  bool pair = false;
  for (int n : {ind - 1, ind + 1, ind - 10, ind + 10}) pair = pair || sameKindTile(n, kind);
  if (!pair) return;  // a lone tile, or one with only diagonal partners
  pm2::pm2vvv[ind] = 2;
  bomb111(ind);
  pm2::click = ind;
  pm2::pause = 30;
  eng::E().playSound(tapClip);
}

void pm2_click::update() {
  ind = pm2CellFromName(object()->name());
  if (!pm2::isCell(ind)) return;
  pm2Fall(object(), ind);
  const bool marked = pm2::pm2vvv[ind] == 2;
  // The flood needs click, so a bomb tap alone does not make the tiles it catches mark their own
  // kind.
  if (pm2::click > 0 && marked && ind != pm2::click) bomb111(ind);
  showMark(mark, marked, pm2::clickBomb > 0 ? markBlast : markFlood);
  if (pic) {
    const float k = marked ? picScale * 0.88f : picScale;
    pic->setLocalScale({k, k, 1});
  }
}

// ---------------------------------------------------------------- bombs

void pm2_clickBomb::onTap() {
  if (!pm2::pm2ClickTable) return;
  ind = pm2CellFromName(object()->name());
  if (!pm2::isCell(ind) || pm2::pm2xxx[ind] != 3) return;
  pm2::pm2vvv[ind] = 2;
  bomb222(ind);
  pm2::clickBomb = ind;
  pm2::pause = 30;
  eng::E().playSound(tapClip);
}

void pm2_clickBomb::update() {
  ind = pm2CellFromName(object()->name());
  if (!pm2::isCell(ind)) return;
  pm2Fall(object(), ind);
  const bool marked = pm2::pm2vvv[ind] == 2;
  if (pm2::clickBomb > 0 && marked && ind != pm2::clickBomb) bomb222(ind);
  // With no sprite passed, the mark keeps the look it has.
  showMark(mark, marked, nullptr);
}

}  // namespace game
