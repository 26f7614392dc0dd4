#include "wiring/wire_lanes.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>

namespace tvx {

namespace {

// Points closer than this count as the same (routes are built from the same
// float sums, so shared points agree to far better than this).
constexpr float kSame = 1e-4f;

enum class Axis : uint8_t { Horizontal, Vertical, Other, None };

Axis AxisOf(Vec2 a, Vec2 b) {
  const bool sameX = std::abs(a.x - b.x) <= kSame, sameY = std::abs(a.y - b.y) <= kSame;
  if (sameX && sameY) return Axis::None;
  if (sameY) return Axis::Horizontal;
  if (sameX) return Axis::Vertical;
  return Axis::Other;
}

// A straight run of one wire on one axis-parallel line.
struct Run {
  int axis;          // 0 horizontal, 1 vertical
  long long line;    // the line's y (horizontal) or x (vertical), in steps of kSame
  float from, to;    // along the line, from < to
  uint64_t net;
  size_t wire, segment;
};

long long Key(float v) { return std::llround(static_cast<double>(v) / kSame); }

// Lanes for the runs of every line: runs of one line that overlap, directly or
// through others, form a cluster; each net of a cluster takes its own lane, in
// order of the nets' first run along the line.
void AssignLanes(std::vector<Run>& runs, float spacing, std::vector<std::vector<float>>& offsets) {
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
    return std::tie(a.axis, a.line, a.from, a.to, a.net, a.wire, a.segment) <
           std::tie(b.axis, b.line, b.from, b.to, b.net, b.wire, b.segment);
  });
  std::vector<uint64_t> nets;
  size_t begin = 0;
  while (begin < runs.size()) {
    size_t end = begin + 1;
    float reach = runs[begin].to;
    while (end < runs.size() && runs[end].axis == runs[begin].axis && runs[end].line == runs[begin].line &&
           runs[end].from < reach - kSame)
      reach = std::max(reach, runs[end++].to);
    if (end - begin == 1) {  // alone on its stretch of line: stays
      begin = end;
      continue;
    }
    nets.clear();
    for (size_t k = begin; k < end; ++k)
      if (std::find(nets.begin(), nets.end(), runs[k].net) == nets.end()) nets.push_back(runs[k].net);
    if (nets.size() > 1) {
      for (size_t k = begin; k < end; ++k) {
        const size_t lane = static_cast<size_t>(std::find(nets.begin(), nets.end(), runs[k].net) - nets.begin());
        offsets[runs[k].wire][runs[k].segment] = (static_cast<float>(lane) - 0.5f * (nets.size() - 1)) * spacing;
      }
    }
    begin = end;
  }
}

// The directions (of 8) a drawn segment leaves `p` in, when `p` lies on it.
void DirectionsAt(Vec2 p, Vec2 a, Vec2 b, uint8_t& seen) {
  const auto dir = [](Vec2 from, Vec2 to) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    // Axis-parallel, as nearly every run is: no angle needed.
    if (std::abs(dy) <= kSame) return dx > 0 ? 0 : 4;
    if (std::abs(dx) <= kSame) return dy > 0 ? 2 : 6;
    const float angle = std::atan2(dy, dx);
    return static_cast<int>(std::lround(angle / (3.14159265f / 4))) & 7;
  };
  const bool atA = std::abs(p.x - a.x) <= kSame && std::abs(p.y - a.y) <= kSame;
  const bool atB = std::abs(p.x - b.x) <= kSame && std::abs(p.y - b.y) <= kSame;
  if (atA && atB) return;
  if (atA) {
    seen |= static_cast<uint8_t>(1u << dir(a, b));
    return;
  }
  if (atB) {
    seen |= static_cast<uint8_t>(1u << dir(b, a));
    return;
  }
  // Inside: on the segment's line and between its ends.
  const float ex = b.x - a.x, ey = b.y - a.y;
  const float len2 = ex * ex + ey * ey;
  const float t = ((p.x - a.x) * ex + (p.y - a.y) * ey) / len2;
  if (t <= 0 || t >= 1) return;
  const float cx = a.x + t * ex - p.x, cy = a.y + t * ey - p.y;
  if (cx * cx + cy * cy > kSame * kSame) return;
  seen |= static_cast<uint8_t>(1u << dir(p, b));
  seen |= static_cast<uint8_t>(1u << dir(p, a));
}

}  // namespace

