/*
 * Keeps every defined sprite in one deque, with a map from name to sprite pointing into it, so
 * lookups by name and by id reach the same object. Definitions fill both, and nothing is removed,
 * which keeps ids and pointers valid. Separately, svgWindow rewrites an SVG's root tag to show
 * just a sprite's crop.
 */
#include "platform/sprites.h"

#include <cstdio>
#include <deque>
#include <unordered_map>

namespace eng {
namespace {
std::deque<Sprite>& all() {
  static std::deque<Sprite> s;  // deque: pointers stay valid as it grows
  return s;
}
std::unordered_map<std::string, Sprite*>& byName() {
  static std::unordered_map<std::string, Sprite*> m;
  return m;
}
}  // namespace

const Sprite* defineSprite(std::string_view name, std::string_view file, float w, float h) {
  auto it = byName().find(std::string(name));
  if (it != byName().end()) return it->second;
  Sprite& s = all().emplace_back();
  s.name = name;
  s.file = file;
  s.w = w;
  s.h = h;
  // The id is the sprite's index in the deque, taken after the append: the first gets 0.
  // spriteById relies on this.
  s.id = static_cast<int>(all().size()) - 1;
  byName()[s.name] = &s;
  return &s;
}

const Sprite* defineSpriteRegion(std::string_view name, std::string_view file, float w, float h, float cx, float cy,
                                 float cw, float ch) {
  // For a name already defined, file and size stay as first given, but the window below replaces
  // the earlier one.
  auto* s = const_cast<Sprite*>(defineSprite(name, file, w, h));
  s->cropX = cx;
  s->cropY = cy;
  s->cropW = cw;
  s->cropH = ch;
  return s;
}

std::string svgWindow(std::string_view svg, const Sprite& s) {
  std::string out(svg);
  size_t open = out.find("<svg");
  if (open == std::string::npos || s.cropW <= 0 || s.cropH <= 0) return out;
  size_t close = out.find('>', open);
  if (close == std::string::npos) return out;
  std::string tag = out.substr(open, close - open);
  auto setAttr = [&tag](const std::string& name, const std::string& value) {
    // The leading space keeps "width" from matching inside "stroke-width".
    std::string key = " " + name + "=\"";
    size_t at = tag.find(key);
    if (at == std::string::npos) {
      tag += key + value + "\"";
      return;
    }
    size_t vs = at + key.size();
    size_t ve = tag.find('"', vs);
    if (ve == std::string::npos) return;
    tag.replace(vs, ve - vs, value);
  };
  char b[128];
  // A crop of 0, 100, 50, 40 gives viewBox="0 100 50 40", width="50" and height="40".
  std::snprintf(b, sizeof b, "%g %g %g %g", static_cast<double>(s.cropX), static_cast<double>(s.cropY),
                static_cast<double>(s.cropW), static_cast<double>(s.cropH));
  setAttr("viewBox", b);
  std::snprintf(b, sizeof b, "%g", static_cast<double>(s.cropW));
  setAttr("width", b);
  std::snprintf(b, sizeof b, "%g", static_cast<double>(s.cropH));
  setAttr("height", b);
  out.replace(open, close - open, tag);
  return out;
}

const Sprite* findSprite(std::string_view name) {
  auto it = byName().find(std::string(name));
  return it == byName().end() ? nullptr : it->second;
}

int spriteCount() { return static_cast<int>(all().size()); }
const Sprite* spriteById(int id) {
  return id >= 0 && id < spriteCount() ? &all()[static_cast<size_t>(id)] : nullptr;
}

}  // namespace eng
