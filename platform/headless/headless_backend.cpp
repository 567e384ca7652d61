/*
 * Reads a monotonic clock in fractional milliseconds; only differences between readings mean
 * anything.
 */
#include "platform/headless/headless_backend.h"

#include <chrono>

namespace eng {
double HeadlessBackend::nowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace eng
