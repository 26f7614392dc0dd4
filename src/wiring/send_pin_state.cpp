/*
 * Copies one pin hole's level to its wired targets through cached record pointers, then colours
 * its polyline. Missing records are looked up again on the next pass, and without targets the
 * colour is left alone.
 */
#include "wiring/send_pin_state.h"

#include "platform/drawing.h"
#include "platform/object.h"
#include "simulation/pin_records.h"
#include "wiring/first_generation.h"

namespace tvx {

void SendPinState::Send() {
  if (own_ == nullptr) own_ = object()->Get<PinState>();
  if (wires_ == nullptr) wires_ = object()->Get<LineGenerator>();
  if (own_ == nullptr || wires_ == nullptr) return;
  const std::vector<ObjRef>& targets = wires_->TargetPos;
  if (targets.empty()) return;
  if (ends_.size() != targets.size()) ends_.resize(targets.size());  // only when wires come or go

  for (size_t k = 0; k < targets.size(); ++k) {
    TargetEnd& end = ends_[k];
    Object* target = targets[k].get();
    if (target == nullptr) continue;
    // Entries are matched by index, so a removal that shifts the list changes the handle here and
    // forces a new lookup before the cached state is used.
    if (!(end.target == targets[k])) {
      end.target = targets[k];
      end.state = target->Get<PinState>();
    }
    if (end.state != nullptr) end.state->pinState = own_->pinState;
  }

  if (polyline_ == nullptr) polyline_ = object()->Get<Polyline>();
  if (polyline_ == nullptr) return;
  const Color colour = own_->pinState ? colors::kGreen : colors::kWhite;
  polyline_->startColor = colour;
  polyline_->endColor = colour;
}

}  // namespace tvx
