#include "platform/wire_shade.h"

namespace tvx {

namespace {
std::vector<uint32_t>& FreeShades() {
  static auto* free = new std::vector<uint32_t>();  // never destroyed, as the store
  return *free;
}
}  // namespace

std::vector<uint8_t>& WireShades::Store() {
  // Never destroyed: wires of static test fixtures may outlive any static.
  static auto* store = new std::vector<uint8_t>();
  return *store;
}

uint32_t WireShades::Acquire() {
  std::vector<uint8_t>& store = Store();
  std::vector<uint32_t>& free = FreeShades();
  uint32_t slot;
  if (!free.empty()) {
    slot = free.back();
    free.pop_back();
    store[slot] = kOwn;
  } else {
    slot = static_cast<uint32_t>(store.size());
    store.push_back(kOwn);
  }
  data_ = store.data();
  return slot;
}

void WireShades::Release(uint32_t slot) { FreeShades().push_back(slot); }

}  // namespace tvx
