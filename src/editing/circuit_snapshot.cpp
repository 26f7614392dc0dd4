#include "editing/circuit_snapshot.h"

#include <optional>
#include <string_view>

#include "names/app_names.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/watched.h"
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
  const Connector connect(scene);
  for (size_t j = first; j < wires.size(); ++j) {
    const WireRecord& w = wires[j];
    const std::optional<size_t> from = SectionNumber(w.from, bySection.size());
    const std::optional<size_t> to = SectionNumber(w.target, bySection.size());
    Object* out = from ? PinHoleOf(bySection[*from], w.fromChild) : nullptr;
    Object* in = to ? PinHoleOf(bySection[*to], w.targetChild) : nullptr;
    if (out == nullptr || in == nullptr || !connect(out, in).connected()) ok = false;
  }
  return ok;
}

// The same for recorded wires, from `first` on.
void MakeWires(Scene& scene, const std::vector<Object*>& bySection, const std::vector<CompactWire>& wires,
               size_t first) {
  const Connector connect(scene);
  for (size_t j = first; j < wires.size(); ++j) {
    const CompactWire& w = wires[j];
    Object* out = w.from < bySection.size() ? PinHoleOf(bySection[w.from], InternedName(w.fromPin)) : nullptr;
    Object* in = w.target < bySection.size() ? PinHoleOf(bySection[w.target], InternedName(w.targetPin)) : nullptr;
    if (out != nullptr && in != nullptr) connect(out, in);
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
  out.document = CaptureHeader(scene);
  AppendRecords(circuit, out.document);
  return true;
}

ProjectDocument CaptureHeader(const Scene& scene) {
  ProjectDocument doc;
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
  return doc;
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

namespace {

// Just captured, so the objects the memo names are the live ones.
Object* Live(const Object* o) { return const_cast<Object*>(o); }

constexpr uint32_t kNone = ~uint32_t{0};

// Whether `target` is `cur` with parts and wires put in among them (an undone
// deletion in the middle): per part and wire of `cur`, its place in `target`.
bool InsertsInto(const CompactCircuit& cur, const CompactCircuit& target, std::vector<uint32_t>& partAt,
                 std::vector<uint32_t>& wireAt) {
  const size_t n = cur.parts.size(), m = cur.wires.size();
  const size_t tn = target.parts.size(), tm = target.wires.size();
  if (n > tn || m > tm) return false;
  partAt.resize(n);
  size_t k = 0;
  for (size_t i = 0; i < n; ++i, ++k) {
    while (k < tn && !SamePart(target.parts[k], cur.parts[i])) ++k;
    if (k == tn) return false;
    partAt[i] = static_cast<uint32_t>(k);
  }
  wireAt.resize(m);
  size_t t = 0;
  for (size_t j = 0; j < m; ++j, ++t) {
    const CompactWire& w = cur.wires[j];
    if (w.from >= n || w.target >= n) return false;
    const CompactWire mapped{partAt[w.from], partAt[w.target], w.fromPin, w.targetPin};
    while (t < tm && !SameWire(target.wires[t], mapped)) ++t;
    if (t == tm) return false;
    wireAt[j] = static_cast<uint32_t>(t);
  }
  return true;
}

// Makes the parts and wires of `target` that `cur` lacks in their places, with
// the objects, names and orders a rebuild in file order would give, and makes
// `memo` what a capture of the result would leave (in place: its entries move
// up to their new places, back to front). False, changing nothing, when that
// cannot be vouched for (a wire put back would sit before a kept one in its
// output's or its input part's lists, which a rebuild orders by the file); false
// with `changed` when making something failed (the caller rebuilds).
bool PutBack(Scene& scene, const ComponentTemplates& templates, const CompactCircuit& target,
             const std::vector<uint32_t>& partAt, const std::vector<uint32_t>& wireAt, CaptureMemo& memo,
             bool& changed) {
  changed = false;
  const size_t tn = target.parts.size(), tm = target.wires.size();
  std::vector<uint32_t> keptPart(tn, kNone), keptWire(tm, kNone);
  for (size_t i = 0; i < partAt.size(); ++i) keptPart[partAt[i]] = static_cast<uint32_t>(i);
  for (size_t j = 0; j < wireAt.size(); ++j) keptWire[wireAt[j]] = static_cast<uint32_t>(j);
  // A new wire joins the end of its output's wire list and of its input part's
  // arriving list; a rebuild puts it where the file does. Equal when no kept
  // wire of the same parts comes after it in the file.
  {
    std::vector<uint32_t> lastFrom(tn, kNone), lastInto(tn, kNone);
    for (size_t t = 0; t < tm; ++t)
      if (keptWire[t] != kNone) {
        lastFrom[target.wires[t].from] = static_cast<uint32_t>(t);
        lastInto[target.wires[t].target] = static_cast<uint32_t>(t);
      }
    const auto later = [](uint32_t kept, size_t t) { return kept != kNone && kept > t; };
    for (size_t t = 0; t < tm; ++t)
      if (keptWire[t] == kNone &&
          (later(lastFrom[target.wires[t].from], t) || later(lastInto[target.wires[t].target], t)))
        return false;
  }
  changed = true;
  // The remembered entries to their places in the target, back to front (each
  // moves up or stays, so none is overwritten before it is read).
  memo.parts.resize(tn);
  for (size_t k = tn; k-- > 0;)
    memo.parts[k] = keptPart[k] != kNone ? memo.parts[keptPart[k]] : CaptureMemo::Part{nullptr, 0, 0};
  memo.wires.resize(tm);
  for (size_t t = tm; t-- > 0;)
    memo.wires[t] = keptWire[t] != kNone ? memo.wires[keptWire[t]] : CaptureMemo::Wire{nullptr, 0, {}, {}};
  // A rebuild names each part by its section.
  for (size_t k = 0; k < tn; ++k)
    if (keptPart[k] != kNone) Live(memo.parts[k].object)->SetName(std::to_string(k));

  Object* project = Live(memo.project);
  std::vector<ObjRef> created;
  for (size_t k = 0; k < tn; ++k) {
    if (keptPart[k] != kNone) continue;
    const CompactPart& r = target.parts[k];
    Object* c = GenerateCompoNamed(scene, project, templates, created, InternedName(r.type), r.x, r.y, r.z,
                                   std::to_string(k));
    if (c == nullptr) return false;
    if (r.label != kNoLabel) SetLabel(*c, std::string(InternedName(r.label)));
    size_t after = k + 1;  // the next kept part, which it goes before
    while (after < tn && keptPart[after] == kNone) ++after;
    if (after < tn && !c->MoveBefore(memo.parts[after].object)) return false;
    memo.parts[k] = {c, r.type, c->id()};
  }
  const Connector connect(scene);
  for (size_t t = 0; t < tm; ++t) {
    if (keptWire[t] != kNone) continue;
    const CompactWire& w = target.wires[t];
    Object* from = Live(memo.parts[w.from].object);
    Object* to = Live(memo.parts[w.target].object);
    Object* out = PinHoleOf(from, InternedName(w.fromPin));
    Object* in = PinHoleOf(to, InternedName(w.targetPin));
    if (out == nullptr || in == nullptr) return false;
    const ConnectResult made = connect(out, in);
    if (!made.connected() || made.wire == nullptr) return false;
    size_t after = t + 1;
    while (after < tm && keptWire[after] == kNone) ++after;
    if (after < tm && !scene.MoveInTagList(made.wire, memo.wires[after].object)) return false;
    memo.wires[t] = {made.wire, made.wire->id(), {from, w.fromPin, from->id()}, {to, w.targetPin, to->id()}};
  }
  memo.touches = TouchedObjects::total;
  return true;
}

}  // namespace

bool RestoreCircuit(Scene& scene, const ComponentTemplates& templates, const CompactCircuit& target) {
  CompactCircuit captured;
  CaptureMemo memo;
  return RestoreCircuit(scene, templates, target, captured, memo);
}

bool RestoreCircuit(Scene& scene, const ComponentTemplates& templates, const CompactCircuit& target,
                    CompactCircuit& captured, CaptureMemo& memo) {
  if (!CaptureTouched(scene, captured, memo)) return false;
  const CompactCircuit& cur = captured;
  if (cur == target) return true;
  const size_t n = cur.parts.size(), m = cur.wires.size();
  const size_t tn = target.parts.size(), tm = target.wires.size();
  const auto part = [&](size_t i) { return Live(memo.parts[i].object); };
  const auto wire = [&](size_t j) { return Live(memo.wires[j].object); };

  // The same parts and wires, some of them moved.
  bool samePartsAndWires = n == tn && m == tm;
  for (size_t i = 0; samePartsAndWires && i < n; ++i) samePartsAndWires = cur.parts[i].type == target.parts[i].type;
  for (size_t j = 0; samePartsAndWires && j < m; ++j) samePartsAndWires = SameWire(cur.wires[j], target.wires[j]);
  if (samePartsAndWires) {
    for (size_t i = 0; i < n; ++i) {
      const CompactPart& t = target.parts[i];
      if (SamePart(cur.parts[i], t)) continue;
      part(i)->SetWorldPosition({t.x, t.y, t.z});
      SetLabel(*part(i), t.label == kNoLabel ? std::string() : std::string(InternedName(t.label)));
    }
    // nothing but positions and labels was touched
    return CaptureTouched(scene, captured, memo) && captured == target;
  }
  // The target keeps some of these parts and wires, in their order, and adds
  // nothing: remove the rest.
  std::vector<uint32_t> keep(tn);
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
    if (t.from >= tn || t.target >= tn) {
      subset = false;
      break;
    }
    const CompactWire mapped{keep[t.from], keep[t.target], t.fromPin, t.targetPin};
    while (j < m && !SameWire(cur.wires[j], mapped)) ++j;
    if (j == m) subset = false;
    else wireKept[j++] = true;
  }
  // Or the target is these parts and wires with more after them: add those.
  bool extends = n <= tn && m <= tm;
  for (size_t k = 0; extends && k < n; ++k) extends = SamePart(cur.parts[k], target.parts[k]);
  for (size_t k = 0; extends && k < m; ++k) extends = SameWire(cur.wires[k], target.wires[k]);

  std::vector<uint32_t> partAt, wireAt;
  if (subset) {
    std::vector<bool> partKept(n, false);
    for (uint32_t k : keep) partKept[k] = true;
    for (size_t w = 0; w < m; ++w)
      if (!wireKept[w]) RemoveWire(wire(w));
    for (size_t c = n; c-- > 0;)
      if (!partKept[c]) RemovePart(part(c));
  } else if (extends) {
    Object* project = scene.FindWithTag(kProjectTag);
    std::vector<Object*> bySection(n);
    for (size_t k = 0; k < n; ++k) bySection[k] = part(k);
    std::vector<ObjRef> created;
    for (size_t k = n; k < tn; ++k) {
      const CompactPart& r = target.parts[k];
      Object* c = GenerateCompoNamed(scene, project, templates, created, InternedName(r.type), r.x, r.y, r.z,
                                     std::to_string(k));
      if (c != nullptr && r.label != kNoLabel) SetLabel(*c, std::string(InternedName(r.label)));
      bySection.push_back(c);
    }
    MakeWires(scene, bySection, target.wires, m);
  } else {
    bool changed = false;  // what PutBack made stays for the rebuild to remove
    if (InsertsInto(cur, target, partAt, wireAt) && PutBack(scene, templates, target, partAt, wireAt, memo, changed)) {
      captured = target;
      return true;
    }
    // Anything else: the circuit is built again, as a load builds it (what was
    // put back on the way included; the memo, half moved, is not to be trusted).
    if (changed) memo = CaptureMemo{};
    Object* project = scene.FindWithTag(kProjectTag);
    const std::vector<Object*> all(project->children().begin(), project->children().end());
    for (Object* c : all)
      if (!c->destroyPending()) c->Destroy();
    ProjectDocument records;
    AppendRecords(target, records);
    bool ok = true;
    AppendParts(scene, templates, records.components, records.wires, ok);
  }
  return CaptureTouched(scene, captured, memo) && captured == target;
}

}  // namespace tvx
