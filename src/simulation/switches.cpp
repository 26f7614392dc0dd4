/*
 * Presses look their pin up afresh through its handle and flip the stored level in place, while
 * the monitor polls its bound input each frame and keeps its sprite pointer cached.
 */
#include "simulation/switches.h"

#include "platform/drawing.h"
#include "platform/object.h"

namespace tvx {

namespace {
PinState* PinStateOf(const ObjRef& pin) {
  Object* o = pin.get();
  return o != nullptr ? o->Get<PinState>() : nullptr;
}
}  // namespace

void ToggleButton::Press() {
  if (Outputs.empty()) return;
  PinState* out = PinStateOf(Outputs[0]);
  if (out == nullptr) return;
  Sprite* sprite = object()->Get<Sprite>();
  // The next picture follows from the level found on the pin, not from the picture showing, so
  // both agree again after a press.
  if (out->pinState) {
    out->pinState = false;
    if (sprite != nullptr) sprite->id = Off;
  } else {
    out->pinState = true;
    if (sprite != nullptr) sprite->id = On;
  }
}

void SwitchOnOff::Press() {
  if (PinState* p = PinStateOf(Pin)) p->pinState = !p->pinState;
}

void OneBitMonitor::Update() {
  if (sprite_ == nullptr) sprite_ = object()->Get<Sprite>();
  if (!pins_.Sync(object(), Inputs, Outputs) || sprite_ == nullptr) return;
  // Written only when it changes: an id write is a watched edit.
  const SharedText& want = pins_.in[0].Get() ? On : Off;
  if (sprite_->id.value() != want) sprite_->id = want;
}

}  // namespace tvx
