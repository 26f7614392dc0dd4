#pragma once
// On every component object: in "Delete" mode a press removes every wire arriving
// at and leaving the component, then the component.
#include "platform/behaviour.h"

namespace tvx {

class DestroyComponent : public Behaviour {
 public:
  void Press();
  void OnPointerDown(const PointerEvent&) override { Press(); }
};

}  // namespace tvx
