/*
 * Moves a circuit between scene objects and plain records, in both directions. A part is known by
 * its section, its place among the project's children that are not waiting for destruction, and
 * wires name their ends by that number, so parts must exist in order before wires can be made.
 * CaptureCompact does the reading for both capture and restore. RestoreCircuit compares that
 * reading with the target, picks the route that disturbs the fewest objects, and after any route
 * that adds or removes objects reads the scene again to judge the result.
 */
#include "editing/circuit_snapshot.h"

#include <optional>
#include <string_view>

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

// Null at any step (no part, no such pin, no hole, a hole without PinClick) gives null, so callers
// can pass the empty slot of a part that could not be made.
Object* PinHoleOf(Object* component, std::string_view pin) {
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
    const std::optional<size_t> from = SectionNumber(w.from, bySection.size());
    const std::optional<size_t> to = SectionNumber(w.target, bySection.size());
    Object* out = from ? PinHoleOf(bySection[*from], w.fromChild) : nullptr;
    Object* in = to ? PinHoleOf(bySection[*to], w.targetChild) : nullptr;
    // A failed wire does not stop the loop: the remaining ones are still attempted, and `ok` only
    // remembers that one was lost.
    if (out == nullptr || in == nullptr || !Connect(scene, out, in).connected()) ok = false;
  }
  return ok;
}

// The same for recorded wires, from `first` on.
void MakeWires(Scene& scene, const std::vector<Object*>& bySection, const std::vector<CompactWire>& wires,
               size_t first) {
  for (size_t j = first; j < wires.size(); ++j) {
    const CompactWire& w = wires[j];
    // Nothing is reported for a wire that cannot be made; RestoreCircuit finds it missing when it
    // captures the circuit again.
    Object* out = w.from < bySection.size() ? PinHoleOf(bySection[w.from], InternedName(w.fromPin)) : nullptr;
    Object* in = w.target < bySection.size() ? PinHoleOf(bySection[w.target], InternedName(w.targetPin)) : nullptr;
    if (out != nullptr && in != nullptr) Connect(scene, out, in);
  }
}

