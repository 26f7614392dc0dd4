/*
 * Hands out indices into two parallel byte arrays, reusing the last freed index before growing
 * both together.
 */
#include "simulation/pin_levels.h"

namespace tvx {

namespace {
std::vector<uint32_t>& FreeSlots() {
  static auto* free = new std::vector<uint32_t>();  // never destroyed, as the store
  return *free;
}
}  // namespace

std::vector<uint8_t>& PinLevels::Store() {
  // Never destroyed: pin holes of static test fixtures may outlive any static.
  static auto* store = new std::vector<uint8_t>(2, 0);
  return *store;
}

std::vector<uint8_t>& PinLevels::ShownStore() {
  static auto* store = new std::vector<uint8_t>(2, kNotShown);
  return *store;
}

uint32_t PinLevels::Acquire() {
  std::vector<uint8_t>& store = Store();
  std::vector<uint8_t>& shown = ShownStore();
  std::vector<uint32_t>& free = FreeSlots();
  uint32_t slot;
  if (!free.empty()) {
    slot = free.back();
    free.pop_back();
    store[slot] = 0;
    shown[slot] = kNotShown;
  } else {
    slot = static_cast<uint32_t>(store.size());
    store.push_back(0);
    shown.push_back(kNotShown);
  }
  // Growth may have moved either array, so the pointers Get and Set go through are taken afresh.
  data_ = store.data();
  shown_ = shown.data();
  return slot;
}

// The slot keeps its old level until Acquire resets it; release it once only, or two pins would
// share it.
void PinLevels::Release(uint32_t slot) { FreeSlots().push_back(slot); }

size_t PinLevels::slotCount() { return Store().size(); }

// Leaves out reserved slots 0 and 1: 6 entries with 1 free give 3.
size_t PinLevels::slotsInUse() { return Store().size() - 2 - FreeSlots().size(); }

}  // namespace tvx
