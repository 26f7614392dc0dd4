#pragma once
// The first wiring generation's transport pass: every frame it copies the pin
// hole's level to every input pin hole in its LineGenerator's TargetPos list, then
// colours the pin hole's own polyline (which draws all its wires) green or white.
#include <vector>

#include "platform/behaviour.h"
#include "platform/object_ref.h"

namespace tvx {

class LineGenerator;
class PinState;
class Polyline;

class SendPinState : public Behaviour {
 public:
  void Update() override { Send(); }
  // One transport pass for this pin hole.
  void Send();

 private:
  struct TargetEnd {
    ObjRef target;
    PinState* state = nullptr;  // valid while `target` reads as alive
  };
  PinState* own_ = nullptr;          // these three live on this pin hole
  LineGenerator* wires_ = nullptr;
  Polyline* polyline_ = nullptr;
  std::vector<TargetEnd> ends_;
};

}  // namespace tvx
