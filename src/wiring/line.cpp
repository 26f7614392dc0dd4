#include "wiring/line.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "names/app_names.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "simulation/pin_records.h"

namespace tvx {

namespace {

// The PinMargins of `pin`, looked up again only when the pin object changed.
const PinMargins* MarginsOf(Object* pin, ObjRef& cachedPin, const PinMargins*& cached) {
  if (cached == nullptr || cachedPin.get() != pin) {
    cachedPin = pin;
    cached = pin->Get<PinMargins>();
  }
  return cached;
}

PinClearance ClearanceOf(const PinMargins& m) {
  return {ParsePinSide(m.PinDirection.value()), m.UpMargin, m.DownMargin, m.LeftMargin, m.RightMargin};
}

// Bit for bit: a NaN margin never reads as unchanged, so it is routed every frame.
bool Same(const PinClearance& a, const PinClearance& b) {
  return a.side == b.side && std::memcmp(&a.up, &b.up, 4 * sizeof(float)) == 0;
}

// Whether `o` is `part` or lies below it (a pin, a pin hole).
bool Within(const Object* o, const Object* part) {
  for (int up = 0; o != nullptr && up < 3; ++up, o = o->parent())
    if (o == part) return true;
  return false;
}

// The wires with an end on the part that `touched` is or belongs to (it, a pin
// or a pin hole of it): its own, which hang below its output pin holes, and
// those arriving at its inputs, found below the sources its records name (the
// arriving-wire lists and each input's source). False when `touched` is not
// of a part, a record names an object that is gone, or the sources hold too
// many wires to look through: then every wire wakes.
bool WiresOfPart(const Object& touched, std::vector<const Object*>& wires) {
  const Object* part = &touched;
  for (int up = 0; part != nullptr && part->Get<ConnectorObject>() == nullptr; ++up)
    part = up < 2 ? part->parent() : nullptr;
  if (part == nullptr) return false;
  std::vector<const Object*> sources;
  const auto holeOf = [&sources](const ObjRef& pin) {
    const Object* p = pin.get();
    const Object* hole = p != nullptr ? p->FindChild(kPinHoleName) : nullptr;
    sources.push_back(hole);
    return hole != nullptr;
  };
  for (const ObjRef& pin : part->Get<ConnectorObject>()->ConnectorChild)
    if (!holeOf(pin)) return false;
  for (const Object* pin : part->children()) {
    const Object* hole = pin->FindChild(kPinHoleName);
    if (hole == nullptr) continue;
    for (const Object* w : hole->children())
      if (w->Get<Line>() != nullptr) wires.push_back(w);
    const Connectedto* in = hole->Get<Connectedto>();
    if (in != nullptr && !in->Soucepin.IsNull() && !holeOf(in->Soucepin)) return false;
  }
  std::sort(sources.begin(), sources.end());
  sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
  constexpr size_t kLookThrough = 4096;  // beyond that, waking every wire is as cheap
  size_t looked = 0;
  for (const Object* source : sources) {
    if (source == part || Within(source, part)) continue;  // its wires are listed already
    for (const Object* w : source->children()) {
      if (++looked > kLookThrough) return false;
      const Line* line = w->Get<Line>();
      if (line != nullptr && Within(line->TargetPos.get(), part)) wires.push_back(w);
    }
  }
  return true;
}

// A wire's path reads its own target, both pins' margins and the placement of
// both ends: a write to a wire or its moving wakes that wire; a part moving (or
// a pin of it) wakes the wires with an end on it; a write to a pin's records
// (its margins) or any other object moving wakes every wire.
Scene::TouchWake WakeOnTouch(const Object& touched, TouchedAs how, std::vector<const Object*>& alsoWake) {
  if (touched.Get<Line>() != nullptr) return Scene::TouchWake::kOwn;
  if (how == TouchedAs::kPlaced)
    return WiresOfPart(touched, alsoWake) ? Scene::TouchWake::kNone : Scene::TouchWake::kAll;
  if (touched.Get<PinMargins>() != nullptr) return Scene::TouchWake::kAll;
  return Scene::TouchWake::kNone;
}
const bool kTouchRule = Scene::SetTouchWakeRule(TypeOf<Line>(), &WakeOnTouch);

}  // namespace

void Line::Awake() { polyline_ = object()->Get<Polyline>(); }

bool Line::ResolveEnds(Ends& ends) {
  if (polyline_ == nullptr && (polyline_ = object()->Get<Polyline>()) == nullptr) return false;
  Object* self = object();
  Object* outputHole = self->parent();
  Object* outputPin = outputHole ? outputHole->parent() : nullptr;
  if (outputPin == nullptr) return false;
  Object* target = TargetPos.get();
  Object* inputPin = target ? target->parent() : nullptr;
  if (inputPin == nullptr) return false;
  const PinMargins* mo = MarginsOf(outputPin, outputPin_, outputMargins_);
  const PinMargins* mi = MarginsOf(inputPin, inputPin_, inputMargins_);
  if (mo == nullptr || mi == nullptr) return false;
  ends.S = self->WorldPosition();
  ends.T = target->WorldPosition();
  ends.Mo = ClearanceOf(*mo);
  ends.Mi = ClearanceOf(*mi);
  return true;
}

bool Line::AlreadyRouted() {
  if (routedEdits_ == kNotRouted) return false;
  // Nothing moved, and no watched field (the target, the margins) was written
  // and no object destroyed: the path is the one drawn.
  const uint64_t epoch = Scene::placementEpoch();
  const uint64_t edits = WatchedEdits::count;
  if (epoch == routedAt_ && edits == routedEdits_) return true;
  if (!(TargetPos == routedTarget_)) return false;
  const Object* target = TargetPos.get();
  if (target == nullptr) return false;  // gone: the full path keeps the last points
  // A live target's pin object is alive; a new parent for either end's pin hole
  // fails the placement check before the cached margins are read.
  if (epoch != routedAt_ && (object()->PlacedSince(routedAt_) || target->PlacedSince(routedAt_))) return false;
  if (edits != routedEdits_ &&
      !(Same(ClearanceOf(*outputMargins_), routedMo_) && Same(ClearanceOf(*inputMargins_), routedMi_)))
    return false;
  routedAt_ = epoch;  // other objects moved or were edited: this path still stands
  routedEdits_ = edits;
  return true;
}

void Line::Update() {
  if (AlreadyRouted()) {
    SleepUntilChange(kOnPlacements);
    return;
  }
  routedEdits_ = kNotRouted;
  Ends e;
  if (!ResolveEnds(e)) return;
  RouteWire(e.S, e.T, e.Mo, e.Mi, polyline_->points);
  routedAt_ = Scene::placementEpoch();
  routedEdits_ = WatchedEdits::count;
  routedTarget_ = TargetPos;
  routedMo_ = e.Mo;
  routedMi_ = e.Mi;
  SleepUntilChange(kOnPlacements);
}

void Line::WriteShape(WireShape shape) {
  // A chosen shape lasts until the next Update routes again; the edit wakes this
  // wire if it sleeps.
  routedEdits_ = kNotRouted;
  WatchedEdits::Note();
  Ends e;
  if (!ResolveEnds(e)) return;
  BuildShape(shape, e.S, e.T, e.Mo, e.Mi, polyline_->points);
}

void Line::OutputRightInputLeft() { WriteShape(WireShape::OutputRightInputLeft); }
void Line::OutputRightInputLeft2() { WriteShape(WireShape::OutputRightInputLeft2); }
void Line::OutputRightInputLeft3() { WriteShape(WireShape::OutputRightInputLeft3); }
void Line::OutputRightInputUp() { WriteShape(WireShape::OutputRightInputUp); }
void Line::OutputRightInputUp2() { WriteShape(WireShape::OutputRightInputUp2); }
void Line::OutputRightInputUp3() { WriteShape(WireShape::OutputRightInputUp3); }
void Line::OutputRightInputDown() { WriteShape(WireShape::OutputRightInputDown); }
void Line::OutputRightInputDown3() { WriteShape(WireShape::OutputRightInputDown3); }
void Line::Default() { WriteShape(WireShape::Default); }

}  // namespace tvx
