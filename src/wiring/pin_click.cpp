// Presses on a second-generation pin hole: selecting it as a wire end, or removing
// the wires at it.
#include "wiring/pin_click.h"

#include <string>

#include "names/app_names.h"
#include "platform/drawing.h"
#include "simulation/pin_records.h"
#include "wiring/line_generator_v2.h"
#include "wiring/line_maker_v2.h"
#include "wiring/wiring_access.h"

namespace tvx {

namespace {

void SelectPin(Object& pinHole, Object& controller) {
  ToggleSelectionTint(Need<Sprite>(&pinHole));
  const std::string& status = Need<PinSpecification>(&pinHole).Status;
  SelectedPins& selection = Need<SelectedPins>(&controller);
  selection.FromToObj.push_back(&pinHole);
  selection.StatusID.push_back(status);
  Need<LineMakerV2>(&controller).GenerateLine();
}

// The input's wire: among the arriving entries naming its source pin, the last one
// whose wire index is the input's own.
void DeleteArrivingWire(Object& pinHole, const Connectedto& link, const Behaviour& logger) {
  Object& component = ParentOf(ParentOf(pinHole));
  ConnectorObject& arriving = Need<ConnectorObject>(&component);
  std::ptrdiff_t match = -1;
  for (size_t j = 0; j < arriving.ConnectorChild.size(); ++j) {
    if (!(arriving.ConnectorChild[j] == link.Soucepin)) continue;
    if (At(arriving.ConnectorPos, static_cast<std::ptrdiff_t>(j)) != link.position) continue;
    match = static_cast<std::ptrdiff_t>(j);
    logger.Log("Pos1[i]" + std::to_string(j));
  }
  if (match < 0) return;
  Object* sourceHole = Live(arriving.ConnectorChild[match]).FindChild(kPinHoleName);
  Need<LineGeneratorV2>(sourceHole).DeleteLineToDestroyComponent(arriving.ConnectorPos[match]);
  logger.Log("Delete Mode Activated... Pin is  Input");
}

void DeleteAtPin(Object& pinHole, const Behaviour& logger) {
  const std::string& status = Need<PinSpecification>(&pinHole).Status;
  if (status == "INPUT") {
    const Connectedto& link = Need<Connectedto>(&pinHole);
    if (link.Soucepin.get() == nullptr) return;
    DeleteArrivingWire(pinHole, link, logger);
  } else if (status == "OUTPUT") {
    logger.Log("Delete Mode Activated... Pin is  Output");
    pinHole.SendMessage("DeleteLine");
  }
}

}  // namespace

void PinClick::Press() {
  Object* controller = FindController(scene());
  const ModeV2* mode = controller ? controller->Get<ModeV2>() : nullptr;
  if (mode == nullptr) return;
  // A press on a pin hole without the records a pin needs does nothing more.
  try {
    if (mode->SelectedMode.Is("GenerateLine"))
      SelectPin(*object(), *controller);
    else if (mode->SelectedMode.Is("Delete"))
      DeleteAtPin(*object(), *this);
  } catch (const WiringFault&) {
  }
}

}  // namespace tvx
