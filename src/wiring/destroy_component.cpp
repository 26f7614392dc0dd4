#include "wiring/destroy_component.h"

#include <string>

#include "names/app_names.h"
#include "platform/watched.h"
#include "simulation/pin_records.h"
#include "wiring/line_generator_v2.h"
#include "wiring/wiring_access.h"

namespace tvx {

void DestroyComponent::Press() {
  if (!ModeV2Is(scene(), "Delete")) return;
  RemoveWithWires();
}

bool DestroyComponent::RemoveWithWires() {
  Object& component = *object();
  // Each wire removal has its own guard and the loop goes on past a failed one; a
  // failure outside the removals (a gone pin, a missing record) ends the press and
  // the component stays.
  try {
    ConnectorObject& arriving = Need<ConnectorObject>(&component);
    // Arriving wires, last entry first: each removal drops one entry (and may
    // reorder the rest), so index j is the last one at that moment.
    for (std::ptrdiff_t j = static_cast<std::ptrdiff_t>(arriving.Connector.size()) - 1; j >= 0; --j) {
      Object* sourceHole = Live(At(arriving.ConnectorChild, j)).FindChild(kPinHoleName);
      const int position = At(arriving.ConnectorPos, j);
      Need<LineGeneratorV2>(sourceHole).DeleteLineToDestroyComponent(position);
    }
    arriving.Connector.clear();
    arriving.ConnectorChild.clear();
    arriving.ConnectorPos.clear();

    // Leaving wires: wire objects destroyed above still count as children until
    // the end of the frame; the surplus calls find Targets empty and return.
    const ComponentOutputs& outputs = Need<ComponentOutputs>(&component);
    for (size_t o = 0; o < outputs.Outputs.size(); ++o) {
      Object& hole = Live(outputs.Outputs[o]);
      const size_t wires = hole.childCount();
      Log(std::to_string(wires));
      for (size_t w = 0; w < wires; ++w) Need<LineGeneratorV2>(&hole).DeleteLine();
    }
  } catch (const WiringFault&) {
    return false;
  }
  // Its wires are gone, so only the component's own records go with it.
  const TouchScope removing({&component});
  component.Destroy();
  return true;
}

}  // namespace tvx
