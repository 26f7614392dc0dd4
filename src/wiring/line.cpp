#include "wiring/line.h"

#include <cstring>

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

// A wire's path reads its own target, both pins' margins and the placement of
// both ends: a write to a wire or its moving wakes that wire; a write to a pin's
// records (its margins) or any other object moving (an end's part, say) wakes
// every wire.
Scene::TouchWake WakeOnTouch(const Object& touched, TouchedAs how) {
  if (touched.Get<Line>() != nullptr) return Scene::TouchWake::kOwn;
  if (how == TouchedAs::kPlaced || touched.Get<PinMargins>() != nullptr) return Scene::TouchWake::kAll;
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
  if (!routed_) return false;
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
  routed_ = false;
  Ends e;
  if (!ResolveEnds(e)) return;
  RouteWire(e.S, e.T, e.Mo, e.Mi, polyline_->points);
  routed_ = true;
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
  routed_ = false;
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
