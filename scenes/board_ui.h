#pragma once
// Pieces the boards' screens share: full-screen sheets, wide buttons, plain
// labels and result cards, centred on the board camera.
#include <string>
#include <string_view>

#include "scenes/build.h"
#include "scenes/widgets.h"

namespace game::boardui {

// The board camera's centre: overlays are centred on it.
inline constexpr float kCx = 0.06f, kCy = -0.33f;

// A full-screen dim sheet that takes every press, so nothing below reacts.
inline eng::Object* overlay(std::string_view name, float z, int order, float alpha) {
  eng::Object* o = build::sprite(name, "dim", {kCx, kCy, z}, 1.0f, order);
  o->setColor({1, 1, 1, alpha});
  o->setCollider(6.2f, 10.8f);
  return o;
}

inline eng::Object* plainLabel(std::string_view name, std::string_view text, eng::Vec3 pos, float size,
                               eng::Color color, eng::Align align, int order, eng::Object* parent) {
  eng::Object* o = build::label(name, text, pos, size, color, align, order, parent);
  eng::TextStyle st = o->textStyle();
  st.outline = false;
  o->setTextStyle(st);
  return o;
}

inline eng::Object* plainLabel(std::string_view name, std::string_view text, eng::Vec3 pos, float size,
                               eng::Color color, int order, eng::Object* parent) {
  return plainLabel(name, text, pos, size, color, eng::Align::Center, order, parent);
}

inline eng::Object* wideButton(std::string_view name, const char* look, const char* text, eng::Vec3 pos,
                               float scale, int order, eng::Object* parent) {
  eng::Object* b = build::sprite(name, look, pos, scale, order, parent);
  b->setCollider(2.4f, 0.88f);
  b->add<pressLook>();
  build::label(std::string(name) + "Text", text, {pos.x, pos.y + 0.02f, pos.z - 0.05f}, 0.34f, build::kCream,
               eng::Align::Center, order + 1, b);
  return b;
}

// The card of a result screen with its ribbon title.
inline void resultCard(eng::Object* screen, const char* card, const char* ribbon, const char* title) {
  std::string n = screen->name();
  build::sprite(n + "Card", card, {kCx, 0.55f, -4.1f}, 1.0f, 201, screen);
  build::sprite(n + "Ribbon", ribbon, {kCx, 3.55f, -4.2f}, 0.95f, 202, screen);
  // A long title is set smaller so it stays within the ribbon's band.
  const float size = std::string_view(title).size() > 9 ? 0.36f : 0.46f;
  build::label(n + "Text", title, {kCx, 3.6f, -4.3f}, size, build::kCream, eng::Align::Center, 203, screen);
}

// The counters above a chain board: fish, gems, level caption, moves and the
// two goals with their portraits "cat1morda" and "cat2morda".
struct BoardHud {
  eng::Object *trib, *tgem, *tlvl, *thod, *tcat1, *tcat2;
};

inline BoardHud buildBoardHud() {
  using build::kCream;
  using build::label;
  using build::sprite;
  BoardHud h{};
  sprite("fishIcon", "fish", {-1.26f, 4.2f, 0}, 0.9f, 5);
  // Left-aligned after their icons: a longer balance grows away from the icon.
  h.trib = label("trib", "", {-1.0f, 4.2f, 0}, 0.3f, kCream, eng::Align::Left);
  sprite("gemIcon", "gem", {0.42f, 4.21f, 0}, 0.9f, 5);
  h.tgem = label("tgem", "", {0.68f, 4.21f, 0}, 0.3f, kCream, eng::Align::Left);
  h.tlvl = label("tlvl", "", {0.06f, 4.66f, 0}, 0.24f, kCream);
  sprite("movesPanel", "panel", {-1.95f, 3.05f, 1}, 1.0f, 2)->setLocalScale({1.0f, 2.3f, 1});
  label("movesCaption", "MOVES", {-1.95f, 3.42f, 0}, 0.2f, kCream);
  h.thod = label("thod", "", {-1.95f, 2.92f, 0}, 0.56f, build::kGold);
  sprite("goalsPanel", "panel", {2.05f, 3.05f, 1}, 1.0f, 2)->setLocalScale({1.0f, 2.3f, 1});
  sprite("cat1morda", "cat0", {1.68f, 3.33f, 0}, 1.25f, 5);
  h.tcat1 = label("tcat1", "", {2.0f, 3.33f, 0}, 0.3f, kCream, eng::Align::Left);
  sprite("cat2morda", "cat1", {1.68f, 2.76f, 0}, 1.25f, 5);
  h.tcat2 = label("tcat2", "", {2.0f, 2.76f, 0}, 0.3f, kCream, eng::Align::Left);
  return h;
}

// Hands a chain board controller its tile pictures and counter labels.
template <class T>
void wireBoard(T* t, const BoardHud& h, eng::Object* tdog, eng::Object* tdogh) {
  for (int k = 0; k < 5; ++k) {
    t->cat[k] = build::spr("cat" + std::to_string(k));
    t->cat[k + 10] = build::spr("bomb" + std::to_string(k));
  }
  t->pusto = build::spr("pusto");
  t->thod = h.thod;
  t->trib = h.trib;
  t->tgem = h.tgem;
  t->tlvl = h.tlvl;
  t->tdog = tdog;
  t->tcat1 = h.tcat1;
  t->tcat2 = h.tcat2;
  t->tdogh = tdogh;
}

}  // namespace game::boardui
