#pragma once
#include <string>
#include <string_view>

namespace eng {

// A picture the renderer can draw: an SVG from art/, shown `w` x `h` world
// units at scale 1. Sprites live for the whole run; objects refer to them by
// pointer, scripts and screenshots by name.
struct Sprite {
  std::string name;
  std::string file;  // path inside art/, empty for the empty picture
  float w = 0, h = 0;
  int id = 0;
};

// Registers (or returns the already registered) sprite of that name.
const Sprite* defineSprite(std::string_view name, std::string_view file, float w, float h);
// nullptr when no sprite of that name was defined.
const Sprite* findSprite(std::string_view name);
int spriteCount();
const Sprite* spriteById(int id);

// Embedded asset files (art/*.svg), generated at build time. Empty view when absent.
std::string_view assetData(std::string_view path);

}  // namespace eng
