#pragma once
// Moves the object it sits on: pressed and dragged, the object follows the pointer,
// keeping the grabbed point under it.
#include "platform/behaviour.h"
#include "platform/math.h"

namespace tvx {

class Drag : public Behaviour {
 public:
  Vec3 offset;
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
};

}  // namespace tvx
