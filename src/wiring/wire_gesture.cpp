#include "wiring/wire_gesture.h"

#include "names/app_names.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "simulation/pin_records.h"
#include "wiring/pin_click.h"
#include "wiring/wiring_access.h"

namespace tvx {

void ClearPinSelection(Scene& scene) {
  Object* controller = FindController(scene);
  SelectedPins* selection = controller ? controller->Get<SelectedPins>() : nullptr;
  if (selection == nullptr) return;
  for (const ObjRef& pin : selection->FromToObj)
    if (Sprite* sprite = pin ? pin->Get<Sprite>() : nullptr) sprite->tint = colors::kWhite;
  selection->FromToObj.clear();
  selection->StatusID.clear();
}

Object* WireDragStart(const Scene& scene) {
  Object* controller = FindController(scene);
  const SelectedPins* selection = controller ? controller->Get<SelectedPins>() : nullptr;
  if (selection == nullptr || selection->FromToObj.size() != 1) return nullptr;
  Object* pin = selection->FromToObj[0].get();
  const PinClick* click = pin ? pin->Get<PinClick>() : nullptr;
  return click != nullptr && click->dragging() && ModeV2Is(scene, "GenerateLine") ? pin : nullptr;
}

void PinClick::OnDrag(const PointerEvent&) { dragging_ = true; }

void PinClick::OnPointerUp(const PointerEvent& e) {
  const bool dragged = dragging_;
  dragging_ = false;
  if (e.tap || !dragged || !ModeV2Is(scene(), "GenerateLine")) return;
  Object* controller = FindController(scene());
  const SelectedPins* selection = controller ? controller->Get<SelectedPins>() : nullptr;
  // The press on this pin completed an attempt (it was the second of two taps):
  // nothing is half made.
  if (selection == nullptr || selection->FromToObj.size() != 1 || selection->FromToObj[0].get() != object()) return;
  Object* target = runtime().HitTestWorld(e.screen, runtime().PinReachPixels(e.touchId));
  // Back on the pin it began at, the drag was a shaky tap: the pin stays
  // selected, waiting for the other end.
  if (target == object()) return;
  if (PinClick* other = target != nullptr ? target->Get<PinClick>() : nullptr)
    other->Press();
  else
    ClearPinSelection(scene());
}

void WireCanvasTap::OnPointerUp(const PointerEvent& e) {
  if (e.tap && ModeV2Is(scene(), "GenerateLine")) ClearPinSelection(scene());
}

}  // namespace tvx
