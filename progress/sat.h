#pragma once
#include <climits>
#include <cstdint>

namespace game {

// Stored balances and levels come from the save without range checks and the
// formulas multiply them; signed overflow is undefined in C++, so every such
// computation is done wide and clamped to the 32-bit range.
inline int sat(int64_t v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}
inline int satAdd(int a, int64_t b) {
  // b is at most a 32-bit value in practice; clamp it so the sum stays wide.
  if (b > INT64_MAX / 4) b = INT64_MAX / 4;
  if (b < INT64_MIN / 4) b = INT64_MIN / 4;
  return sat(static_cast<int64_t>(a) + b);
}
inline int satMul(int64_t a, int64_t b) {
  __int128 p = static_cast<__int128>(a) * b;
  if (p > INT_MAX) return INT_MAX;
  if (p < INT_MIN) return INT_MIN;
  return static_cast<int>(p);
}

}  // namespace game
