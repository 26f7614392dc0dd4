#pragma once
// The levels of all pin holes, one byte each in one array. A frame's gates and
// transport read and write levels by index into it, so the levels a component
// touches sit together instead of in a record each.
//
// Slot 0 always reads low and slot 1 takes writes nobody reads: an absent input
// is bound to the first, an absent output to the second, so the compiled passes
// need no test per pin. The array grows as pin holes come; freed slots are reused
// (a slot is low again when handed out: every pin starts low). One runtime thread
// owns it, as it owns the scene.
//
// Beside each level, the level its pin hole's wires were last coloured by
// (kNotShown before the first colouring), so that a transport pass finds which
// wires need new colours without reading the wires.
#include <cstdint>
#include <ostream>
#include <vector>

namespace tvx {

class PinLevels {
 public:
  static constexpr uint32_t kLow = 0;   // reads low, never written
  static constexpr uint32_t kSink = 1;  // written, never read
  static uint32_t Acquire();
  static void Release(uint32_t slot);
  // Valid until the next Acquire (the array may move as it grows).
  static uint8_t* data() { return data_; }
  static bool Get(uint32_t slot) { return data_[slot] != 0; }
  static void Set(uint32_t slot, bool level) { data_[slot] = level ? 1 : 0; }
  static constexpr uint8_t kNotShown = 0xFF;
  // Valid until the next Acquire, as data().
  static uint8_t* shown() { return shown_; }
  static size_t slotsInUse();
  // Slots handed out so far, in use or free: every slot is below this.
  static size_t slotCount();

 private:
  static std::vector<uint8_t>& Store();
  static std::vector<uint8_t>& ShownStore();
  static inline uint8_t before_[2] = {0, 0};  // slots 0 and 1 until the first pin hole
  static inline uint8_t shownBefore_[2] = {kNotShown, kNotShown};
  static inline uint8_t* data_ = before_;
  static inline uint8_t* shown_ = shownBefore_;
};

// A pin hole's level as a field: reads and assigns as a bool, kept in PinLevels.
class PinLevel {
 public:
  PinLevel() : slot_(PinLevels::Acquire()) {}
  ~PinLevel() { PinLevels::Release(slot_); }
  PinLevel(const PinLevel&) = delete;
  PinLevel& operator=(const PinLevel& other) { return *this = static_cast<bool>(other); }
  PinLevel& operator=(bool level) {
    PinLevels::Set(slot_, level);
    return *this;
  }
  operator bool() const { return PinLevels::Get(slot_); }  // NOLINT: reads as the plain field
  uint32_t slot() const { return slot_; }

 private:
  uint32_t slot_;
};

inline std::ostream& operator<<(std::ostream& os, const PinLevel& level) { return os << static_cast<bool>(level); }

}  // namespace tvx
