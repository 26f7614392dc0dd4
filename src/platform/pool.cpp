#include "platform/pool.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

// Where the system lets a process map memory itself, chunks come from regions it
// maps (see ChunkSource); elsewhere (the web build) from the heap.
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define TRONIVEX_MAPPED_CHUNKS 1
#else
#define TRONIVEX_MAPPED_CHUNKS 0
#endif

namespace tvx::detail {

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

namespace {
constexpr size_t kChunkBytes = 64 * 1024;
constexpr size_t kChunkHeader = 64;  // holds the owning pool; blocks start after it

// Chunks must start on a multiple of their size. Taken from the heap one at a
// time (aligned_alloc), each leaves a gap of up to a chunk before it, which the
// heap does not fill well: in a large circuit that cost about 0.44 KB per
// component. So each pool cuts its chunks from regions of its own, mapped from
// the system and aligned once. Pages count only once touched, so a small pool's region
// costs address space, not memory. Huge pages are declined: a region would then
// hold 2 MB at its first touch.
class ChunkSource {
 public:
  char* Next() {
#if TRONIVEX_MAPPED_CHUNKS
    if (next_ == end_ && !MapRegion()) return nullptr;
    char* chunk = next_;
    next_ += kChunkBytes;
    return chunk;
#else
    return static_cast<char*>(std::aligned_alloc(kChunkBytes, kChunkBytes));
#endif
  }

 private:
#if TRONIVEX_MAPPED_CHUNKS
  static constexpr size_t kRegionBytes = 32 * kChunkBytes;
  bool MapRegion() {
    // One chunk more than needed, so an aligned region fits; the ends are unmapped.
    const size_t mapped = kRegionBytes + kChunkBytes;
    void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return false;
    auto* base = static_cast<char*>(p);
    const uintptr_t at = reinterpret_cast<uintptr_t>(base);
    char* region = base + ((kChunkBytes - at % kChunkBytes) % kChunkBytes);
    if (region > base) munmap(base, static_cast<size_t>(region - base));
    if (char* tail = region + kRegionBytes; tail < base + mapped) munmap(tail, static_cast<size_t>(base + mapped - tail));
    madvise(region, kRegionBytes, MADV_NOHUGEPAGE);
    next_ = region;
    end_ = region + kRegionBytes;
    return true;
  }
  char* next_ = nullptr;
  char* end_ = nullptr;
#endif
};
}  // namespace

// Blocks come from the newest chunk's unused rest, or from the freed blocks. When
// every block of a pool is free again (the scene that held them has gone), the
// freed list is dropped and the chunks are handed out again from the first, in
// order: the next scene's objects lie in creation order, as the first scene's
// did, instead of in the reverse order of the last one's destruction.
class BlockPool {
 public:
  explicit BlockPool(size_t blockSize) : blockSize_(blockSize) {}
  void* Allocate() {
    ++live_;
    if (free_ != nullptr) {
      void* b = free_;
      free_ = *static_cast<void**>(b);
      return b;
    }
    if (next_ + blockSize_ > end_) NextChunk();
    void* b = next_;
    next_ += blockSize_;
    return b;
  }
  void Free(void* b) {
    if (--live_ == 0) {
      Restart();
      return;
    }
    *static_cast<void**>(b) = free_;
    free_ = b;
  }

 private:
  void NextChunk() {
    if (used_ == chunks_.size()) {
      char* chunk = source_.Next();
      if (chunk == nullptr) throw std::bad_alloc();
      *reinterpret_cast<BlockPool**>(chunk) = this;
      chunks_.push_back(chunk);
    }
    char* chunk = chunks_[used_++];
    next_ = chunk + kChunkHeader;
    end_ = chunk + kChunkBytes;
  }
  void Restart() {
    free_ = nullptr;
    used_ = 0;
    next_ = end_ = nullptr;
  }
  size_t blockSize_;
  size_t live_ = 0;      // blocks handed out and not freed
  void* free_ = nullptr;  // freed blocks, each holding the next one's address
  char* next_ = nullptr;  // the unused rest of the chunk in use
  char* end_ = nullptr;
  std::vector<char*> chunks_;  // every chunk this pool has, in the order they are used
  size_t used_ = 0;            // chunks_[0, used_) have been handed out since the last restart
  ChunkSource source_;
};

BlockPool* MakeBlockPool(size_t size, size_t align) {
  if (!TRONIVEX_POOLS || size > kLargestPooled) return nullptr;
  if (align < alignof(void*)) align = alignof(void*);
  if (align > 16) align = 16;
  const size_t block = (size + align - 1) / align * align;
  return new BlockPool(block);  // lives as long as the process
}

void* PoolAllocate(BlockPool* pool, size_t size) {
  if (pool == nullptr || size > kLargestPooled) return ::operator new(size);
  return pool->Allocate();
}

void* SizePoolAllocate(size_t size) {
  if (!TRONIVEX_POOLS || size > kLargestPooled) return ::operator new(size);
  static BlockPool* pools[kLargestPooled / 16 + 1] = {};
  BlockPool*& pool = pools[(size + 15) / 16];
  if (pool == nullptr) pool = MakeBlockPool((size + 15) / 16 * 16, 16);
  return pool->Allocate();
}

void PoolFree(void* block, size_t size) {
  if (block == nullptr) return;
  if (!TRONIVEX_POOLS || size > kLargestPooled) {
    ::operator delete(block);
    return;
  }
  auto* chunk = reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(block) & ~(uintptr_t{kChunkBytes} - 1));
  (*reinterpret_cast<BlockPool**>(chunk))->Free(block);
}

}  // namespace tvx::detail
