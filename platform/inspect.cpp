/*
 * Keeps a table from names to functions that format a value as text. Registering a variable stores
 * its pointer, not its value, so a read shows what it holds at that moment, and it must outlive
 * its entry.
 */
#include "platform/inspect.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace eng {
namespace {
// Built on first use, so static initializers elsewhere can register; std::less<> lets find() take
// a string_view without building a string.
std::map<std::string, std::function<std::string()>, std::less<>>& fields() {
  static std::map<std::string, std::function<std::string()>, std::less<>> m;
  return m;
}
std::string join(const int* p, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    if (i) s += ' ';
    s += std::to_string(p[i]);
  }
  return s;
}
}  // namespace

void inspectInt(std::string name, const int* p) {
  fields()[std::move(name)] = [p] { return std::to_string(*p); };
}
void inspectBool(std::string name, const bool* p) {
  fields()[std::move(name)] = [p] { return std::string(*p ? "true" : "false"); };
}
void inspectFloat(std::string name, const float* p) {
  fields()[std::move(name)] = [p] {
    char b[32];
    std::snprintf(b, sizeof b, "%g", static_cast<double>(*p));
    return std::string(b);
  };
}
// The length is fixed here, while inspectList asks the vector at each read.
void inspectArray(std::string name, const int* p, int n) {
  fields()[std::move(name)] = [p, n] { return join(p, static_cast<size_t>(n)); };
}
void inspectList(std::string name, const std::vector<int>* p) {
  fields()[std::move(name)] = [p] { return join(p->data(), p->size()); };
}
void inspectCustom(std::string name, std::function<std::string()> f) { fields()[std::move(name)] = std::move(f); }

// An unknown name gives nullopt; a known but empty list gives an empty string.
std::optional<std::string> inspectRead(std::string_view name) {
  auto it = fields().find(name);
  if (it == fields().end()) return std::nullopt;
  return it->second();
}

std::vector<std::string> inspectNames() {
  std::vector<std::string> v;
  for (auto& [k, _] : fields()) v.push_back(k);
  return v;
}

}  // namespace eng
