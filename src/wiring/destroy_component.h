#pragma once
// On every component object: in "Delete" mode a press removes every wire arriving
// at and leaving the component, then the component.
#include "platform/behaviour.h"

namespace tvx {

class DestroyComponent : public Behaviour {
 public:
  void Press();
  // What the press does, in any mode: removes the component with all its wires,
  // logging as the press does. False when a fault kept the component.
  bool RemoveWithWires();
  void OnPointerDown(const PointerEvent&) override { Press(); }
};

}  // namespace tvx
