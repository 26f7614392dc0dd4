#pragma once
// Wiring by dragging, and letting go of a half-made wire. A press on a pin in
// "GenerateLine" mode selects it as a tap does; released over another pin, that
// pin is pressed too, so the attempt, its records and its log lines are those of
// two taps. Released back on the same pin, the pin stays selected as after a
// tap. Released anywhere else, or a tap on the empty canvas, clears the
// selection and turns its pins white again.
#include "platform/behaviour.h"

namespace tvx {

class Object;
class Scene;

// Empties SelectedPins and tints its pins white; a gone pin is skipped.
void ClearPinSelection(Scene& scene);

// The pin hole the user is dragging a wire from: the only selected pin while a
// press that began on it is being dragged in "GenerateLine" mode; else null.
Object* WireDragStart(const Scene& scene);

// On "Controller", registered as a canvas listener: a tap that hit nothing in
// "GenerateLine" mode clears a half-made wire.
class WireCanvasTap : public Behaviour {
 public:
  void OnPointerUp(const PointerEvent& e) override;
};

}  // namespace tvx
