/*
 * Plain float aggregates with by-value, component-wise arithmetic; nothing is range-checked, so
 * NaN and infinity pass through.
 */
#pragma once
// Small value types shared by the runtime and every behaviour.
#include <cmath>

namespace tvx {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  // Exact, without tolerance: 0 equals -0, and a NaN component makes a vector unequal even to
  // itself.
  friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
};

// Object compares these with memcmp to detect placement changes, so a new member must not
// introduce padding bytes.
struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

// hypot avoids overflow in the intermediate squares; (0, 0) to (3, 4) gives 5.
inline float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// RGBA in 0..1.
struct Color {
  // Omitted components become 1, so {0, 0, 0} is opaque black.
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color& p, const Color& q) {
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
  }
  friend bool operator!=(const Color& p, const Color& q) { return !(p == q); }
};

namespace colors {
inline constexpr Color kGreen{0, 1, 0, 1};
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlue{0, 0, 1, 1};
inline constexpr Color kRed{1, 0, 0, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
}  // namespace colors

}  // namespace tvx
