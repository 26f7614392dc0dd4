#pragma once
// An object named in 32 bits. Every behaviour names its object, and every handle
// slot its live object: a circuit holds about 33 behaviours and nine objects per
// component. In 64-bit builds with pools, objects live in one reserved address
// range (the object arena, see pool.cpp), so an object is named by its offset
// there in 8-byte steps: 32 GB of objects. Elsewhere (32-bit builds, and
// sanitized builds, whose objects come from the heap) the word is the pointer.
#include <cstddef>
#include <cstdint>

#include "platform/pool.h"

namespace tvx {

class Object;

namespace detail {

#if TRONIVEX_OBJECT_ARENA
// The arena's start, set before the first object is made, never moved.
inline char* g_objectArena = nullptr;
using ObjectWord = uint32_t;  // 0 names no object: the arena's first bytes hold no object
inline ObjectWord WordOf(const Object* o) {
  return o == nullptr ? 0 : static_cast<ObjectWord>((reinterpret_cast<const char*>(o) - g_objectArena) >> 3);
}
inline Object* ObjectOf(ObjectWord w) {
  return w == 0 ? nullptr : reinterpret_cast<Object*>(g_objectArena + (static_cast<size_t>(w) << 3));
}
#else
using ObjectWord = Object*;
inline ObjectWord WordOf(const Object* o) { return const_cast<Object*>(o); }
inline Object* ObjectOf(ObjectWord w) { return w; }
#endif

}  // namespace detail
}  // namespace tvx
