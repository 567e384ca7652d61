#pragma once
#include <cstdint>

namespace eng {

// The game's one random generator: PCG32 (O'Neill), our fixed choice so a
// seed gives the same game on every platform and compiler.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { seed_(seed); }
  void seed(uint64_t s) { seed_(s); }
  uint32_t next();
  // Uniform integer in [a, b); a when the range is empty.
  int range(int a, int b);

 private:
  void seed_(uint64_t s);
  uint64_t state_ = 0, inc_ = 0;
};

Random& rng();

}  // namespace eng
