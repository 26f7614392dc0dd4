/*
 * Caches the wire layout between frames. Update gathers the drawable wires, compares them with the
 * last input and lays them out again only on a difference; PointsFor and dots then serve the
 * result. The parallel arrays input_, lines_ and the laid-out polylines share one index per wire.
 * Polylines are held as plain pointers, so Update has to run before the results are used in a
 * frame.
 */
#include "frontend/wire_drawing.h"

#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace tvx {

namespace {

// Sets line even when it returns false, so callers may use it only after true.
bool Drawn(const Object* wire, const Polyline*& line) {
  line = wire->activeInHierarchy() && !wire->destroyPending() ? wire->Get<Polyline>() : nullptr;
  return line != nullptr && line->enabled && line->points.size() >= 2;
}

uint64_t NetOf(const Object* wire) { return wire->parent() != nullptr ? wire->parent()->id() : wire->id(); }

}  // namespace

bool WireLaneCache::Unchanged(const std::vector<Object*>& wires) const {
  size_t k = 0;
  for (const Object* wire : wires) {
    const Polyline* line = nullptr;
    if (!Drawn(wire, line)) continue;
    // k counts drawable wires only, so a wire that is hidden, added, removed or reordered shifts
    // the match and forces a new layout. A changed parent shows up as a different net.
    if (k >= lines_.size() || lines_[k] != line || input_[k].net != NetOf(wire)) return false;
    const std::vector<Vec2>& seen = input_[k].points;
    if (seen.size() != line->points.size()) return false;
    for (size_t i = 0; i < seen.size(); ++i)
      if (seen[i].x != line->points[i].x || seen[i].y != line->points[i].y) return false;
    ++k;
  }
  // Catches wires missing from the end, which the loop alone would not notice.
  return k == lines_.size();
}

void WireLaneCache::Update(const Scene& scene) {
  // A circuit too large to lay out is drawn as routed: nothing is gathered.
  if (scene.CountWithTag("Line") > kMaxWires) {
    // With the index empty, PointsFor returns null for each wire, which tells the renderer to use
    // the routed points.
    input_.clear();
    lines_.clear();
    index_.clear();
    dots_.clear();
    return;
  }
  const std::vector<Object*> wires = scene.FindAllWithTag("Line");
  // Most frames no wire moved: compared in place, nothing is copied.
  if (Unchanged(wires)) return;
  next_.clear();
  nextLines_.clear();
  for (const Object* wire : wires) {
    const Polyline* line = nullptr;
    if (!Drawn(wire, line)) continue;
    // Wires hang under the pin hole of their output: one net per parent.
    LaneWire w;
    w.net = NetOf(wire);
    w.points.reserve(line->points.size());
    for (const Vec3& p : line->points) w.points.push_back({p.x, p.y});
    next_.push_back(std::move(w));
    nextLines_.push_back(line);
  }
  // Swapping keeps both sets of vectors and their capacity for the next rebuild.
  input_.swap(next_);
  lines_.swap(nextLines_);
  LayOutWires(input_, kDefaultLaneSpacing, drawing_);
  index_.clear();
  for (size_t i = 0; i < lines_.size(); ++i) index_[lines_[i]] = i;
  std::unordered_map<uint64_t, const Polyline*> firstOfNet;
  // emplace leaves an existing key alone, so each net keeps its first wire, and that wire gives
  // the net's dots their colour.
  for (size_t i = 0; i < input_.size(); ++i) firstOfNet.emplace(input_[i].net, lines_[i]);
  dots_.clear();
  for (size_t j = 0; j < drawing_.junctions.size(); ++j)
    dots_.push_back({drawing_.junctions[j], firstOfNet[drawing_.junctionNets[j]]});
}

// The pointer leads into the cached layout, so use it before the next Update, which may replace
// that layout.
const std::vector<Vec2>* WireLaneCache::PointsFor(const Polyline* line) const {
  const auto it = index_.find(line);
  return it != index_.end() ? &drawing_.polylines[it->second] : nullptr;
}

}  // namespace tvx
