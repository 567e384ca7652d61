#pragma once
// The cell objects of the two chain boards (campaign and practice): a tile
// with its picture "clon1000", path mark "clon2000", multiplier label "tkkk"
// and the board's cell handler H; and a wall.
#include <string>

#include "scenes/build.h"

namespace game {

template <class H>
H* makeChainTile() {
  using build::spr;
  auto& e = eng::E();
  eng::Object* o = e.create("Clon");
  // Hit boxes are smaller than a cell so a diagonal drag through a corner
  // does not catch the side neighbours.
  o->setCollider(0.46f, 0.5f);
  eng::Object* pic = e.create("clon1000", o);
  pic->setSprite(spr("cat0"));
  pic->setLocalScale({1.8f, 1.8f, 1});
  pic->setOrder(1);
  eng::Object* mark = e.create("clon2000", o);
  mark->setSprite(spr("pusto"));
  mark->setOrder(2);
  mark->setColor({1, 1, 1, 0.9f});
  eng::Object* t = e.create("tkkk", o);
  eng::TextStyle st;
  st.size = 0.2f;
  st.color = {1.0f, 0.92f, 0.3f, 1};
  t->setTextStyle(st);
  t->setText("");
  t->setLocalPosition({0.17f, 0.19f, -0.01f});
  t->setOrder(3);
  H* h = o->add<H>();
  for (int k = 0; k < 5; ++k) {
    h->cat[k] = spr("cat" + std::to_string(k));
    h->cat[k + 10] = spr("bomb" + std::to_string(k));
  }
  for (int m = 0; m <= 28; ++m) h->mmm[m] = spr("mark" + std::to_string(m));
  h->pusto = spr("pusto");
  h->tkkk = t;
  return h;
}

inline eng::Object* makeWallCell() {
  eng::Object* o = eng::E().create("Clon");
  o->setSprite(build::spr("wall"));
  return o;
}

}  // namespace game
