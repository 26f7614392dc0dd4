#pragma once
// On every second-generation pin hole: the wires leaving it and the connection
// attempt and wire removal that run on it.
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object_ref.h"
#include "platform/templates.h"
#include "platform/watched.h"

namespace tvx {

class LineGeneratorV2 : public Behaviour {
 public:
  Template Line;                // the wire object template
  Watched<std::vector<ObjRef>> Targets;    // wire objects leaving this pin hole, in creation order
  Watched<std::vector<ObjRef>> TargetVar;  // distinct components the wires end at, first appearance order
  bool isThisSecond = false;

  // Receiver of "GenerateLine": in wiring mode, Connect on the two selected pins
  // (this pin hole is the first), or, when an input tapped first handed the
  // attempt over to this output, ConnectHandedOver.
  void GenerateLine();
  // Creates one wire object from this pin hole to the input pin hole `Target`.
  void GenerateWireObject(Object* Target);
  // GenerateWireObject without its guard: named "Line" + its index in Targets,
  // TargetVar rebuilt. Throws WiringFault on a missing template or record.
  Object* MakeWire(Object& target);
  // Receiver of "DeleteLine": removes this output's last wire.
  void DeleteLine();
  // Removes the wire at index `Position` of Targets.
  void DeleteLineToDestroyComponent(int Position);

  bool OnMessage(std::string_view name) override;

 private:
  // Frees the input the wire ends at and removes the wire's entry from the input
  // component's arriving lists (the first entry naming this pin).
  void UnhookWire(Object& wire, std::string_view indexLogPrefix);
  // After a wire left Targets: TargetVar, the inputs' wire indexes and the arriving
  // lists of every component still fed.
  void RefreshAfterRemoval();
};

}  // namespace tvx
