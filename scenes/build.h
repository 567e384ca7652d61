#pragma once
// Small helpers for laying out scenes, as an editor would.
#include <string_view>

#include "platform/engine.h"

namespace game::build {

const eng::Sprite* spr(std::string_view name);
const eng::Clip* clip(std::string_view name);

eng::Object* sprite(std::string_view name, std::string_view sprite, eng::Vec3 pos, float scale = 1.0f,
                    int order = 0, eng::Object* parent = nullptr);
eng::Object* label(std::string_view name, std::string_view text, eng::Vec3 pos, float size,
                   eng::Color color = {1, 1, 1, 1}, eng::Align align = eng::Align::Center, int order = 10,
                   eng::Object* parent = nullptr);
eng::Object* camera(eng::Vec3 pos, float halfHeight);

// Fits a freshly built scene to screens of every shape: what stands in the
// top or bottom band of the 9:16 frame (a bar, its buttons and counters)
// is pinned to that edge of the screen, and scenery as wide (or as tall) as
// the frame reaches past it sideways (or up and down). Only objects at the
// top level or riding on the camera are looked at: the rest move with them.
void fitToScreen();
// A picture that must not be mirrored one way (a title with lettering):
// the next fitToScreen() lets it bleed only the ways allowed.
void limitBleed(eng::Object* o, bool sideways, bool upAndDown);

// Warm palette shared by the screens.
inline constexpr eng::Color kCream{1.0f, 0.96f, 0.86f, 1};
inline constexpr eng::Color kGold{1.0f, 0.84f, 0.35f, 1};
inline constexpr eng::Color kDark{0.30f, 0.20f, 0.14f, 1};

}  // namespace game::build
