#pragma once
// Counts heap allocations: include in exactly one source file of a benchmark
// executable (it replaces the global operator new and delete).
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> g_allocs{0};
}  // namespace

// None inlined: inlined into a caller, GCC pairs malloc/free with the caller's
// new-expression and warns of a mismatch that cannot happen here.
[[gnu::noinline]] void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
