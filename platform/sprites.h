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
  // A window of the SVG (its own units), so a tall picture can be cut into
  // pieces that are rasterised only when they come into view. cropW = 0: all.
  float cropX = 0, cropY = 0, cropW = 0, cropH = 0;
};

// Registers (or returns the already registered) sprite of that name.
const Sprite* defineSprite(std::string_view name, std::string_view file, float w, float h);
// A sprite showing only the window (x, y, w, h) of the SVG's own coordinates.
const Sprite* defineSpriteRegion(std::string_view name, std::string_view file, float w, float h, float cx, float cy,
                                 float cw, float ch);
// The SVG text with its root size and viewBox set to the sprite's window.
std::string svgWindow(std::string_view svg, const Sprite& s);
// nullptr when no sprite of that name was defined.
const Sprite* findSprite(std::string_view name);
int spriteCount();
const Sprite* spriteById(int id);

// Embedded asset files (art/*.svg), generated at build time. Empty view when absent.
std::string_view assetData(std::string_view path);

}  // namespace eng
