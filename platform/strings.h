#pragma once
// Small text builders for labels. "x" + std::to_string(n) trips a false
// -Wrestrict in GCC 12 (its bug 105329) once inlined; appending does not.
#include <string>
#include <string_view>

namespace eng {

// before + n + after, e.g. numbered("+", 5, " VIP") == "+5 VIP".
inline std::string numbered(std::string_view before, long long n, std::string_view after = {}) {
  std::string s(before);
  s += std::to_string(n);
  s += after;
  return s;
}

}  // namespace eng
