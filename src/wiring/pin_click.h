#pragma once
// On every second-generation pin hole: a press selects the pin ("GenerateLine"),
// the second selected pin running Connect on the pair, or deletes its wires
// ("Delete").
#include "platform/behaviour.h"

namespace tvx {

class PinClick : public Behaviour {
 public:
  // The press handling, as a user's press runs it.
  void Press();
  void OnPointerDown(const PointerEvent&) override {
    dragging_ = false;
    Press();
  }
  // Dragging from this pin and releasing over another connects the two (see
  // wire_gesture.h).
  void OnDrag(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent& e) override;
  bool dragging() const { return dragging_; }

 private:
  bool dragging_ = false;
};

}  // namespace tvx
