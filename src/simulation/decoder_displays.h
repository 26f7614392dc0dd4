#pragma once
// Levels into digits and pictures: the BCD-to-seven-segment decoder with its
// majority filter over the last 25 frames, the red seven-segment display and the
// red 8x8 LED matrix. All three run every frame.
#include <array>
#include <span>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object_ref.h"
#include "simulation/pin_slots.h"

namespace tvx {

class Sprite;

// Inputs: 0 weight 8, 1 weight 4, 2 weight 2, 3 weight 1. Outputs: 0..6 segments
// a..g. The shown code is the most frequent of the last 25 sampled codes (ties go
// to the one sampled first), which hides the short-lived codes seen while the four
// bits change in different frames. Codes 10..15 leave the outputs as they are.
// The shown digit is logged ("SevenSegmentDecoder Value = 5") on the first frame
// and whenever it changes; codes 10..15 log nothing.
class BCDtoSevenSegDecoder : public Behaviour {
 public:
  static constexpr int kWindow = 25;
  std::vector<ObjRef> Inputs;
  std::vector<ObjRef> Outputs;
  std::array<int, kWindow> valuelist{};  // oldest at 0, newest at 24

  void Update() override;

  // The values with the highest count in `values`, in order of first occurrence.
  static std::vector<int> GetMostCommonIntegers(std::span<const int> values);
  // The first entry of GetMostCommonIntegers(values), without building the list
  // (the frame pass runs it every frame); 0 for an empty span.
  static int MostCommonFirst(std::span<const int> values);

  // Segment levels a..g of the digits 0..9.
  static constexpr std::array<std::array<bool, 7>, 10> kSegments{{
      {1, 1, 1, 1, 1, 1, 0},  // 0
      {0, 1, 1, 0, 0, 0, 0},  // 1
      {1, 1, 0, 1, 1, 0, 1},  // 2
      {1, 1, 1, 1, 0, 0, 1},  // 3
      {0, 1, 1, 0, 0, 1, 1},  // 4
      {1, 0, 1, 1, 0, 1, 1},  // 5
      {1, 0, 1, 1, 1, 1, 1},  // 6
      {1, 1, 1, 0, 0, 0, 0},  // 7
      {1, 1, 1, 1, 1, 1, 1},  // 8
      {1, 1, 1, 1, 0, 1, 1},  // 9
  }};

 private:
  BoundPins<4, 7> pins_;
  int loggedCode_ = -1;  // the digit last logged; none yet
};

// Segment image Outputs i is tinted red while Inputs i is high, `color` otherwise.
class RedSevenSegmentDisplay : public Behaviour {
 public:
  Color color{0.22f, 0.22f, 0.22f, 1};  // an unlit segment
  std::vector<ObjRef> Inputs;
  std::vector<ObjRef> Outputs;  // segment image objects, not pins

  void Update() override;

 private:
  BoundList<PinSlot> inputs_;
  BoundList<Slot<Sprite>> images_;
};

// Input 0..7: rows R0..R7, 8..15: columns C0..C7. LED (r, c) = Output 8r + c is red
// while row r and column c are both high, black otherwise.
class Red8x8LedMatrixDisplay : public Behaviour {
 public:
  std::vector<ObjRef> Input;
  std::vector<ObjRef> Output;  // 64 LED image objects, row by row

  void Update() override;

 private:
  BoundPins<16, 0> pins_;
  BoundList<Slot<Sprite>> leds_;
};

}  // namespace tvx
