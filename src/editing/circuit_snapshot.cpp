#include "editing/circuit_snapshot.h"

#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "names/app_names.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "simulation/component_factory.h"
#include "simulation/component_label.h"
#include "simulation/pin_records.h"
#include "wiring/connect.h"
#include "wiring/destroy_component.h"
#include "wiring/line.h"
#include "wiring/line_generator_v2.h"
#include "wiring/pin_click.h"

namespace tvx {

namespace {

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SamePart(const ComponentRecord& a, const ComponentRecord& b) {
  return a.type == b.type && SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && a.label == b.label;
}

bool SameWire(const WireRecord& a, const WireRecord& b) {
  return a.from == b.from && a.fromChild == b.fromChild && a.target == b.target && a.targetChild == b.targetChild;
}

// "12" -> 12; anything but plain decimal digits below `count` -> none.
std::optional<size_t> SectionIndex(std::string_view text, size_t count) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  size_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<size_t>(c - '0');
  }
  return n < count ? std::optional<size_t>(n) : std::nullopt;
}

Object* PinHoleOf(Object* component, const std::string& pin) {
  Object* p = component != nullptr ? component->FindChild(pin) : nullptr;
  Object* hole = p != nullptr ? p->FindChild(kPinHoleName) : nullptr;
  return hole != nullptr && hole->Get<PinClick>() != nullptr ? hole : nullptr;
}

// Each wire through the connection attempt, its ends numbered in `bySection`.
bool MakeWires(Scene& scene, const std::vector<Object*>& bySection, const std::vector<WireRecord>& wires,
               size_t first) {
  bool ok = true;
  for (size_t j = first; j < wires.size(); ++j) {
    const WireRecord& w = wires[j];
    const std::optional<size_t> from = SectionIndex(w.from, bySection.size());
    const std::optional<size_t> to = SectionIndex(w.target, bySection.size());
    Object* out = from ? PinHoleOf(bySection[*from], w.fromChild) : nullptr;
    Object* in = to ? PinHoleOf(bySection[*to], w.targetChild) : nullptr;
    if (out == nullptr || in == nullptr || !Connect(scene, out, in).connected()) ok = false;
  }
  return ok;
}

// Removes one wire object through the deletion rules of its output.
void RemoveWire(Object* wire) {
  Object* hole = wire != nullptr ? wire->parent() : nullptr;
  LineGeneratorV2* output = hole != nullptr ? hole->Get<LineGeneratorV2>() : nullptr;
  if (output == nullptr) return;
  const std::vector<ObjRef>& targets = output->Targets;
  for (size_t k = 0; k < targets.size(); ++k)
    if (targets[k].get() == wire) {
      output->DeleteLineToDestroyComponent(static_cast<int>(k));
      return;
    }
}

// Removes a part with its wires through the deletion rules (its object goes at
// the end of the frame; until then captures pass over it).
void RemovePart(Object* component) {
  auto* destroy = component->Get<DestroyComponent>();
  if (destroy == nullptr || !destroy->RemoveWithWires()) component->Destroy();
}

}  // namespace

bool CaptureCircuit(const Scene& scene, CircuitSnapshot& out) {
  out = CircuitSnapshot{};
  Object* project = scene.FindWithTag(kProjectTag);
  if (project == nullptr) return false;
  ProjectDocument& doc = out.document;
  doc.name = project->name();
  Object* cameraObject = scene.Find(kMainCameraName);
  if (cameraObject == nullptr) cameraObject = scene.MainCameraObject();
  if (const Camera* camera = cameraObject != nullptr ? cameraObject->Get<Camera>() : nullptr) {
    const Vec3 eye = cameraObject->WorldPosition();
    doc.cameraX = eye.x;
    doc.cameraY = eye.y;
    doc.cameraZ = eye.z;
    doc.cameraSize = camera->orthographicSize;
  }
  std::unordered_map<const Object*, size_t> section;
  section.reserve(project->childCount());
  doc.components.reserve(project->childCount());
  out.components.reserve(project->childCount());
  for (size_t i = 0; i < project->childCount(); ++i) {
    Object* c = project->child(i);
    if (c->destroyPending()) continue;
    const ComponentName* type = c->Get<ComponentName>();
    if (type == nullptr) return (out = CircuitSnapshot{}, false);
    const Vec3 p = c->WorldPosition();
    section.emplace(c, doc.components.size());
    doc.components.push_back({type->CompoName, p.x, p.y, p.z, LabelOf(*c)});
    out.components.push_back(c);
  }
  const auto end = [&](Object* hole, std::string& component, std::string& pin) {
    Object* p = hole != nullptr ? hole->parent() : nullptr;
    Object* c = p != nullptr ? p->parent() : nullptr;
    const auto it = c != nullptr ? section.find(c) : section.end();
    if (it == section.end()) return false;
    component = std::to_string(it->second);
    pin = p->name();
    return true;
  };
  const std::vector<Object*> lines = scene.FindAllWithTag(kLineTag);
  doc.wires.reserve(lines.size());
  out.wires.reserve(lines.size());
  for (Object* line : lines) {
    if (line->destroyPending()) continue;
    const Line* wire = line->Get<Line>();
    WireRecord w;
    if (wire == nullptr || !end(line->parent(), w.from, w.fromChild) ||
        !end(wire->TargetPos.get(), w.target, w.targetChild))
      return (out = CircuitSnapshot{}, false);
    doc.wires.push_back(std::move(w));
    out.wires.push_back(line);
  }
  return true;
}

