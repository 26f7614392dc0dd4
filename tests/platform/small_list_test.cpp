// The small list against std::vector: random edits of a list of owned values,
// compared after every step, through the moves from the one in-place element to
// the heap and back to none (also with the heap block given back). Owned values,
// so that a lost or doubled element shows as a wrong value here and as a leak or
// double free under the sanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/small_list.h"

namespace tvx {
namespace {

using Owned = std::unique_ptr<int>;

std::string Describe(const std::vector<int>& values) {
  std::string s;
  for (int v : values) s += std::to_string(v) + " ";
  return s;
}

template <class List>
std::vector<int> Values(const List& list) {
  std::vector<int> out;
  for (const Owned& v : list) out.push_back(*v);
  return out;
}

TEST(SmallList, RandomEditsMatchAVector) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    std::mt19937 rng(seed);
    SmallList<Owned> list;
    std::vector<Owned> model;
    int next = 0;
    for (int step = 0; step < 60; ++step) {
      const int op = static_cast<int>(rng() % 10);
      const size_t n = model.size();
      if (op < 4) {
        list.push_back(std::make_unique<int>(next));
        model.push_back(std::make_unique<int>(next++));
      } else if (op < 6) {
        const size_t at = rng() % (n + 1);
        const int value = **list.insert(list.begin() + at, std::make_unique<int>(next));
        model.insert(model.begin() + static_cast<long>(at), std::make_unique<int>(next++));
        ASSERT_EQ(value, next - 1) << "seed " << seed << " step " << step;
      } else if (op < 8 && n > 0) {
        const size_t at = rng() % n;
        list.erase(list.begin() + at);
        model.erase(model.begin() + static_cast<long>(at));
      } else if (op == 8) {
        const int keep = static_cast<int>(rng() % 3);
        list.EraseIf([&](const Owned& v) { return *v % 3 != keep; });
        std::erase_if(model, [&](const Owned& v) { return *v % 3 != keep; });
      } else if (const unsigned pick = rng() % 4; pick == 0) {
        list.clear();
        model.clear();
      } else if (pick == 1) {
        // Emptied with its heap block given back: room for one, in place, again.
        list.ClearAndFree();
        model.clear();
        ASSERT_EQ(list.capacity(), 1u) << "seed " << seed << " step " << step;
      } else {
        list.reserve(rng() % 6);
      }
      const std::vector<int> want = Values(model);
      ASSERT_EQ(Values(list), want) << "seed " << seed << " step " << step << ": want " << Describe(want);
      ASSERT_EQ(list.size(), model.size());
      ASSERT_EQ(list.empty(), model.empty());
      if (!model.empty()) {
        ASSERT_EQ(*list.front(), *model.front());
        ASSERT_EQ(*list.back(), *model.back());
      }
    }
  }
}

TEST(SmallList, OneElementNeedsNoHeapBlockAndReversesInPlace) {
  SmallList<int*> list;
  int a = 1, b = 2, c = 3;
  list.push_back(&a);
  EXPECT_EQ(list.capacity(), 1u);
  EXPECT_EQ(list.data(), reinterpret_cast<int* const*>(&list));  // in place
  list.push_back(&b);
  list.push_back(&c);
  EXPECT_GE(list.capacity(), 3u);
  std::vector<int*> backwards(list.rbegin(), list.rend());
  EXPECT_EQ(backwards, (std::vector<int*>{&c, &b, &a}));
  EXPECT_EQ(std::find(list.begin(), list.end(), &b) - list.begin(), 1);
}

}  // namespace
}  // namespace tvx
