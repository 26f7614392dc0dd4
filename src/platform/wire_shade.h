#pragma once
// A wire's drawn colour whose level shades live in one array, a byte per colour.
// A running circuit recolours many wires per frame, green or white; written into
// each wire's record that is a cache line per wire, while here the wires a pass
// recolours are bytes next to each other. Any other colour is kept in the field.
//
// Reads as a Color and assigns from one, as the plain field it stands for. One
// thread owns the array, as it owns the scene; slots are reused once freed.
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace tvx {

class WireShades {
 public:
  static constexpr uint8_t kOwn = 0;    // the field's own colour
  static constexpr uint8_t kWhite = 1;  // low
  static constexpr uint8_t kGreen = 2;  // high
  static uint32_t Acquire();
  static void Release(uint32_t slot);
  // Valid until the next Acquire (the array may move as it grows).
  static uint8_t* data() { return data_; }
  static uint8_t ForLevel(bool high) { return high ? kGreen : kWhite; }

 private:
  static std::vector<uint8_t>& Store();
  static inline uint8_t before_[1] = {kOwn};
  static inline uint8_t* data_ = before_;
};

class ShadedColour {
 public:
  ShadedColour(Color colour) : own_(colour), slot_(WireShades::Acquire()) {}  // NOLINT: as the plain field
  ShadedColour(const ShadedColour& other) : ShadedColour(static_cast<Color>(other)) {}
  ~ShadedColour() { WireShades::Release(slot_); }
  ShadedColour& operator=(const ShadedColour& other) { return *this = static_cast<Color>(other); }
  ShadedColour& operator=(Color colour) {
    own_ = colour;
    WireShades::data()[slot_] = WireShades::kOwn;
    return *this;
  }
  operator Color() const {  // NOLINT: reads as the plain field
    switch (WireShades::data()[slot_]) {
      case WireShades::kWhite:
        return colors::kWhite;
      case WireShades::kGreen:
        return colors::kGreen;
      default:
        return own_;
    }
  }
  uint32_t slot() const { return slot_; }

 private:
  Color own_;
  uint32_t slot_;
};

}  // namespace tvx
