/*
 * Turns two wire ends and the clearances around their pins into lists of corner points, using
 * nothing but the arguments. For second-generation wires the work has two steps: comparing the pin
 * sides and positions picks a shape, then a builder writes that shape's points into the caller's
 * list. The builder takes the shape as given and does not test it against the positions, so both
 * steps need the same ends and clearances. The first-generation functions at the end stand apart:
 * they ignore pin sides and join many targets into one polyline.
 */
#include "wiring/routing.h"

#include <cmath>

namespace tvx {

PinSide ParsePinSide(std::string_view text) {
  // Length first: most texts are rejected without looking at their letters.
  switch (text.size()) {
    case 2:
      return text == "Up" ? PinSide::Up : PinSide::Other;
    case 4:
      if (text == "Left") return PinSide::Left;
      return text == "Down" ? PinSide::Down : PinSide::Other;
    case 5:
      return text == "Right" ? PinSide::Right : PinSide::Other;
    default:
      return PinSide::Other;
  }
}

WireShape ChooseShape(Vec3 S, Vec3 T, const PinClearance& Mo, const PinClearance& Mi) {
  // Mo belongs to the output and Mi to the input; swapping them changes the route. An output
  // facing any other way gets the plain corner, whatever the input's side.
  if (Mo.side != PinSide::Right) return WireShape::Default;
  switch (Mi.side) {
    case PinSide::Left:
      if (S.x >= T.x && S.y >= T.y) return WireShape::OutputRightInputLeft;
      if (S.x >= T.x && S.y <= T.y) return WireShape::OutputRightInputLeft2;
      if (S.x <= T.x) return WireShape::OutputRightInputLeft3;
      return WireShape::Default;  // only reachable with NaN coordinates
    // Level pins count as the output being above. The third row sees only what the first left
    // over, so there S.x <= T.x.
    case PinSide::Up:
      if (S.y >= T.y && S.x > T.x) return WireShape::OutputRightInputUp;
      if (S.y < T.y) return WireShape::OutputRightInputUp2;
      if (S.y >= T.y) return WireShape::OutputRightInputUp3;
      return WireShape::Default;
    case PinSide::Down: {
      // Three clearances below the input: with T.y = 2 and down = 1 the limit is -1, so S.y = -1
      // still takes the first row and S.y = -1.5 the second.
      float limit = T.y + Mi.down * -3.0f;
      if (S.y >= limit) return WireShape::OutputRightInputDown;
      if (S.y < limit) return WireShape::OutputRightInputDown3;
      return WireShape::Default;
    }
    default:
      return WireShape::Default;
  }
}

namespace {

// Shared by OutputRightInputLeft (detourY = S.y + up) and OutputRightInputLeft2
// (detourY = S.y - down): short four-point shape when the clearance columns or
// the detour row come within 0.5 of each other, else the six-point detour.
void BehindShape(Vec3 S, Vec3 T, const PinClearance& Mo, const PinClearance& Mi, float detourY,
                 std::vector<Vec3>& out) {
  float outColumn = S.x + Mo.right;
  float inColumn = T.x - Mi.left;
  // With S.x >= T.x and all clearances at 1, the columns lie at least 2 apart and the detour row
  // at least 1 from T.y, so the short form needs smaller or negative clearances.
  if (std::fabs(outColumn - inColumn) < 0.5f || std::fabs(detourY - T.y) < 0.5f) {
    out.push_back({S.x, S.y, S.z});
    out.push_back({outColumn, S.y, S.z});
    out.push_back({outColumn, T.y, T.z});
    out.push_back({T.x, T.y, T.z});
    return;
  }
  // For S = (5, 0), T = (0, -3), clearances of 1 and detourY = 1 the path is (5,0) (6,0) (6,1)
  // (-1,1) (-1,-3) (0,-3).
  out.push_back({S.x, S.y, S.z});
  out.push_back({outColumn, S.y, S.z});
  out.push_back({outColumn, detourY, S.z});
  out.push_back({inColumn, detourY, S.z});
  out.push_back({inColumn, T.y, T.z});
  out.push_back({T.x, T.y, T.z});
}

}  // namespace

void BuildShape(WireShape shape, Vec3 S, Vec3 T, const PinClearance& Mo, const PinClearance& Mi,
                std::vector<Vec3>& out) {
  out.clear();
  // Room for the longest shape (six points) at once: a load routes every wire,
  // and growing the list point by point would cost four allocations each.
  out.reserve(6);
  switch (shape) {
    case WireShape::OutputRightInputLeft:
      BehindShape(S, T, Mo, Mi, S.y + Mo.up, out);
      break;
    case WireShape::OutputRightInputLeft2:
      BehindShape(S, T, Mo, Mi, S.y - Mo.down, out);
      break;
    case WireShape::OutputRightInputLeft3: {
      // The difference in float, the comparison against 0.02 in double.
      float dy = std::fabs(S.y - T.y);
      if (static_cast<double>(dy) > 0.02) {
        float midX = (S.x + T.x) * 0.5f;
        out.push_back({S.x, S.y, S.z});
        out.push_back({midX, S.y, S.z});
        out.push_back({midX, T.y, T.z});
        out.push_back({T.x, T.y, T.z});
      } else {
        // Nearly level ends are joined directly, which avoids a tiny step at the middle.
        out.push_back({S.x, S.y, S.z});
        out.push_back({T.x, T.y, T.z});
      }
      break;
    }
    case WireShape::OutputRightInputUp: {
      float y1 = T.y > S.y + Mo.down ? S.y - Mo.up : S.y + Mo.down;
      out.push_back({S.x, S.y, S.z});
      out.push_back({S.x + Mo.right, S.y, S.z});
      out.push_back({S.x + Mo.right, y1, S.z});
      out.push_back({T.x, y1, S.z});
      out.push_back({T.x, T.y, T.z});
      break;
    }
    case WireShape::OutputRightInputUp2: {
      // The last leg must come down onto the input, so the row lies above T.
      float above = T.y + Mi.up;
      out.push_back({S.x, S.y, S.z});
      out.push_back({S.x + Mo.right, S.y, S.z});
      out.push_back({S.x + Mo.right, above, S.z});
      out.push_back({T.x, above, S.z});
      out.push_back({T.x, T.y, T.z});
      break;
    }
    case WireShape::OutputRightInputUp3:
      out.push_back({S.x, S.y, S.z});
      out.push_back({T.x, S.y, T.z});
      out.push_back({T.x, T.y, T.z});
      break;
    case WireShape::OutputRightInputDown: {
      // When S is almost in line with T, the column is measured from the input instead: S.x = 0.5,
      // T.x = 0 and clearances of 1 give 1, not 1.5.
      float x1 = std::fabs(S.x - T.x) < Mi.left ? T.x + Mi.right : S.x + Mo.right;
      float below = T.y - Mi.down;
      out.push_back({S.x, S.y, S.z});
      out.push_back({x1, S.y, S.z});
      out.push_back({x1, below, T.z});
      out.push_back({T.x, below, T.z});
      out.push_back({T.x, T.y, T.z});
      break;
    }
    case WireShape::OutputRightInputDown3:
      if (S.x > T.x) {
        float y1 = S.y - Mo.up;
        out.push_back({S.x, S.y, S.z});
        out.push_back({S.x + Mo.right, S.y, S.z});
        out.push_back({S.x + Mo.right, y1, S.z});
        out.push_back({T.x, y1, S.z});
        out.push_back({T.x, T.y, T.z});
      } else {
        out.push_back({S.x, S.y, S.z});
        out.push_back({T.x, S.y, S.z});
        out.push_back({T.x, T.y, T.z});
      }
      break;
    case WireShape::Default:
      out.push_back({S.x, S.y, S.z});
      out.push_back({S.x, T.y, T.z});
      out.push_back({T.x, T.y, T.z});
      break;
  }
  for (Vec3& p : out) p.z += 0.001f;
}

std::array<Vec3, 4> DrawCorneredAngle(Vec3 P, Vec3 Q) {
  float dx = P.x - Q.x;
  float dy = P.y - Q.y;
  Vec3 M{(P.x + Q.x) / 2.0f, (P.y + Q.y) / 2.0f, (P.z + Q.z) / 2.0f};
  if (std::fabs(dx) < std::fabs(dy)) {
    // For P = (0, 0) and Q = (2, 6), dx is -2 and h = 3 + 1 = 4. As |dx| < |dy|, h stays between
    // the two ends.
    float h = M.y - dx * 0.5f;
    return {P, Vec3{P.x, h, P.z}, Vec3{Q.x, h, Q.z}, Q};
  }
  float v = M.x + dx * 0.5f;
  return {P, Vec3{v, P.y, P.z}, Vec3{v, Q.y, Q.z}, Q};
}

void SortVector(Vec3 P, std::span<const Vec3> targets, std::vector<Vec3>& out) {
  // This overwrites the list before any target is read, so `targets` must not view `out`.
  out.assign(6 * targets.size() + 1, Vec3{});
  for (size_t i = 0; i < targets.size(); ++i) {
    std::array<Vec3, 4> e = DrawCorneredAngle(P, targets[i]);
    if (i == 0) {
      const Vec3 run[7] = {e[0], e[1], e[2], e[3], e[2], e[1], e[0]};
      for (size_t k = 0; k < 7; ++k) out[k] = run[k];
    } else {
      // Later runs omit the closing P because the next run starts with it; the last one ends at
      // e[1]. The second target fills indexes 7 to 12, the third 13 to 18.
      const Vec3 run[6] = {e[0], e[1], e[2], e[3], e[2], e[1]};
      for (size_t k = 0; k < 6; ++k) out[6 * i + 1 + k] = run[k];
    }
  }
}

}  // namespace tvx