// Removes one wire object through the deletion rules of its output.
void RemoveWire(Object* wire) {
  // A wire object is a child of its output's pin hole, so the generator that lists it is found on
  // the parent.
  Object* hole = wire != nullptr ? wire->parent() : nullptr;
  LineGeneratorV2* output = hole != nullptr ? hole->Get<LineGeneratorV2>() : nullptr;
  if (output == nullptr) return;
  const std::vector<ObjRef>& targets = output->Targets;
  for (size_t k = 0; k < targets.size(); ++k)
    if (targets[k].get() == wire) {
      // The deletion takes an index into Targets, and `targets` refers to that live list, so the
      // walk ends here instead of going on over a list that may have changed.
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
  CompactCircuit circuit;
  if (!CaptureCompact(scene, circuit, &out.components, &out.wires)) return false;
  ProjectDocument& doc = out.document;
  // No null check is needed: CaptureCompact has just succeeded, which it cannot do without an
  // object under this tag.
  doc.name = scene.FindWithTag(kProjectTag)->name();
  Object* cameraObject = scene.Find(kMainCameraName);
  if (cameraObject == nullptr) cameraObject = scene.MainCameraObject();
  if (const Camera* camera = cameraObject != nullptr ? cameraObject->Get<Camera>() : nullptr) {
    const Vec3 eye = cameraObject->WorldPosition();
    doc.cameraX = eye.x;
    doc.cameraY = eye.y;
    doc.cameraZ = eye.z;
    doc.cameraSize = camera->orthographicSize;
  }
  // Records are appended in capture order, so components[i] and wires[j] of the snapshot are the
  // objects behind records i and j of the document.
  AppendRecords(circuit, doc);
  return true;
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
  // New parts are named by the section they will have. With 3 live children and two records the
  // names are "3" and "4"; counting a child that is being destroyed would shift them, and captures
  // try the name first when looking up a wire's part.
  for (size_t i = 0; i < project->childCount(); ++i) base += project->child(i)->destroyPending() ? 0 : 1;
  std::vector<ObjRef> created;
  for (size_t i = 0; i < records.size(); ++i) {
    const ComponentRecord& r = records[i];
    Object* c = GenerateCompoNamed(scene, project, templates, created, r.type, r.x, r.y, r.z, std::to_string(base + i));
    if (c == nullptr)
      ok = false;
    else
      SetLabel(*c, r.label);
    // A part that could not be made still takes its slot as null, otherwise every later wire end
    // would point one part too far.
    made.push_back(c);
  }
  if (!MakeWires(scene, made, wires, 0)) ok = false;
  std::vector<Object*> live;
  for (Object* c : made)
    if (c != nullptr) live.push_back(c);
  // After a failure the nulls are dropped, so the list may be shorter than `records` and its
  // indices need not match them.
  return ok ? made : live;
}

bool RestoreCircuit(Scene& scene, const ComponentTemplates& templates, const CompactCircuit& target,
                    CaptureMemo* memo) {
  CompactCircuit cur;
  std::vector<Object*> parts, wires;
  if (!CaptureCompact(scene, cur, &parts, &wires, memo)) return false;
  if (cur == target) return true;
  const size_t n = cur.parts.size(), m = cur.wires.size();
  const size_t tn = target.parts.size(), tm = target.wires.size();

  // The same parts and wires, some of them moved.
  bool samePartsAndWires = n == tn && m == tm;
  // Only the kinds are compared here; positions and labels may differ, since those can be set on
  // the existing objects.
  for (size_t i = 0; samePartsAndWires && i < n; ++i) samePartsAndWires = cur.parts[i].type == target.parts[i].type;
  for (size_t j = 0; samePartsAndWires && j < m; ++j) samePartsAndWires = SameWire(cur.wires[j], target.wires[j]);
  if (samePartsAndWires) {
    for (size_t i = 0; i < n; ++i) {
      const CompactPart& t = target.parts[i];
      if (SamePart(cur.parts[i], t)) continue;
      parts[i]->SetWorldPosition({t.x, t.y, t.z});
      // A target without a label sets an empty string, which clears a label added since.
      SetLabel(*parts[i], t.label == kNoLabel ? std::string() : std::string(InternedName(t.label)));
    }
    return true;  // nothing but positions and labels was touched
  }
  // The target keeps some of these parts and wires, in their order, and adds
  // nothing: remove the rest.
  std::vector<uint32_t> keep(tn);
  // Both lists are walked once, each target part taking the first equal part not yet passed. With
  // parts A, B, C and target A, C, keep becomes {0, 2}. Of two identical parts the earlier is
  // kept; if the target's wires belonged to the later one, the wire search below fails and the
  // circuit is rebuilt.
  size_t i = 0;
  bool subset = tn <= n && tm <= m;
  for (size_t k = 0; subset && k < tn; ++k) {
    while (i < n && !SamePart(cur.parts[i], target.parts[k])) ++i;
    if (i == n) subset = false;
    else keep[k] = static_cast<uint32_t>(i++);
  }
  std::vector<bool> wireKept(m, false);
  size_t j = 0;
  for (size_t k = 0; subset && k < tm; ++k) {
    const CompactWire& t = target.wires[k];
    // Checked before the ends index `keep`, which has only tn entries.
    if (t.from >= tn || t.target >= tn) {
      subset = false;
      break;
    }
    // The target numbers its ends by its own sections, so they are translated first: with keep {0,
    // 2}, a target wire from 0 to 1 is looked for as one from 0 to 2.
    const CompactWire mapped{keep[t.from], keep[t.target], t.fromPin, t.targetPin};
    while (j < m && !SameWire(cur.wires[j], mapped)) ++j;
    if (j == m) subset = false;
    else wireKept[j++] = true;
  }
  // Or the target is these parts and wires with more after them: add those.
  bool extends = n <= tn && m <= tm;
  for (size_t k = 0; extends && k < n; ++k) extends = SamePart(cur.parts[k], target.parts[k]);
  for (size_t k = 0; extends && k < m; ++k) extends = SameWire(cur.wires[k], target.wires[k]);

  if (subset) {
    std::vector<bool> partKept(n, false);
    for (uint32_t k : keep) partKept[k] = true;
    // Wires go before parts. A kept wire has both ends on kept parts, so this pass also covers
    // every recorded wire of a part about to be removed.
    for (size_t w = 0; w < m; ++w)
      if (!wireKept[w]) RemoveWire(wires[w]);
    for (size_t c = n; c-- > 0;)
      if (!partKept[c]) RemovePart(parts[c]);
  } else if (extends) {
    Object* project = scene.FindWithTag(kProjectTag);
    // The existing parts keep sections 0 to n-1 and the new ones follow, null where creation
    // failed, so the target's wire ends index this list directly.
    std::vector<Object*> bySection = parts;
    std::vector<ObjRef> created;
    for (size_t k = n; k < tn; ++k) {
      const CompactPart& r = target.parts[k];
      Object* c = GenerateCompoNamed(scene, project, templates, created, InternedName(r.type), r.x, r.y, r.z,
                                     std::to_string(k));
      if (c != nullptr && r.label != kNoLabel) SetLabel(*c, std::string(InternedName(r.label)));
      bySection.push_back(c);
    }
    // Starts at m because the first m wires were found equal to the target's and already exist.
    MakeWires(scene, bySection, target.wires, m);
  } else {
    // Anything else: the circuit is built again, as a load builds it.
    for (Object* c : parts) c->Destroy();
    ProjectDocument records;
    AppendRecords(target, records);
    // Not looked at afterwards: the capture below decides whether the rebuild succeeded.
    bool ok = true;
    AppendParts(scene, templates, records.components, records.wires, ok);
  }
  CompactCircuit after;
  // The comparison is of whole records in order, so a missing part, a refused wire or a different
  // wire order all give false.
  return CaptureCompact(scene, after, nullptr, nullptr, memo) && after == target;
}

}  // namespace tvx
