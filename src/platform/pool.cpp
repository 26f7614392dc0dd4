#include "platform/pool.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/object_word.h"

// Where the system lets a process map memory itself, chunks come from regions it
// maps (see ChunkSource); elsewhere (the web build) from the heap.
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define TRONIVEX_MAPPED_CHUNKS 1
#else
#define TRONIVEX_MAPPED_CHUNKS 0
#endif

namespace tvx::detail {

namespace {
constexpr size_t kChunkBytes = 64 * 1024;
constexpr size_t kChunkHeader = 64;  // holds the owning pool; blocks start after it

// The first chunk boundary at or after `p`.
[[maybe_unused]] char* ChunkAligned(char* p) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(p);
  return p + (kChunkBytes - at % kChunkBytes) % kChunkBytes;
}

#if TRONIVEX_OBJECT_ARENA
// The object arena (see object_word.h): one range reserved without access, the
// largest of a few sizes the system grants, opened a region at a time as the
// object pool needs chunks. Reserving costs address space only; a region counts
// once its pages are touched. Its start is chunk-aligned, and its first chunk's
// header keeps offset 0 free of objects.
class ObjectArena {
 public:
  static ObjectArena& Get() {
    static ObjectArena arena;
    return arena;
  }
  char* Open(size_t bytes) {
    if (next_ == nullptr || bytes > static_cast<size_t>(end_ - next_)) return nullptr;
    if (mprotect(next_, bytes, PROT_READ | PROT_WRITE) != 0) return nullptr;
    char* region = next_;
    next_ += bytes;
    return region;
  }

 private:
  ObjectArena() {
    for (size_t gb : {32, 8, 2}) {
      const size_t bytes = gb << 30;
      void* p = mmap(nullptr, bytes + kChunkBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
      if (p == MAP_FAILED) continue;
      next_ = ChunkAligned(static_cast<char*>(p));
      end_ = next_ + bytes;
      g_objectArena = next_;
      return;
    }
  }
  char* next_ = nullptr;
  char* end_ = nullptr;
};
#endif

// Chunks must start on a multiple of their size. Taken from the heap one at a
// time (aligned_alloc), each leaves a gap of up to a chunk before it, which the
// heap does not fill well: in a large circuit that cost about 0.44 KB per
// component. So each pool cuts its chunks from regions of its own, mapped from
// the system and aligned once (the object pool's from the object arena). Pages
// count only once touched, so a small pool's region costs address space, not
// memory. Huge pages are declined: a region would then hold 2 MB at its first touch.
class ChunkSource {
 public:
  explicit ChunkSource(bool objects) : objects_(objects) {}
  // `filling`: the pool has filled a chunk already, so this one will be filled
  // too. Its pages are then made in one call rather than faulted in one by one
  // (a first load of a large circuit is about a tenth faster); a small pool's
  // one chunk still only holds the pages it touches.
  char* Next([[maybe_unused]] bool filling) {
#if TRONIVEX_MAPPED_CHUNKS
    if (next_ == end_ && !MapRegion()) return nullptr;
    char* chunk = next_;
    next_ += kChunkBytes;
#ifdef MADV_POPULATE_WRITE
    if (filling) madvise(chunk, kChunkBytes, MADV_POPULATE_WRITE);  // where unsupported, faults as before
#endif
    return chunk;
#else
    return static_cast<char*>(std::aligned_alloc(kChunkBytes, kChunkBytes));
#endif
  }

 private:
  [[maybe_unused]] bool objects_;
#if TRONIVEX_MAPPED_CHUNKS
  static constexpr size_t kRegionBytes = 32 * kChunkBytes;
  bool MapRegion() {
    char* region = objects_ ? OpenInArena() : MapAligned();
    if (region == nullptr) return false;
    madvise(region, kRegionBytes, MADV_NOHUGEPAGE);
    next_ = region;
    end_ = region + kRegionBytes;
    return true;
  }
  static char* OpenInArena() {
#if TRONIVEX_OBJECT_ARENA
    return ObjectArena::Get().Open(kRegionBytes);
#else
    return MapAligned();
#endif
  }
  static char* MapAligned() {
    // One chunk more than needed, so an aligned region fits; the ends are unmapped.
    const size_t mapped = kRegionBytes + kChunkBytes;
    void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    auto* base = static_cast<char*>(p);
    char* region = ChunkAligned(base);
    if (region > base) munmap(base, static_cast<size_t>(region - base));
    if (char* tail = region + kRegionBytes; tail < base + mapped) munmap(tail, static_cast<size_t>(base + mapped - tail));
    return region;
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
  BlockPool(size_t blockSize, bool objects) : blockSize_(blockSize), source_(objects) {}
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
    // A build makes one block of each of many pools per component, so no pool's
    // next block is anywhere near the last memory written, and its first write
    // waits for the line. Asked for now, the line is there by the next block's
    // turn. (A prefetch past the chunk's end touches nothing and faults nowhere.)
    __builtin_prefetch(next_, 1);
    __builtin_prefetch(next_ + blockSize_ - 1, 1);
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
      char* chunk = source_.Next(!chunks_.empty());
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

namespace {
BlockPool* MakePool(size_t size, size_t align, bool objects) {
  if (!TRONIVEX_POOLS || size > kLargestPooled) return nullptr;
  if (align < alignof(void*)) align = alignof(void*);
  if (align > 16) align = 16;
  const size_t block = (size + align - 1) / align * align;
  return new BlockPool(block, objects);  // lives as long as the process
}
}  // namespace

BlockPool* MakeBlockPool(size_t size, size_t align) { return MakePool(size, align, false); }

BlockPool* MakeObjectPool(size_t size, size_t align) {
#if TRONIVEX_OBJECT_ARENA
  ObjectArena::Get();
  if (g_objectArena == nullptr) throw std::bad_alloc();
#endif
  return MakePool(size, align, true);
}

void* PoolAllocate(BlockPool* pool, size_t size) {
  if (pool == nullptr || size > kLargestPooled) return ::operator new(size);
  return pool->Allocate();
}

namespace {
// One pool per block size, in steps of `Step` bytes, each block aligned to `Step`.
template <size_t Step>
void* StepPoolAllocate(size_t size) {
  if (!TRONIVEX_POOLS || size > kLargestPooled) return ::operator new(size);
  static BlockPool* pools[kLargestPooled / Step + 1] = {};
  BlockPool*& pool = pools[(size + Step - 1) / Step];
  if (pool == nullptr) pool = MakeBlockPool((size + Step - 1) / Step * Step, Step);
  return pool->Allocate();
}
}  // namespace

void* SizePoolAllocate(size_t size) { return StepPoolAllocate<16>(size); }
void* WordPoolAllocate(size_t size) { return StepPoolAllocate<8>(size); }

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