void LayOutWires(const std::vector<LaneWire>& wires, float spacing, WireDrawing& out) {
  out.polylines.resize(wires.size());
  out.junctions.clear();
  out.junctionNets.clear();

  // 0. Each path without repeated points (routes repeat a corner where a step
  // has no length).
  std::vector<std::vector<Vec2>> paths(wires.size());
  for (size_t w = 0; w < wires.size(); ++w)
    for (const Vec2& q : wires[w].points)
      if (paths[w].empty() || AxisOf(paths[w].back(), q) != Axis::None) paths[w].push_back(q);

  // 1. Runs by line, and each segment's offset across its line (0: stays).
  std::vector<std::vector<float>> offsets(wires.size());
  std::vector<std::vector<Axis>> axes(wires.size());
  std::vector<Run> runs;
  for (size_t w = 0; w < wires.size(); ++w) {
    const std::vector<Vec2>& p = paths[w];
    const size_t segments = p.size() > 1 ? p.size() - 1 : 0;
    offsets[w].assign(segments, 0.0f);
    axes[w].resize(segments);
    for (size_t s = 0; s < segments; ++s) {
      const Axis axis = AxisOf(p[s], p[s + 1]);
      axes[w][s] = axis;
      if (axis == Axis::Horizontal)
        runs.push_back({0, Key(p[s].y), std::min(p[s].x, p[s + 1].x), std::max(p[s].x, p[s + 1].x), wires[w].net, w, s});
      else if (axis == Axis::Vertical)
        runs.push_back({1, Key(p[s].x), std::min(p[s].y, p[s + 1].y), std::max(p[s].y, p[s + 1].y), wires[w].net, w, s});
    }
  }
  AssignLanes(runs, spacing, offsets);

  // 2. Polylines: every segment moved across by its offset; corners where both
  // neighbours moved meet where the moved lines cross, a pin end stays put.
  const auto shift = [&](size_t w, size_t s) -> Vec2 {
    const float o = offsets[w][s];
    if (axes[w][s] == Axis::Horizontal) return {0, o};
    if (axes[w][s] == Axis::Vertical) return {o, 0};
    return {};
  };
  const auto push = [](std::vector<Vec2>& line, Vec2 p) {
    if (!line.empty() && std::abs(line.back().x - p.x) <= kSame && std::abs(line.back().y - p.y) <= kSame) return;
    line.push_back(p);
  };
  for (size_t w = 0; w < wires.size(); ++w) {
    const std::vector<Vec2>& p = paths[w];
    std::vector<Vec2>& line = out.polylines[w];
    line.clear();
    if (p.empty()) continue;
    push(line, p.front());
    const size_t segments = offsets[w].size();
    for (size_t s = 0; s < segments; ++s) {
      const Vec2 o = shift(w, s);
      // Where this segment starts: met by the previous one's shift when the two
      // are perpendicular, else a step from where the previous one ended.
      Vec2 start = p[s] + o;
      if (s > 0) {
        const Axis a = axes[w][s - 1], b = axes[w][s];
        const Vec2 prev = shift(w, s - 1);
        if ((a == Axis::Horizontal && b == Axis::Vertical) || (a == Axis::Vertical && b == Axis::Horizontal)) {
          start = p[s] + o + prev;
          line.back() = start;  // the previous segment ends there too
        } else {
          push(line, p[s] + prev);
        }
      }
      push(line, start);
      push(line, p[s + 1] + o);
    }
    push(line, p.back());
  }

  // 3. Junctions, net by net, on the drawn lines.
  std::unordered_map<uint64_t, std::vector<size_t>> byNet;
  for (size_t w = 0; w < wires.size(); ++w) byNet[wires[w].net].push_back(w);
  std::vector<uint64_t> nets;
  for (const auto& [net, members] : byNet)
    if (members.size() > 1) nets.push_back(net);
  std::sort(nets.begin(), nets.end());
  for (uint64_t net : nets) {
    const std::vector<size_t>& members = byNet[net];
    const size_t netStart = out.junctions.size();  // a dot is looked for among its own net's only
    for (size_t w : members) {
      for (const Vec2& candidate : out.polylines[w]) {
        uint8_t seen = 0;
        for (size_t v : members) {
          const std::vector<Vec2>& l = out.polylines[v];
          for (size_t k = 0; k + 1 < l.size(); ++k) DirectionsAt(candidate, l[k], l[k + 1], seen);
        }
        int count = 0;
        for (uint8_t bits = seen; bits != 0; bits &= static_cast<uint8_t>(bits - 1)) ++count;
        if (count < 3) continue;
        bool known = false;
        for (size_t j = netStart; j < out.junctions.size() && !known; ++j)
          known = std::abs(out.junctions[j].x - candidate.x) <= kSame &&
                  std::abs(out.junctions[j].y - candidate.y) <= kSame;
        if (!known) {
          out.junctions.push_back(candidate);
          out.junctionNets.push_back(net);
        }
      }
    }
  }
}

WireDrawing LayOutWires(const std::vector<LaneWire>& wires, float laneSpacing) {
  WireDrawing out;
  LayOutWires(wires, laneSpacing, out);
  return out;
}

}  // namespace tvx
