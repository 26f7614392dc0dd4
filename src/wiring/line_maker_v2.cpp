#include "wiring/line_maker_v2.h"

#include "simulation/pin_records.h"
#include "wiring/wiring_access.h"

namespace tvx {

void LineMakerV2::GenerateLine() {
  Object* controller = FindController(scene());
  SelectedPins* selection = controller ? controller->Get<SelectedPins>() : nullptr;
  if (selection == nullptr || selection->StatusID.size() != 2) return;
  selection->StatusID.push_back("Waiting");
  Object* first = selection->FromToObj.empty() ? nullptr : selection->FromToObj[0].get();
  if (first == nullptr || first->SendMessage("GenerateLine") == 0) {
    // The first pin hole is gone or cannot run the attempt: the attempt fails at
    // once, and, as after any failed attempt, the selection is emptied so that
    // the next two taps can start a new one.
    selection->FromToObj.clear();
    selection->StatusID.clear();
  }
}

}  // namespace tvx
