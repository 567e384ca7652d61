#include "platform/sprites.h"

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
  s.id = static_cast<int>(all().size()) - 1;
  byName()[s.name] = &s;
  return &s;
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
