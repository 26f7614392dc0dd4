#pragma once
// How wires are drawn so that different nets never look connected. The routing
// puts wires from different sources on the same line (every vertical run of a
// wire sits halfway between its ends, so two wires between the same columns
// share it). Drawing only: the routed points stay as they are; this makes from
// them the polylines the screen shows.
//
// - Segments of different nets that overlap on one line are spread into lanes,
//   `laneSpacing` apart, centred on the routed line; segments of one net keep
//   one lane, so a net's shared run stays one line.
// - A wire's two ends stay on its pins: a wire whose end segment moved into a
//   lane gets a short step there.
// - A junction dot marks each point where a net branches (three or more
//   directions of one net meet); crossings of different nets get none.
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace tvx {

struct LaneWire {
  uint64_t net = 0;          // wires with the same net come from the same output
  std::vector<Vec2> points;  // the routed path, from output to input
};

struct WireDrawing {
  std::vector<std::vector<Vec2>> polylines;  // per wire, in input order
  std::vector<Vec2> junctions;               // branch points, each once
  std::vector<uint64_t> junctionNets;        // the net of each junction
};

inline constexpr float kDefaultLaneSpacing = 0.2f;  // world units

WireDrawing LayOutWires(const std::vector<LaneWire>& wires, float laneSpacing = kDefaultLaneSpacing);
// The same into `out`, reusing its memory.
void LayOutWires(const std::vector<LaneWire>& wires, float laneSpacing, WireDrawing& out);

}  // namespace tvx
