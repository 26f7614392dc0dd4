#pragma once
// An ordered list that keeps its first element in place and more on the heap. A
// circuit holds about nine objects per component, and many of their lists hold
// one element (a pin holds its pin hole and one behaviour; most names in the
// scene's index name one object): a vector would give each of those a heap block
// of its own, and for elements of pointer size take 24 bytes where this takes 16.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/pool.h"

namespace tvx {

namespace detail {
// Moves `n` elements into the raw block `to` and ends them at `from`: a list's
// step from its place in the object to a heap block, or to a larger block.
template <class T>
void RelocateInto(T* to, T* from, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    new (to + i) T(std::move(from[i]));
    from[i].~T();
  }
}
}  // namespace detail

template <class T>
class SmallList {
  static_assert(std::is_nothrow_move_constructible_v<T>);

 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;
  using reverse_iterator = std::reverse_iterator<T*>;
  using const_reverse_iterator = std::reverse_iterator<const T*>;

  SmallList() noexcept {}
  SmallList(const SmallList&) = delete;
  SmallList& operator=(const SmallList&) = delete;
  ~SmallList() {
    clear();
    if (OnHeap()) Release(heap_, capacity_);
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  size_t capacity() const { return capacity_; }

  T* data() { return OnHeap() ? heap_ : reinterpret_cast<T*>(place_); }
  const T* data() const { return OnHeap() ? heap_ : reinterpret_cast<const T*>(place_); }
  iterator begin() { return data(); }
  iterator end() { return data() + size_; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size_; }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

  T& operator[](size_t i) { return data()[i]; }
  const T& operator[](size_t i) const { return data()[i]; }
  T& front() { return data()[0]; }
  const T& front() const { return data()[0]; }
  T& back() { return data()[size_ - 1]; }
  const T& back() const { return data()[size_ - 1]; }

  void reserve(size_t n) {
    if (n > capacity_) Grow(n);
  }
  void push_back(T value) {
    if (size_ == capacity_) Grow(capacity_ * 2);
    new (data() + size_) T(std::move(value));
    ++size_;
  }
  // Puts `value` before `at` (end() appends).
  iterator insert(const_iterator at, T value) {
    const size_t index = static_cast<size_t>(at - begin());
    push_back(std::move(value));
    T* first = data();
    std::rotate(first + index, first + size_ - 1, first + size_);
    return first + index;
  }
  iterator erase(const_iterator at) {
    const size_t index = static_cast<size_t>(at - begin());
    T* first = data();
    std::move(first + index + 1, first + size_, first + index);
    first[--size_].~T();
    return first + index;
  }
  // Removes every element `drop` picks, keeping the order of the rest.
  template <class Pred>
  void EraseIf(Pred drop) {
    T* first = data();
    T* kept = std::remove_if(first, first + size_, drop);
    for (T* p = kept; p != first + size_; ++p) p->~T();
    size_ = static_cast<uint32_t>(kept - first);
  }
  // Empties the list and gives back its heap block.
  void ClearAndFree() {
    clear();
    if (OnHeap()) Release(heap_, capacity_);
    capacity_ = 1;
  }
  void clear() {
    T* first = data();
    for (uint32_t i = 0; i < size_; ++i) first[i].~T();
    size_ = 0;
  }

 private:
  bool OnHeap() const { return capacity_ > 1; }
  static void Release(T* block, size_t capacity) { detail::PoolFree(block, capacity * sizeof(T)); }
  void Grow(size_t n) {
    T* fresh = static_cast<T*>(detail::SizePoolAllocate(n * sizeof(T)));
    detail::RelocateInto(fresh, data(), size_);
    if (OnHeap()) Release(heap_, capacity_);
    heap_ = fresh;
    capacity_ = static_cast<uint32_t>(n);
  }

  // With room for one, the element lives here; with more, here is the heap block.
  union {
    T* heap_;
    alignas(T) unsigned char place_[sizeof(T)];
  };
  uint32_t size_ = 0;
  uint32_t capacity_ = 1;
};

}  // namespace tvx
