/*
 * Derives two kinds of connection record afresh from what the wires and input pin holes hold now,
 * instead of patching them entry by entry. The second rebuild copies each input's Connectedto
 * position, so those numbers must be right before it runs.
 */
#include "wiring/wire_records.h"

#include <algorithm>

#include "simulation/pin_records.h"
#include "wiring/line.h"
#include "wiring/line_generator_v2.h"
#include "wiring/wiring_access.h"

namespace tvx {

void RebuildTargetVar(LineGeneratorV2& generator) {
  std::vector<ObjRef>& ends = generator.TargetVar.Edit();
  ends.clear();
  for (const ObjRef& wire : generator.Targets) {
    Object& input = Live(Need<Line>(wire).TargetPos);
    Object& component = ParentOf(ParentOf(input));
    if (std::find(ends.begin(), ends.end(), &component) == ends.end()) ends.push_back(&component);
  }
}

void RebuildArrivingWires(Object& component) {
  ConnectorObject& arriving = Need<ConnectorObject>(&component);
  const size_t m = arriving.ConnectorPos.size();
  size_t n = 0;
  for (Object* pin : component.children()) {
    // Entries past the last connected input keep their old values: with m = 3 and two connected
    // inputs, only 0 and 1 are written.
    if (n >= m) break;
    Object* hole = pin->child(0);
    const Connectedto* link = hole ? hole->Get<Connectedto>() : nullptr;
    if (link == nullptr) continue;  // not a pin (no pin hole under it)
    Object* source = link->Soucepin.get();
    if (source == nullptr) continue;  // an input without a wire, or an output
    At(arriving.Connector, n) = source->parent();
    At(arriving.ConnectorChild, n) = source;
    At(arriving.ConnectorPos, n) = link->position;
    ++n;
  }
}

}  // namespace tvx
