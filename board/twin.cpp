#include "board/twin.h"

#include <climits>

#include "progress/param.h"

namespace game::twin {

int truncToInt(double v) {
  if (v != v) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}

int band(int v, int n) {
  if (n >= 20) return satMul(v, n / 10);
  if (n >= 16) return satMul(v, 2);
  if (n >= 12) return truncToInt(static_cast<double>(v) * 1.7);
  if (n >= 8) return truncToInt(static_cast<double>(v) * 1.4);
  if (n >= 5) return truncToInt(static_cast<double>(v) * 1.2);
  return v;
}

const char* bandSuffix(int n, char* buf, int size) {
  if (size <= 0) return "";
  if (n >= 20) std::snprintf(buf, static_cast<size_t>(size), " X%d", n / 10);
  else if (n >= 16) std::snprintf(buf, static_cast<size_t>(size), " X2");
  else if (n >= 12) std::snprintf(buf, static_cast<size_t>(size), " X1.7");
  else if (n >= 8) std::snprintf(buf, static_cast<size_t>(size), " X1.4");
  else if (n >= 5) std::snprintf(buf, static_cast<size_t>(size), " X1.2");
  else buf[0] = 0;
  return buf;
}

int blockValue(int kind) {
  // Cat levels come from the save unchecked: computed wide and clamped.
  int64_t lvl = param::fun_catLevel(kind);
  return sat(20 * lvl + 180);
}

int neighbour(int cell, int dir) {
  static const int off[8] = {-1, 1, -10, 10, -9, 9, -11, 11};
  if (dir < 1 || dir > 8) return 0;
  const int64_t n = static_cast<int64_t>(cell) + off[dir - 1];
  if (n < 11 || n > 77 || n % 10 < 1 || n % 10 > 7) return 0;
  return static_cast<int>(n);
}

}  // namespace game::twin
