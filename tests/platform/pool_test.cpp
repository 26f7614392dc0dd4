// Block pools: a block is never handed out twice while live, and once every block
// of a pool is free again the pool hands out its chunks again from the first, in
// address order (the next scene lies in creation order, as the first one did).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/pool.h"

namespace tvx::detail {
namespace {

constexpr size_t kBlock = 48;

BlockPool* FreshPool() { return MakeBlockPool(kBlock, 8); }

std::vector<void*> Take(BlockPool* pool, size_t n) {
  std::vector<void*> blocks;
  for (size_t i = 0; i < n; ++i) blocks.push_back(PoolAllocate(pool, kBlock));
  return blocks;
}

TEST(BlockPool, EmptiedPoolStartsAgainFromItsFirstBlockInOrder) {
  BlockPool* pool = FreshPool();
  if (pool == nullptr) GTEST_SKIP() << "pooling is off in this build (sanitizer)";
  // 3000 blocks of 48 bytes span three chunks.
  const std::vector<void*> first = Take(pool, 3000);
  // Freed in creation order: a plain freed list would hand them back last first.
  for (void* b : first) PoolFree(b, kBlock);
  const std::vector<void*> second = Take(pool, 3000);
  EXPECT_EQ(second, first);  // the same memory, in the same order, no new chunk
  for (void* b : second) PoolFree(b, kBlock);
}

TEST(BlockPool, WhileBlocksLiveFreedOnesAreReusedAndLiveOnesNever) {
  BlockPool* pool = FreshPool();
  if (pool == nullptr) GTEST_SKIP() << "pooling is off in this build (sanitizer)";
  std::vector<void*> blocks = Take(pool, 10);
  std::set<void*> live(blocks.begin(), blocks.end());
  ASSERT_EQ(live.size(), 10u);
  // Free every other block; one stays live throughout, so the pool never empties.
  for (size_t i = 1; i < blocks.size(); i += 2) {
    PoolFree(blocks[i], kBlock);
    live.erase(blocks[i]);
  }
  const std::vector<void*> again = Take(pool, 5);
  for (void* b : again) {
    EXPECT_EQ(live.count(b), 0u) << "a live block was handed out again";
    EXPECT_NE(std::find(blocks.begin(), blocks.end(), b), blocks.end()) << "freed blocks come back first";
    live.insert(b);
  }
  EXPECT_EQ(live.size(), 10u);
  for (void* b : live) PoolFree(b, kBlock);
}

// Chunks are cut from larger regions, and a freed block finds its pool through
// the chunk it lies in. Two pools growing side by side over several regions each:
// every block goes back to the pool that gave it, so emptying one pool restarts it
// and leaves the other's blocks alone.
TEST(BlockPool, PoolsGrowingTogetherOverManyChunksKeepTheirOwnBlocks) {
  BlockPool* a = FreshPool();
  BlockPool* b = MakeBlockPool(2 * kBlock, 16);
  if (a == nullptr || b == nullptr) GTEST_SKIP() << "pooling is off in this build (sanitizer)";
  // About 5 MB each: more than two regions of chunks per pool, made in turn.
  constexpr size_t kCount = 100000;
  std::vector<void*> fromA, fromB;
  for (size_t i = 0; i < kCount; ++i) {
    fromA.push_back(PoolAllocate(a, kBlock));
    fromB.push_back(PoolAllocate(b, 2 * kBlock));
  }
  std::set<void*> all(fromA.begin(), fromA.end());
  all.insert(fromB.begin(), fromB.end());
  ASSERT_EQ(all.size(), 2 * kCount) << "a block was handed out twice";
  for (void* p : fromA) PoolFree(p, kBlock);
  // Had a block been credited to b, a would not have emptied and restarted.
  EXPECT_EQ(Take(a, kCount), fromA);
  const std::set<void*> liveB(fromB.begin(), fromB.end());
  for (void* p : Take(b, 1000)) {
    EXPECT_EQ(liveB.count(p), 0u) << "a live block of b was handed out again";
    PoolFree(p, 2 * kBlock);
  }
  for (void* p : fromA) PoolFree(p, kBlock);
  for (void* p : fromB) PoolFree(p, 2 * kBlock);
}

}  // namespace
}  // namespace tvx::detail
