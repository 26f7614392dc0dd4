#pragma once
// The wires of a scene as the screen draws them: the lanes and junction dots of
// wiring/wire_lanes over every wire's routed points, worked out again only when
// some wire's points or its source changed.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "wiring/wire_lanes.h"

namespace tvx {

class Object;
class Polyline;
class Scene;

class WireLaneCache {
 public:
  // Above this many wires, wires are drawn as routed (the layout would cost more
  // than the frame).
  static constexpr size_t kMaxWires = 4000;

  void Update(const Scene& scene);
  // The drawn points of a wire's polyline, or null to draw its own points.
  const std::vector<Vec2>* PointsFor(const Polyline* line) const;
  // Junction dots, each with a wire of its net (for its colour).
  struct Dot {
    Vec2 at;
    const Polyline* wire;
  };
  const std::vector<Dot>& dots() const { return dots_; }

 private:
  // Whether `wires` are drawn from exactly the points laid out last time.
  bool Unchanged(const std::vector<Object*>& wires) const;
  std::vector<LaneWire> input_;
  std::vector<const Polyline*> lines_;
  std::unordered_map<const Polyline*, size_t> index_;
  WireDrawing drawing_;
  std::vector<Dot> dots_;
  std::vector<LaneWire> next_;
  std::vector<const Polyline*> nextLines_;
};

}  // namespace tvx