bool SameCircuit(const ProjectDocument& a, const ProjectDocument& b) {
  if (a.components.size() != b.components.size() || a.wires.size() != b.wires.size()) return false;
  for (size_t i = 0; i < a.components.size(); ++i)
    if (!SamePart(a.components[i], b.components[i])) return false;
  for (size_t j = 0; j < a.wires.size(); ++j)
    if (!SameWire(a.wires[j], b.wires[j])) return false;
  return true;
}

size_t DocumentBytes(const ProjectDocument& document) {
  size_t bytes = sizeof document + document.name.size();
  for (const ComponentRecord& c : document.components) bytes += sizeof c + c.type.capacity();
  for (const WireRecord& w : document.wires)
    bytes += sizeof w + w.from.capacity() + w.fromChild.capacity() + w.target.capacity() + w.targetChild.capacity();
  return bytes;
}

std::vector<Object*> AppendParts(Scene& scene, const ComponentTemplates& templates,
                                 const std::vector<ComponentRecord>& records, const std::vector<WireRecord>& wires,
                                 bool& ok) {
  ok = true;
  std::vector<Object*> made;
  Object* project = scene.FindWithTag(kProjectTag);
  if (project == nullptr) {
    ok = false;
    return made;
  }
  size_t base = 0;
  for (size_t i = 0; i < project->childCount(); ++i) base += project->child(i)->destroyPending() ? 0 : 1;
  std::vector<ObjRef> created;
  for (size_t i = 0; i < records.size(); ++i) {
    const ComponentRecord& r = records[i];
    Object* c = GenerateCompoNamed(scene, project, templates, created, r.type, r.x, r.y, r.z, std::to_string(base + i));
    if (c == nullptr)
      ok = false;
    else
      SetLabel(*c, r.label);
    made.push_back(c);
  }
  if (!MakeWires(scene, made, wires, 0)) ok = false;
  std::vector<Object*> live;
  for (Object* c : made)
    if (c != nullptr) live.push_back(c);
  return ok ? made : live;
}

bool RestoreCircuit(Scene& scene, const ComponentTemplates& templates, const ProjectDocument& target) {
  CircuitSnapshot now;
  if (!CaptureCircuit(scene, now)) return false;
  const ProjectDocument& cur = now.document;
  if (SameCircuit(cur, target)) return true;
  const size_t n = cur.components.size(), m = cur.wires.size();
  const size_t tn = target.components.size(), tm = target.wires.size();

  // The same parts and wires, some of them moved.
  bool samePartsAndWires = n == tn && m == tm;
  for (size_t i = 0; samePartsAndWires && i < n; ++i) samePartsAndWires = cur.components[i].type == target.components[i].type;
  for (size_t j = 0; samePartsAndWires && j < m; ++j) samePartsAndWires = SameWire(cur.wires[j], target.wires[j]);
  if (samePartsAndWires) {
    for (size_t i = 0; i < n; ++i) {
      const ComponentRecord& t = target.components[i];
      if (SamePart(cur.components[i], t)) continue;
      now.components[i]->SetWorldPosition({t.x, t.y, t.z});
      SetLabel(*now.components[i], t.label);
    }
    return true;  // nothing but positions and labels was touched
  } else {
    // The target keeps some of these parts and wires, in their order, and adds
    // nothing: remove the rest.
    std::vector<size_t> keep(tn);
    size_t i = 0;
    bool subset = tn <= n && tm <= m;
    for (size_t k = 0; subset && k < tn; ++k) {
      while (i < n && !SamePart(cur.components[i], target.components[k])) ++i;
      if (i == n) subset = false;
      else keep[k] = i++;
    }
    std::vector<bool> wireKept(m, false);
    size_t j = 0;
    for (size_t k = 0; subset && k < tm; ++k) {
      const WireRecord& t = target.wires[k];
      const std::optional<size_t> from = SectionIndex(t.from, tn), to = SectionIndex(t.target, tn);
      if (!from || !to) {
        subset = false;
        break;
      }
      const WireRecord mapped{std::to_string(keep[*from]), t.fromChild, std::to_string(keep[*to]), t.targetChild};
      while (j < m && !SameWire(cur.wires[j], mapped)) ++j;
      if (j == m) subset = false;
      else wireKept[j++] = true;
    }
    // Or the target is these parts and wires with more after them: add those.
    bool extends = n <= tn && m <= tm;
    for (size_t k = 0; extends && k < n; ++k) extends = SamePart(cur.components[k], target.components[k]);
    for (size_t k = 0; extends && k < m; ++k) extends = SameWire(cur.wires[k], target.wires[k]);

    if (subset) {
      std::vector<bool> partKept(n, false);
      for (size_t k : keep) partKept[k] = true;
      for (size_t w = 0; w < m; ++w)
        if (!wireKept[w]) RemoveWire(now.wires[w]);
      for (size_t c = n; c-- > 0;)
        if (!partKept[c]) RemovePart(now.components[c]);
    } else if (extends) {
      Object* project = scene.FindWithTag(kProjectTag);
      std::vector<Object*> bySection = now.components;
      std::vector<ObjRef> created;
      for (size_t k = n; k < tn; ++k) {
        const ComponentRecord& r = target.components[k];
        Object* c = GenerateCompoNamed(scene, project, templates, created, r.type, r.x, r.y, r.z, std::to_string(k));
        if (c != nullptr) SetLabel(*c, r.label);
        bySection.push_back(c);
      }
      MakeWires(scene, bySection, target.wires, m);
    } else {
      // Anything else: the circuit is built again, as a load builds it.
      for (Object* c : now.components) c->Destroy();
      bool ok = true;
      AppendParts(scene, templates, target.components, target.wires, ok);
    }
  }
  CircuitSnapshot after;
  return CaptureCircuit(scene, after) && SameCircuit(after.document, target);
}

}  // namespace tvx
