#include "simulation/send_pin_state_v2.h"

#include "platform/drawing.h"
#include "platform/object.h"
#include "simulation/pin_records.h"
#include "wiring/line.h"
#include "wiring/line_generator_v2.h"

namespace tvx {

bool SendPinStateV2::Resolve() {
  // Both live on this pin hole, so once found they stay valid.
  if (own_ == nullptr) own_ = object()->Get<PinState>();
  if (wires_ == nullptr) wires_ = object()->Get<LineGeneratorV2>();
  return own_ != nullptr && wires_ != nullptr;
}

void SendPinStateV2::Watch(Object* o) {
  if (o->Get<TransportEndWatch>() == nullptr) o->Add<TransportEndWatch>();
}

void SendPinStateV2::Send() {
  if (!Resolve()) return;
  const std::vector<ObjRef>& targets = wires_->Targets;
  if (targets.empty()) return;
  if (ends_.size() != targets.size()) ends_.resize(targets.size());  // only when wires come or go
  // Something watched was destroyed since the last check: every cached wire and end
  // is looked up through its handle once more.
  const bool recheck = checkedAt_ != TransportEndWatch::endsGone;

  // Copy the level to every wire's end.
  bool level = own_->pinState;
  bool endsChanged = false;  // a wire was (re)resolved: its colour is not known to be right
  for (size_t k = 0; k < targets.size(); ++k) {
    WireEnd& end = ends_[k];
    const ObjRef& wireRef = targets[k];
    if (!(end.wire == wireRef)) {
      endsChanged = true;
      Object* wire = wireRef.get();
      end.wire = wireRef;
      end.wireLive = wire != nullptr;
      end.line = wire != nullptr ? wire->Get<Line>() : nullptr;
      end.polyline = wire != nullptr ? wire->Get<Polyline>() : nullptr;
      end.target = ObjRef();
      end.targetState = nullptr;
      end.targetLive = false;
      if (wire != nullptr) Watch(wire);
    } else if (recheck && end.wireLive) {
      end.wireLive = wireRef.get() != nullptr;
    }
    if (!end.wireLive || end.line == nullptr) continue;

    const ObjRef& targetRef = end.line->TargetPos;
    if (!(end.target == targetRef)) {
      Object* target = targetRef.get();
      end.target = targetRef;
      end.targetLive = target != nullptr;
      end.targetState = target != nullptr ? target->Get<PinState>() : nullptr;
      if (target != nullptr) Watch(target);
    } else if (recheck && end.targetLive) {
      end.targetLive = targetRef.get() != nullptr;
    }
    if (end.targetLive && end.targetState != nullptr) end.targetState->pinState = level;
  }
  checkedAt_ = TransportEndWatch::endsGone;

  // Colour every wire by the level, read again. Only this pass colours wires, so
  // when the level and the wires are those of the last colouring, they show it.
  level = own_->pinState;
  const int8_t shown = level ? 1 : 0;
  if (!endsChanged && colouredLevel_ == shown) return;
  colouredLevel_ = shown;
  const Color colour = level ? colors::kGreen : colors::kWhite;
  for (size_t k = 0; k < targets.size(); ++k) {
    WireEnd& end = ends_[k];
    if (!end.wireLive || end.polyline == nullptr) continue;
    end.polyline->startColor = colour;
    end.polyline->endColor = colour;
  }
}

}  // namespace tvx
