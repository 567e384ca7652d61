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
  build::label(n + "Text", title, {kCx, 3.62f, -4.3f}, 0.46f, build::kCream, eng::Align::Center, 203, screen);
}

}  // namespace game::boardui
