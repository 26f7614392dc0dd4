#pragma once
// An object's behaviours, in the order they were added; they go only with their
// object, never one by one.
//
// Beside each behaviour the list keeps the low byte of its class number (in the
// list itself for up to four behaviours, else after the pointers in their heap
// block). Looking a behaviour up by class reads those bytes, and then only the
// record whose byte matches. Reading each record's own class number instead
// touches one cache line per behaviour, each in another pool: in a large
// circuit, whose objects are long out of the cache by the time a load's wiring,
// the first frame or the edit history reads them, that was one miss per
// behaviour passed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

#include "platform/behaviour.h"
#include "platform/pool.h"
#include "platform/small_list.h"

namespace tvx {

class BehaviourList {
 public:
  using Owned = std::unique_ptr<Behaviour>;
  using value_type = Owned;
  using iterator = Owned*;
  using const_iterator = const Owned*;

  BehaviourList() noexcept {}
  BehaviourList(const BehaviourList&) = delete;
  BehaviourList& operator=(const BehaviourList&) = delete;
  ~BehaviourList() {
    Owned* first = data();
    for (uint32_t i = 0; i < size_; ++i) first[i].~Owned();
    if (OnHeap()) Release(heap_, capacity_);
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Owned* data() { return OnHeap() ? heap_ : reinterpret_cast<Owned*>(place_); }
  const Owned* data() const { return OnHeap() ? heap_ : reinterpret_cast<const Owned*>(place_); }
  iterator begin() { return data(); }
  iterator end() { return data() + size_; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size_; }
  Owned& operator[](size_t i) { return data()[i]; }
  const Owned& operator[](size_t i) const { return data()[i]; }

  void reserve(size_t n) {
    if (n > capacity_) Grow(n);
  }
  // `b`'s class number is already set.
  void push_back(Owned b) {
    if (size_ == UINT16_MAX) throw std::length_error("more behaviours on one object than its list holds");
    if (size_ == capacity_) Grow(std::min<size_t>(size_t{capacity_} * 2, UINT16_MAX));
    const uint8_t hint = static_cast<uint8_t>(b->classNumber());
    new (data() + size_) Owned(std::move(b));
    hints()[size_] = hint;
    ++size_;
  }

  // The first behaviour of class `number`, or null.
  Behaviour* Find(detail::ClassNumber number) const {
    const auto hint = static_cast<uint8_t>(number);
    const Owned* first = data();
    const uint8_t* byClass = hints();
    for (uint32_t i = 0; i < size_; ++i)
      if (byClass[i] == hint && first[i]->classNumber() == number) return first[i].get();
    return nullptr;
  }

 private:
  static constexpr size_t kHintsInPlace = 4;
  // A heap block holds `capacity` pointers, then, past kHintsInPlace, their hints.
  static size_t BlockBytes(size_t capacity) {
    return capacity * sizeof(Owned) + (capacity > kHintsInPlace ? capacity : 0);
  }
  static uint8_t* HintsOf(Owned* block, size_t capacity, uint8_t* inPlace) {
    return capacity > kHintsInPlace ? reinterpret_cast<uint8_t*>(block + capacity) : inPlace;
  }
  uint8_t* hints() { return HintsOf(heap_, capacity_, hintsInPlace_); }
  const uint8_t* hints() const { return const_cast<BehaviourList*>(this)->hints(); }
  static void Release(Owned* block, size_t capacity) { detail::PoolFree(block, BlockBytes(capacity)); }
  bool OnHeap() const { return capacity_ > 1; }
  void Grow(size_t n) {
    if (n > UINT16_MAX) n = UINT16_MAX;  // as many as size_ counts
    auto* fresh = static_cast<Owned*>(detail::WordPoolAllocate(BlockBytes(n)));
    // The bytes move first, while the old block that may hold them is still there
    // (kept in place both before and after, they stay where they are).
    std::memmove(HintsOf(fresh, n, hintsInPlace_), hints(), size_);
    detail::RelocateInto(fresh, data(), size_);
    if (OnHeap()) Release(heap_, capacity_);
    heap_ = fresh;
    capacity_ = static_cast<uint16_t>(n);
  }

  // With room for one, the behaviour's pointer lives here; with more, here is
  // the heap block.
  union {
    Owned* heap_;
    alignas(Owned) unsigned char place_[sizeof(Owned)];
  };
  uint16_t size_ = 0;
  uint16_t capacity_ = 1;
  uint8_t hintsInPlace_[kHintsInPlace] = {};  // while capacity_ <= kHintsInPlace
};
static_assert(sizeof(void*) != 8 || sizeof(BehaviourList) == 16, "an object holds this list: keep it small");

}  // namespace tvx
