#pragma once
// A weak handle to a scene object. Objects are deleted at the end of the frame in
// which they are destroyed; a handle to a deleted object reads as null instead of
// dangling, so behaviours may keep handles to objects that can go away.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/object_word.h"

namespace tvx {

class Object;

namespace detail {
// A slot holds its live object and that object's stamp (the low half of its
// creation number). A handle keeps the stamp it was made with, so a handle made
// from an object reads only the object, not the table; a handle to an object that
// has gone finds its slot empty, or holding another object with another stamp.
// (Two objects in one slot share a stamp only when 2^32 objects were made
// between them.)
struct ObjectSlot {
  ObjectWord object = {};
  uint32_t stamp = 0;
};
// One table for the process: handles are resolved without knowing their scene.
// The runtime is single-threaded (everything runs on the frame loop).
// Constant-initialised, so it exists before and outlives every object that uses
// it; read inline because every handle resolution goes through it.
inline std::vector<ObjectSlot> g_objectSlots;
inline std::vector<ObjectSlot>& ObjectSlots() { return g_objectSlots; }
uint32_t AcquireObjectSlot(Object* object, uint32_t stamp);
void ReleaseObjectSlot(uint32_t slot);
}  // namespace detail

class ObjRef {
 public:
  ObjRef() = default;
  ObjRef(std::nullptr_t) {}
  ObjRef(const Object* object);  // NOLINT: handles are made from objects everywhere

  Object* get() const {
    if (slot_ == kNoSlot) return nullptr;
    const detail::ObjectSlot& s = detail::ObjectSlots()[slot_];
    return s.stamp == stamp_ ? detail::ObjectOf(s.object) : nullptr;
  }
  Object* operator->() const { return get(); }
  Object& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator Object*() const { return get(); }  // NOLINT

  // Identity, not liveness: two handles to the same object compare equal, and a
  // handle to a deleted object still equals another handle to that object.
  friend bool operator==(const ObjRef& a, const ObjRef& b) {
    return a.slot_ == b.slot_ && a.stamp_ == b.stamp_;
  }
  friend bool operator==(const ObjRef& a, const Object* b) { return a.get() == b; }
  friend bool operator==(const ObjRef& a, Object* b) { return a.get() == b; }
  friend bool operator==(const ObjRef& a, std::nullptr_t) { return a.get() == nullptr; }
  bool IsNull() const { return slot_ == kNoSlot; }

 private:
  static constexpr uint32_t kNoSlot = 0xffffffffu;
  uint32_t slot_ = kNoSlot;
  uint32_t stamp_ = 0;
};

}  // namespace tvx
