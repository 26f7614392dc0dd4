#pragma once
// A few threads that run a compiled pass's records in chunks, for circuits large
// enough that the pass costs more than waking them. A pass splits only when no
// chunk writes what another reads or writes (each record writes its own slots), so
// the levels come out the same as on one thread in list order; below the size,
// or when that does not hold, it runs whole on the calling thread.
//
// The threads are made at the first split pass and wait on a condition variable
// between passes (no spinning while the circuit is small or stopped).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tvx {

// Threads beside the caller by default: one per core less the caller's, up to
// seven (at 1M components eight chunks bring a pass under the single-threaded
// floor; four did not), none in the browser build.
unsigned DefaultPassHelpers();

class PassThreads {
 public:
  // Records a pass needs before it splits (measured: bench/README.md).
  static inline size_t threshold = 150000;
  // Threads beside the caller; 0 runs everything on the caller. Set before the
  // first split pass.
  static inline unsigned helpers = DefaultPassHelpers();
  // Split passes so far: how a test sees that a pass split at all.
  static inline uint64_t splitPasses = 0;

  static bool Splits(size_t records) { return helpers > 0 && records >= threshold && records >= 2; }

  // Runs run(first, end) over [0, n) in one chunk per thread, returning once all ran.
  template <class F>
  static void ForChunks(size_t n, F& run) {
    if (!Splits(n)) {
      run(size_t{0}, n);
      return;
    }
    RunSplit(n, [](void* f, size_t first, size_t end) { (*static_cast<F*>(f))(first, end); }, &run);
  }

 private:
  using ChunkFn = void (*)(void*, size_t, size_t);
  static void RunSplit(size_t n, ChunkFn fn, void* context);
};

// Whether slots are all different: a pass checks its written slots with it before
// it lets itself split.
class DistinctSlots {
 public:
  // False once a slot comes a second time.
  bool Add(uint32_t slot) {
    if (slot >= seen_.size()) seen_.resize(slot + size_t{1} + slot / 2, 0);
    if (seen_[slot] != 0) return false;
    seen_[slot] = 1;
    return true;
  }
  bool Has(uint32_t slot) const { return slot < seen_.size() && seen_[slot] != 0; }

 private:
  std::vector<uint8_t> seen_;
};

}  // namespace tvx
