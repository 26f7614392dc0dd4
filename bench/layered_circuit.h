#pragma once
// The layered circuit every figure in bench/ and bench/peers/ is measured on.
//
// N gates in rows of 64. Gate (r, c) reads the previous row's outputs at c and
// c + 1 (wrapping within the row); row 0 reads a toggling source (a NOT gate whose
// output is wired back to its input). About half the gates are XOR, a quarter NOT
// (reading only c), a quarter AND. One frame is one unit-delay cycle: every gate
// reads what its inputs held at the end of the last frame. Everything starts low.
//
// The same generator makes the project file (component 0 is the source, gate i is
// component i + 1) and the flat-array floor. bench/peers/run_peers.py makes the
// same circuit for other simulators (and our project file, byte for byte the same);
// keep the two in step.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "storage/project_format.h"

namespace tvx::bench {

constexpr size_t kRowWidth = 64;

enum class GateKind : uint8_t { Xor, Not, And };

// Kind of gate i: XOR, XOR, NOT, AND repeating, shifted by one per row so that
// columns mix kinds too.
inline GateKind KindOf(size_t i) {
  switch ((i + i / kRowWidth) % 4) {
    case 0:
    case 1: return GateKind::Xor;
    case 2: return GateKind::Not;
    default: return GateKind::And;
  }
}
inline const char* TypeName(GateKind k) { return k == GateKind::Xor ? "XOR" : k == GateKind::Not ? "NOT" : "AND"; }

// Inputs of gate i: indexes of gates, or -1 for the source.
inline int64_t InputA(size_t i) {
  if (i < kRowWidth) return -1;
  const size_t row = i / kRowWidth, c = i % kRowWidth;
  return static_cast<int64_t>((row - 1) * kRowWidth + c);
}
inline int64_t InputB(size_t i) {
  if (i < kRowWidth) return -1;
  const size_t row = i / kRowWidth, c = (i % kRowWidth + 1) % kRowWidth;
  return static_cast<int64_t>((row - 1) * kRowWidth + c);
}

// The circuit as a project: component 0 the source, gate i component i + 1.
inline ProjectDocument LayeredProject(size_t n) {
  ProjectDocument d;
  d.name = "Layered" + std::to_string(n);
  d.components.reserve(n + 1);
  d.wires.reserve(2 * n + 1);
  d.components.push_back({"NOT", -8.0f, 0.0f, 0});
  d.wires.push_back({"0", "Y", "0", "A"});
  auto section = [](int64_t gate) { return std::to_string(gate + 1); };
  for (size_t i = 0; i < n; ++i) {
    const GateKind k = KindOf(i);
    d.components.push_back({TypeName(k), 6.0f * static_cast<float>(i % kRowWidth),
                            -5.0f * static_cast<float>(i / kRowWidth), 0});
    const std::string self = section(static_cast<int64_t>(i));
    d.wires.push_back({section(InputA(i)), "Y", self, "A"});
    if (k != GateKind::Not) d.wires.push_back({section(InputB(i)), "Y", self, "B"});
  }
  return d;
}

// The floor: the same circuit as flat arrays, evaluate every gate, then copy
// every output to the levels the next frame reads.
class FlatLayered {
 public:
  explicit FlatLayered(size_t n) : kind_(n), a_(n), b_(n), now_(n + 1, 0), next_(n + 1, 0) {
    // Level slot 0 is the source, slot i + 1 gate i.
    for (size_t i = 0; i < n; ++i) {
      kind_[i] = KindOf(i);
      a_[i] = static_cast<uint32_t>(InputA(i) + 1);
      b_[i] = static_cast<uint32_t>(InputB(i) + 1);
    }
  }
  void Frame() {
    const size_t n = kind_.size();
    const uint8_t* in = now_.data();
    uint8_t* out = next_.data();
    out[0] = !in[0];
    for (size_t i = 0; i < n; ++i) {
      const uint8_t x = in[a_[i]], y = in[b_[i]];
      switch (kind_[i]) {
        case GateKind::Xor: out[i + 1] = x ^ y; break;
        case GateKind::Not: out[i + 1] = !x; break;
        case GateKind::And: out[i + 1] = x & y; break;
      }
    }
    std::copy(next_.begin(), next_.end(), now_.begin());  // next frame reads what this one wrote
  }
  const std::vector<uint8_t>& levels() const { return now_; }

 private:
  std::vector<GateKind> kind_;
  std::vector<uint32_t> a_, b_;
  std::vector<uint8_t> now_, next_;
};

}  // namespace tvx::bench
