// The drawing records of wires: different nets never share a line on screen,
// wire ends stay on their pins, and junction dots sit exactly where a net branches.
#include "wiring/wire_lanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace tvx {
namespace {

// Absorbs float rounding when coordinates are compared, and is also the largest shared length the
// overlap test accepts.
constexpr float kEps = 1e-4f;

// Compares each axis separately, so a point may be off by kEps in x and in y at once.
bool Near(Vec2 a, Vec2 b) { return std::abs(a.x - b.x) <= kEps && std::abs(a.y - b.y) <= kEps; }

std::string Text(Vec2 p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

// Length along which two drawn segments lie on top of each other (0 unless they
// are collinear and axis-parallel).
float Overlap(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  // A segment of no length counts as both horizontal and vertical, which the tests below use to
  // rule it out.
  const bool h1 = std::abs(a.y - b.y) <= kEps, h2 = std::abs(c.y - d.y) <= kEps;
  const bool v1 = std::abs(a.x - b.x) <= kEps, v2 = std::abs(c.x - d.x) <= kEps;
  // The shared length is the smaller right end minus the larger left end. For x ranges 0..4 and
  // 1..6 that is 4 - 1 = 3; for 0..2 and 3..5 it is 2 - 3 = -1, so a negative result measures a
  // gap and still passes an upper-bound check.
  if (h1 && h2 && !v1 && !v2 && std::abs(a.y - c.y) <= kEps)
    return std::min(std::max(a.x, b.x), std::max(c.x, d.x)) - std::max(std::min(a.x, b.x), std::min(c.x, d.x));
  if (v1 && v2 && !h1 && !h2 && std::abs(a.x - c.x) <= kEps)
    return std::min(std::max(a.y, b.y), std::max(c.y, d.y)) - std::max(std::min(a.y, b.y), std::min(c.y, d.y));
  return 0;
}

// One routed input with its expected dots; both table-driven tests run over the same list, so a
// new entry must satisfy the lane rules and the dot rules together.
struct Layout {
  // Printed with failures to tell which entry broke.
  const char* what;
  std::vector<LaneWire> wires;
  std::vector<Vec2> junctions;  // expected, any order
};

const std::vector<Layout>& Layouts() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid. In
  // the first entry net 1 covers y 0..4 and net 2 covers y 1..3 on x = 2, so drawing them as
  // routed would overlap by 2.
  static const std::vector<Layout> layouts = {
      {"two sources to two targets between the same columns share the middle vertical",
       {{1, {{0, 0}, {2, 0}, {2, 4}, {4, 4}}}, {2, {{0, 1}, {2, 1}, {2, 3}, {4, 3}}}},
       {}},
      {"one output to two inputs branches where the routes part",
       {{1, {{0, 0}, {2, 0}, {2, 4}, {4, 4}}}, {1, {{0, 0}, {2, 0}, {2, -3}, {4, -3}}}},
       {{2, 0}}},
      {"a branch off a straight trunk",
       {{7, {{0, 0}, {3, 0}, {3, 2}}}, {7, {{0, 0}, {6, 0}}}},
       {{3, 0}}},
      {"different nets crossing get no dot and stay where they are",
       {{1, {{0, 0}, {4, 0}}}, {2, {{2, -2}, {2, 2}}}},
       {}},
      {"a branching net beside another net on its trunk line: the dot follows the lane",
       {{1, {{0, 0}, {2, 0}, {2, 4}}}, {1, {{0, 0}, {5, 0}}}, {2, {{1, 0}, {6, 0}}}},
       {{2, -0.5f * kDefaultLaneSpacing}}},
      {"three nets on one vertical line",
       {{1, {{0, 0}, {2, 0}, {2, 6}, {4, 6}}},
        {2, {{0, 1}, {2, 1}, {2, 5}, {4, 5}}},
        {3, {{0, 2}, {2, 2}, {2, 7}, {4, 7}}}},
       {}},
      {"collinear runs of different nets with a gap between them",
       {{1, {{0, 0}, {2, 0}}}, {2, {{3, 0}, {5, 0}}}},
       {}},
      {"repeated points, as a step of no length leaves them",
       {{1, {{0, 0}, {2, 0}, {2, 0}, {2, 4}, {4, 4}}}, {2, {{0, 1}, {2, 1}, {2, 1}, {2, 3}, {4, 3}}}},
       {}},
  };
  return layouts;
}

TEST(WireLanes, DifferentNetsNeverOverlapAndEndsStayOnTheirPins) {
  for (const Layout& layout : Layouts()) {
    const WireDrawing d = LayOutWires(layout.wires);
    // Stops the test here on a mismatch, because the wire index is used on both lists below.
    ASSERT_EQ(d.polylines.size(), layout.wires.size()) << layout.what;
    for (size_t w = 0; w < layout.wires.size(); ++w) {
      const std::vector<Vec2>& line = d.polylines[w];
      ASSERT_GE(line.size(), 2u) << layout.what;
      EXPECT_TRUE(Near(line.front(), layout.wires[w].points.front())) << layout.what << " wire " << w;
      EXPECT_TRUE(Near(line.back(), layout.wires[w].points.back())) << layout.what << " wire " << w;
      for (size_t k = 0; k + 1 < line.size(); ++k) {
        // Moving a run onto a lane must not leave a slanted joint. Overlap returns 0 for slanted
        // segments, so without this check they would slip past the comparison below.
        const bool axisParallel =
            std::abs(line[k].x - line[k + 1].x) <= kEps || std::abs(line[k].y - line[k + 1].y) <= kEps;
        EXPECT_TRUE(axisParallel) << layout.what << " wire " << w << " at " << Text(line[k]);
      }
    }
    for (size_t w = 0; w < layout.wires.size(); ++w)
      for (size_t v = w + 1; v < layout.wires.size(); ++v) {
        // Wires of one net may lie on top of each other, as the shared trunk of a branch does.
        if (layout.wires[w].net == layout.wires[v].net) continue;
        const auto& a = d.polylines[w];
        const auto& b = d.polylines[v];
        for (size_t i = 0; i + 1 < a.size(); ++i)
          for (size_t j = 0; j + 1 < b.size(); ++j)
            EXPECT_LE(Overlap(a[i], a[i + 1], b[j], b[j + 1]), kEps)
                << layout.what << ": wires " << w << " and " << v << " at " << Text(a[i]) << "-" << Text(a[i + 1]);
      }
  }
}

TEST(WireLanes, JunctionDotsExactlyAtBranchPoints) {
  for (const Layout& layout : Layouts()) {
    const WireDrawing d = LayOutWires(layout.wires);
    ASSERT_EQ(d.junctions.size(), d.junctionNets.size());
    // The equal count rules out extra or doubled dots, and the search below rules out misplaced
    // ones; together they make the match exact in any order.
    EXPECT_EQ(d.junctions.size(), layout.junctions.size()) << layout.what;
    for (const Vec2& expected : layout.junctions) {
      const bool found = std::any_of(d.junctions.begin(), d.junctions.end(), [&](Vec2 j) { return Near(j, expected); });
      EXPECT_TRUE(found) << layout.what << ": no dot at " << Text(expected);
    }
  }
}

TEST(WireLanes, ANetAloneOnItsLinesIsDrawnAsRouted) {
  // Nothing to keep apart: the drawn polyline is the routed one, point for point.
  const std::vector<LaneWire> wires = {{1, {{0, 0}, {2, 0}, {2, 4}, {4, 4}}}, {1, {{0, 0}, {2, 0}, {2, -3}}},
                                       {2, {{10, 0}, {12, 0}}}};
  const WireDrawing d = LayOutWires(wires);
  for (size_t w = 0; w < wires.size(); ++w) {
    // Must hold before the points are compared by index; it also fails if a needless bend was
    // added.
    ASSERT_EQ(d.polylines[w].size(), wires[w].points.size()) << w;
    for (size_t k = 0; k < wires[w].points.size(); ++k) EXPECT_TRUE(Near(d.polylines[w][k], wires[w].points[k]));
  }
  // Lanes are the spacing apart, centred on the routed line.
  const WireDrawing spread = LayOutWires({{1, {{0, 0}, {0, 4}}}, {2, {{0, 1}, {0, 5}}}}, 0.5f);
  // With two lanes 0.5 apart, the offsets from x = 0 are -0.25 and +0.25. Index 1 is the first
  // point after the starting pin, already on the lane.
  EXPECT_FLOAT_EQ(spread.polylines[0][1].x, -0.25f);
  EXPECT_FLOAT_EQ(spread.polylines[1][1].x, 0.25f);
}

}  // namespace
}  // namespace tvx
