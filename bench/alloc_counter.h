#pragma once
// Counts heap allocations, so a benchmark can show that its steady state allocates
// nothing. Include it in exactly one file of a benchmark binary: it replaces the
// global operator new and delete for the whole program.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace tvx::bench {
inline std::atomic<uint64_t> g_allocations{0};
inline uint64_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace tvx::bench

// The replacements pair malloc with free themselves; GCC cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  tvx::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
