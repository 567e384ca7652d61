/*
 * Produces a repeatable number sequence from a 64-bit state; rng shares one generator, so each
 * draw from it shifts the results of later callers.
 */
#include "platform/random.h"

namespace eng {

Random& rng() {
  static Random r;
  return r;
}

void Random::seed_(uint64_t s) {
  state_ = 0;
  inc_ = (0xda3e39cb94b95bdbULL << 1u) | 1u;
  next();
  state_ += s;
  next();
}

uint32_t Random::next() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int Random::range(int a, int b) {
  if (b <= a) return a;
  // Widened to 64 bits because b - a can exceed an int.
  uint32_t n = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
  // Rejection keeps every value equally likely.
  uint32_t threshold = (0u - n) % n;
  for (;;) {
    uint32_t r = next();
    // With n = 6 the threshold is 4: draws 0 to 3 are discarded, leaving 4294967292 values, a
    // multiple of 6.
    if (r >= threshold) return static_cast<int>(static_cast<int64_t>(a) + (r % n));
  }
}

}  // namespace eng
