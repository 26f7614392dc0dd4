#include "simulation/pass_threads.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tvx {

namespace {

// Chunk k of n records split in `parts`.
size_t ChunkStart(size_t n, size_t parts, size_t k) { return n * k / parts; }

class Pool {
 public:
  explicit Pool(unsigned helpers) : parts_(size_t{helpers} + 1) {
    for (unsigned i = 0; i < helpers; ++i) threads_.emplace_back([this, i] { Serve(i + 1); });
  }
  // Threads wait for work until the process ends: the pool is never destroyed.
  void Run(size_t n, void (*fn)(void*, size_t, size_t), void* context) {
    const size_t parts = parts_;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      n_ = n;
      fn_ = fn;
      context_ = context;
      pending_ = parts_ - 1;
      ++round_;
    }
    work_.notify_all();
    fn(context, 0, ChunkStart(n, parts, 1));
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
  }

 private:
  void Serve(size_t k) {
    uint64_t seen = 0;
    const size_t parts = parts_;
    for (;;) {
      size_t n;
      void (*fn)(void*, size_t, size_t);
      void* context;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        work_.wait(lock, [&] { return round_ != seen; });
        seen = round_;
        n = n_;
        fn = fn_;
        context = context_;
      }
      fn(context, ChunkStart(n, parts, k), ChunkStart(n, parts, k + 1));
      std::lock_guard<std::mutex> lock(mutex_);
      if (--pending_ == 0) done_.notify_one();
    }
  }

  const size_t parts_;  // the caller and the threads
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable work_, done_;
  uint64_t round_ = 0;
  size_t pending_ = 0, n_ = 0;
  void (*fn_)(void*, size_t, size_t) = nullptr;
  void* context_ = nullptr;
};

}  // namespace

unsigned DefaultPassHelpers() {
#ifdef __EMSCRIPTEN__
  return 0;  // the browser build has no threads
#else
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 1 ? std::min(cores - 1, 7u) : 0;
#endif
}

void PassThreads::RunSplit(size_t n, ChunkFn fn, void* context) {
  static Pool* pool = new Pool(helpers);  // made once, at the first split pass
  ++splitPasses;
  pool->Run(n, fn, context);
}

}  // namespace tvx
