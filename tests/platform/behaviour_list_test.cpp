// An object's behaviour list keeps one byte of each behaviour's class beside it
// and looks behaviours up by that byte. Classes whose numbers share that byte
// (n and n + 256) must still be told apart, and the bytes must follow their
// behaviours as the list grows from one in place to its heap block and on.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <utility>
#include <vector>

#include "platform/object.h"
#include "platform/runtime.h"

namespace tvx {
namespace {

template <int N>
struct Kind : Behaviour {
  int added = -1;  // which addition on its object made it
};

constexpr int kKinds = 300;  // more than a byte tells apart

using AddFn = Behaviour* (*)(Object*, int);
using GetFn = Behaviour* (*)(const Object*);

template <int... N>
constexpr std::array<AddFn, kKinds> Adders(std::integer_sequence<int, N...>) {
  return {[](Object* o, int step) -> Behaviour* {
    auto* b = o->Add<Kind<N>>();
    b->added = step;
    return b;
  }...};
}
template <int... N>
constexpr std::array<GetFn, kKinds> Getters(std::integer_sequence<int, N...>) {
  return {[](const Object* o) -> Behaviour* { return o->Get<Kind<N>>(); }...};
}

TEST(BehaviourList, LookupsFindTheFirstOfTheirClassThroughGrowthAndSharedBytes) {
  const auto add = Adders(std::make_integer_sequence<int, kKinds>{});
  const auto get = Getters(std::make_integer_sequence<int, kKinds>{});
  Runtime runtime;
  runtime.RegisterScene("Test", [](Scene&) {});
  runtime.LoadSceneNow(0);
  Scene& scene = runtime.scene();
  {
    // A class is numbered when first looked up: in order, kinds k and k + 256
    // then share a byte.
    Object* numbering = scene.CreateObject("numbering");
    for (int k = 0; k < kKinds; ++k) get[k](numbering);
  }
  {
    Object* probe = scene.CreateObject("probe");
    add[0](probe, 0);
    add[256](probe, 1);
    ASSERT_EQ(static_cast<uint8_t>(probe->behaviours()[0]->classNumber()),
              static_cast<uint8_t>(probe->behaviours()[1]->classNumber()));
  }

  for (unsigned seed = 1; seed <= 120; ++seed) {
    std::mt19937 rng(seed);
    Object* o = scene.CreateObject("o" + std::to_string(seed));
    if (rng() % 3 == 0) o->ReserveBehaviours(rng() % 10);
    const int count = 1 + static_cast<int>(rng() % 12);
    std::vector<int> order;
    std::vector<Behaviour*> made;
    std::array<Behaviour*, kKinds> first{};
    for (int step = 0; step < count; ++step) {
      // Mostly kinds that share a byte with one already there, sometimes one again.
      int k = static_cast<int>(rng() % kKinds);
      if (!order.empty() && rng() % 2 == 0) {
        const int had = order[rng() % order.size()];
        const int partner = had < kKinds - 256 ? had + 256 : had >= 256 ? had - 256 : had;
        k = rng() % 4 == 0 ? had : partner;
      }
      Behaviour* b = add[k](o, step);
      order.push_back(k);
      made.push_back(b);
      if (first[k] == nullptr) first[k] = b;
    }
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (int k = 0; k < kKinds; ++k) EXPECT_EQ(get[k](o), first[k]) << "kind " << k;
    ASSERT_EQ(o->behaviours().size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(o->behaviours()[i].get(), made[i]);
  }
}

}  // namespace
}  // namespace tvx
