#pragma once
// Pools for scene objects and behaviours. A polled simulation touches every
// component, pin and wire every frame, so where they sit in memory decides the
// frame cost: each behaviour type gets its own pool, so one type's behaviours lie
// next to each other in creation order, without the allocator's per-block header
// between them. Blocks come from aligned chunks whose first bytes name their pool,
// so freeing needs no lookup. Single-threaded, like the rest of the runtime.
//
// Under AddressSanitizer pooling is off: every block comes from the global heap,
// so use-after-free and leaks are still found.
#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TRONIVEX_POOLS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRONIVEX_POOLS 0
#endif
#endif
#ifndef TRONIVEX_POOLS
#define TRONIVEX_POOLS 1
#endif

// 64-bit Linux builds with pools keep every object in one reserved address range,
// so that an object can be named in 32 bits (see object_word.h).
#if TRONIVEX_POOLS && defined(__linux__) && !defined(__EMSCRIPTEN__) && UINTPTR_MAX > 0xffffffffu
#define TRONIVEX_OBJECT_ARENA 1
#else
#define TRONIVEX_OBJECT_ARENA 0
#endif

namespace tvx::detail {

class BlockPool;

// A pool of blocks of one size (rounded up to `align`, at most 16). Pools live as
// long as the process; their chunks are reused, never returned. Blocks larger
// than kLargestPooled come from the global heap; PoolFree tells them apart by size.
constexpr size_t kLargestPooled = 2048;
BlockPool* MakeBlockPool(size_t size, size_t align);
void* PoolAllocate(BlockPool* pool, size_t size);
// `size` is the block's requested size, as sized delete passes it.
void PoolFree(void* block, size_t size);

// The pool of one behaviour type or of Object, made on first use.
template <class T>
BlockPool* PoolOf() {
  static BlockPool* const pool = MakeBlockPool(sizeof(T), alignof(T));
  return pool;
}

// The pool of scene objects (one, made by Object). With the object arena its
// chunks come from there; making it reserves the arena (std::bad_alloc when the
// system grants no range).
BlockPool* MakeObjectPool(size_t size, size_t align);

// Placement argument that picks a pool:
// `new (PoolTag{PoolOf<T>(), sizeof(T)}) T(...)`.
struct PoolTag {
  BlockPool* pool;
  size_t size;
};

// For blocks made without naming a pool (a plain `new` of a behaviour): one pool
// per size.
void* SizePoolAllocate(size_t size);
// The same for blocks of pointers, aligned to 8 bytes in steps of 8 (an object's
// behaviour list: eight pointers and their eight bytes of classes take 72 bytes,
// not 80). PoolFree gives them back as it does the others.
void* WordPoolAllocate(size_t size);

// For a standard container of many small nodes (the scene's name index): its
// blocks come from the size pools, without the heap's header and its call.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(SizePoolAllocate(n * sizeof(T))); }
  void deallocate(T* block, size_t n) { PoolFree(block, n * sizeof(T)); }
  friend bool operator==(const PoolAllocator&, const PoolAllocator&) { return true; }
};

}  // namespace tvx::detail
