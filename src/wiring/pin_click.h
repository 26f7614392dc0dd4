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
  void OnPointerDown(const PointerEvent&) override { Press(); }
};

}  // namespace tvx
