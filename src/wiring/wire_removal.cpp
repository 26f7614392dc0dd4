// Removing wires from an output pin hole and repairing the records of every
// component it still feeds.
#include <algorithm>
#include <string>

#include "platform/watched.h"
#include "simulation/pin_records.h"
#include "wiring/line.h"
#include "wiring/line_generator_v2.h"
#include "wiring/wire_records.h"
#include "wiring/wiring_access.h"

namespace tvx {

namespace {

constexpr std::string_view kDeleteError = "An error occured when deleting the line!!!";

bool IsOutput(const Object& pinHole) {
  const PinSpecification* spec = pinHole.Get<PinSpecification>();
  return spec != nullptr && spec->Status == "OUTPUT";
}

}  // namespace

// Has to run while the wire still exists, because the input pin hole is reached through its
// TargetPos.
void LineGeneratorV2::UnhookWire(Object& wire, std::string_view indexLogPrefix) {
  Object& input = Live(Need<tvx::Line>(&wire).TargetPos);
  Need<PinState>(&input).pinState = false;
  Need<PinSpecification>(&input).isInputConnectedAnyOutput = "No";

  Object& inputComponent = ParentOf(ParentOf(input));
  Object& outputPin = ParentOf(*object());
  ConnectorObject& arriving = Need<ConnectorObject>(&inputComponent);
  auto& children = arriving.ConnectorChild;
  auto found = std::find(children.begin(), children.end(), &outputPin);
  const std::ptrdiff_t j = found == children.end() ? -1 : found - children.begin();
  // When the output pin is not listed, j is -1: it is logged, then RemoveAt throws and the
  // caller's guard ends the removal before the wire is destroyed.
  Log(std::string(indexLogPrefix) + std::to_string(j));
  // The three lists are parallel, so the same index leaves each. If this pin feeds two inputs of
  // one component, the first entry goes, whichever wire it stood for; RefreshAfterRemoval then
  // rewrites the lists from the inputs.
  RemoveAt(arriving.Connector, j);
  RemoveAt(arriving.ConnectorChild, j);
  RemoveAt(arriving.ConnectorPos, j);

  Connectedto& link = Need<Connectedto>(&input);
  link.Soucepin = nullptr;
  link.position = -1;
}

// The order matters: positions follow the shortened Targets, and RebuildArrivingWires copies them.
// Removing wire 1 of three turns the remaining positions 0 and 2 into 0 and 1.
void LineGeneratorV2::RefreshAfterRemoval() {
  RebuildTargetVar(*this);
  for (size_t k = 0; k < Targets.size(); ++k) {
    Object& input = Live(Need<tvx::Line>(Targets[k]).TargetPos);
    Need<Connectedto>(&input).position = static_cast<int>(k);
  }
  for (size_t e = 0; e < TargetVar.size(); ++e) RebuildArrivingWires(Live(TargetVar[e]));
}

void LineGeneratorV2::DeleteLineToDestroyComponent(int Position) {
  if (!IsOutput(*object())) return;
  try {
    // A Position outside Targets throws here, before anything has changed, and ends as the logged
    // error.
    Object& wire = Live(At(Targets, Position));
    // Of what sleeps, only the two pin holes' pictures read what this writes.
    const TouchScope touch({object(), Need<tvx::Line>(&wire).TargetPos.get()});
    UnhookWire(wire, "IndexPos = ");
    Targets.Edit().erase(Targets.begin() + Position);
    wire.Destroy();
    // Names follow the index: with wire 1 of four gone, "Line2" and "Line3" become "Line1" and
    // "Line2".
    for (size_t k = 0; k < Targets.size(); ++k) Live(Targets[k]).SetName(WireName(k));
    RefreshAfterRemoval();
  } catch (...) {
    Log(kDeleteError);
  }
}

void LineGeneratorV2::DeleteLine() {
  if (!IsOutput(*object()) || Targets.empty()) return;
  try {
    Object& wire = Live(Targets.back());
    const TouchScope touch({object(), Need<tvx::Line>(&wire).TargetPos.get()});
    UnhookWire(wire, "IndexPos");
    wire.Destroy();
    // Taking the last wire shifts no other index, so no wire is renamed.
    Targets.Edit().pop_back();
    RefreshAfterRemoval();
  } catch (...) {
    Log(kDeleteError);
  }
}

}  // namespace tvx
