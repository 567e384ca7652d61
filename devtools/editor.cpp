// The wall-layout editor: begin and print buttons, and the cell handler.
#include <string>

#include "devtools/devtools.h"
#include "platform/inspect.h"
#include "platform/log.h"
#include "practice/tab.h"
#include "progress/param.h"

namespace game {

namespace devtools {

int cellFromName(std::string_view name) {
  int v = 0;
  if (name.size() <= 4) return 0;
  for (size_t i = 4; i < name.size(); ++i) {
    char ch = name[i];
    if (ch < '0' || ch > '9') return 0;
    v = v * 10 + (ch - '0');
    if (v >= tab::N) return 0;  // no board cell; keeps array reads in range
  }
  return v;
}

bool inPlayArea(int cell) {
  int r = cell / 10, c = cell % 10;
  return r >= 1 && r <= 7 && c >= 1 && c <= 7;
}

void setCellPicture(int cell, const eng::Sprite* pic) {
  eng::Object* o = eng::E().find("Clon" + std::to_string(cell));
  if (!o || !pic) return;
  if (eng::Object* p = o->child("clon1000")) p->setSprite(pic);
  // Both a new wall and a freed cell have no multiplier (mmm 1): drop the
  // tile's old "x2"/"x3" caption so it does not show on a wall.
  if (eng::Object* t = o->child("tkkk")) t->setText("");
}

void setCell(int cell, int kind) {
  tab::xxx[cell] = kind;
  tab::sss[cell] = 0;
  tab::vvv[cell] = 0;
  tab::kkk[cell] = 0;
  tab::mmm[cell] = 1;
  tab::bbb[cell] = 0;
}

}  // namespace devtools

// ---------------------------------------------------------------- redaktor

int redaktor::ok111 = 0;

void redaktor::resetStatics() { ok111 = 0; }
void redaktor::registerFields() { eng::inspectInt("redaktor.ok111", &ok111); }

void redaktor::onTap() {
  ttt.clear();
  if (ok == 1) {
    // The indicator grows with every begin tap, without limit, so a
    // developer sees each tap register.
    if (objwall) {
      eng::Vec3 s = objwall->localScale();
      objwall->setLocalScale({s.x + 0.1f, s.y + 0.1f, s.z});
    }
    ok111 = 1;
  } else if (ok == 100) {
    ttt = "else if (lll == " + std::to_string(param::level) + " ) {";
    if (objwall) {
      eng::Vec3 s = objwall->localScale();
      objwall->setLocalScale({s.x - 0.1f, s.y - 0.1f, s.z});
    }
    ok111 = 100;
    // Only the play area: the border is the same on every level.
    for (int r = 1; r <= 7; ++r)
      for (int c = 1; c <= 7; ++c) {
        int cell = r * 10 + c;
        if (tab::xxx[cell] == 2) ttt += "xxx[" + std::to_string(cell) + "]=2; ";
      }
    ttt += "}";
    eng::log(ttt);
  }
}

// ---------------------------------------------------------------- redaktorClick

void redaktorClick::start() {
  // A wall object shows its picture on itself; the editor swaps pictures on
  // a "clon1000" child, so give the wall one that looks the same.
  eng::Object* o = object();
  if (!o->child("clon1000") && kir) {
    eng::Object* pic = eng::E().create("clon1000", o);
    pic->setSprite(kir);
    pic->setLocalScale({1.8f, 1.8f, 1});
    pic->setOrder(o->order());
    pic->setColor(o->color());
    o->setSprite(eng::findSprite("pusto"));
  }
}

void redaktorClick::update() {
  ind = devtools::cellFromName(object()->name());
  if (ind <= 0) return;
  eng::Object* o = object();
  const eng::Vec3 at = o->position();
  const eng::Vec3& slot = tab::v33[ind];
  if (at != slot) o->setPosition(eng::moveTowards(at, slot, 0.1f));
}

void redaktorClick::onTap() {
  if (redaktor::ok111 != 1) return;
  ind = devtools::cellFromName(object()->name());
  // The border (column 0, column 8, row 8) stays a wall: a free border cell
  // would let chains reach past the board's edge.
  if (!devtools::inPlayArea(ind)) return;
  if (tab::xxx[ind] == 1) {
    devtools::setCell(ind, 2);
    devtools::setCellPicture(ind, kir);
  } else if (tab::xxx[ind] == 2) {
    devtools::setCell(ind, 1);
    devtools::setCellPicture(ind, cat);
  }
}

}  // namespace game
