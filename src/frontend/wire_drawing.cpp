#include "frontend/wire_drawing.h"

#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace tvx {

namespace {

bool SameInput(const std::vector<LaneWire>& a, const std::vector<LaneWire>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].net != b[i].net || a[i].points != b[i].points) return false;
  return true;
}

}  // namespace

void WireLaneCache::Update(const Scene& scene) {
  next_.clear();
  nextLines_.clear();
  for (const Object* wire : scene.FindAllWithTag("Line")) {
    if (!wire->activeInHierarchy() || wire->destroyPending()) continue;
    const Polyline* line = wire->Get<Polyline>();
    if (line == nullptr || !line->enabled || line->points.size() < 2) continue;
    // Wires hang under the pin hole of their output: one net per parent.
    LaneWire w;
    w.net = wire->parent() != nullptr ? wire->parent()->id() : wire->id();
    w.points.reserve(line->points.size());
    for (const Vec3& p : line->points) w.points.push_back({p.x, p.y});
    next_.push_back(std::move(w));
    nextLines_.push_back(line);
  }
  if (next_.size() > kMaxWires) {
    input_.clear();
    lines_.clear();
    index_.clear();
    dots_.clear();
    return;
  }
  if (nextLines_ == lines_ && SameInput(next_, input_)) return;
  input_.swap(next_);
  lines_.swap(nextLines_);
  LayOutWires(input_, kDefaultLaneSpacing, drawing_);
  index_.clear();
  for (size_t i = 0; i < lines_.size(); ++i) index_[lines_[i]] = i;
  std::unordered_map<uint64_t, const Polyline*> firstOfNet;
  for (size_t i = 0; i < input_.size(); ++i) firstOfNet.emplace(input_[i].net, lines_[i]);
  dots_.clear();
  for (size_t j = 0; j < drawing_.junctions.size(); ++j)
    dots_.push_back({drawing_.junctions[j], firstOfNet[drawing_.junctionNets[j]]});
}

const std::vector<Vec2>* WireLaneCache::PointsFor(const Polyline* line) const {
  const auto it = index_.find(line);
  return it != index_.end() ? &drawing_.polylines[it->second] : nullptr;
}

}  // namespace tvx
