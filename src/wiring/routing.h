#pragma once
// Wire routing as pure geometry. A wire runs from its output end S to its input end
// T as an axis-parallel path; which path depends on the side each pin faces and on
// where T lies relative to S. All arithmetic is 32-bit float, as the drawing uses it.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace tvx {

// The side of its component a pin faces. Anything but the four exact texts is
// `Other`, which routes like a side without a shape of its own.
enum class PinSide : uint8_t { Other, Right, Left, Up, Down };

// Exact, case-sensitive: "Right", "Left", "Up", "Down".
PinSide ParsePinSide(std::string_view text);

// The routing clearances of one pin (world units, signed, never clamped).
struct PinClearance {
  PinSide side = PinSide::Other;
  float up = 1, down = 1, left = 1, right = 1;
};

enum class WireShape : uint8_t {
  OutputRightInputLeft,   // input behind and below: detour above the output
  OutputRightInputLeft2,  // input behind and above: detour below the output
  OutputRightInputLeft3,  // input ahead: step halfway, or straight
  OutputRightInputUp,
  OutputRightInputUp2,
  OutputRightInputUp3,
  OutputRightInputDown,
  OutputRightInputDown3,
  Default,  // vertical, then horizontal
};

// First matching row wins; ties go to the earlier row.
WireShape ChooseShape(Vec3 S, Vec3 T, const PinClearance& Mo, const PinClearance& Mi);

// Writes the points of `shape` into `out` (cleared first, capacity kept), each with
// z raised by 0.001 so wires draw above the components.
void BuildShape(WireShape shape, Vec3 S, Vec3 T, const PinClearance& Mo, const PinClearance& Mi,
                std::vector<Vec3>& out);

// ChooseShape then BuildShape.
inline WireShape RouteWire(Vec3 S, Vec3 T, const PinClearance& Mo, const PinClearance& Mi,
                           std::vector<Vec3>& out) {
  WireShape shape = ChooseShape(S, T, Mo, Mi);
  BuildShape(shape, S, T, Mo, Mi, out);
  return shape;
}

// First-generation drawing: one cornered path of four points from P to Q.
std::array<Vec3, 4> DrawCorneredAngle(Vec3 P, Vec3 Q);

// First-generation drawing: all targets of one pin hole in one line, out to each
// target and back: 6n + 1 points (one point at the origin when there are none).
void SortVector(Vec3 P, std::span<const Vec3> targets, std::vector<Vec3>& out);

}  // namespace tvx
