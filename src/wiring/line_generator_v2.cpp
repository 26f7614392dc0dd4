// The connection attempt's entry on a pin hole and the making of wire objects.
#include "wiring/line_generator_v2.h"

#include "platform/drawing.h"
#include "platform/ui_notice.h"
#include "simulation/pin_records.h"
#include "wiring/connect.h"
#include "wiring/line.h"
#include "wiring/wire_records.h"
#include "wiring/wiring_access.h"

namespace tvx {

bool LineGeneratorV2::OnMessage(std::string_view name) {
  if (name == "GenerateLine") {
    GenerateLine();
    return true;
  }
  if (name == "DeleteLine") {
    DeleteLine();
    return true;
  }
  return false;
}

void LineGeneratorV2::GenerateLine() {
  Object* controller = FindController(scene());
  const ModeV2* mode = controller ? controller->Get<ModeV2>() : nullptr;
  if (mode == nullptr || !mode->SelectedMode.Is("GenerateLine")) return;
  const SelectedPins* selection = controller->Get<SelectedPins>();
  if (selection == nullptr) return;
  const auto selected = [&](size_t i) {
    return i < selection->FromToObj.size() ? selection->FromToObj[i].get() : nullptr;
  };
  Object* first = selected(0);
  Object* second = selected(1);
  ConnectResult result;
  if (isThisSecond) {  // handed over by an input pin tapped first
    isThisSecond = false;
    result = ConnectHandedOver(scene(), first, second);
  } else {
    result = Connect(scene(), first, second);
  }
  // Only taps come here (the loaders call Connect themselves), so a refusal shown
  // here is always one the user just caused.
  if (const char* why = RefusalNotice(result.outcome)) ShowNotice(scene(), why, kNoticeSeconds);
}

void LineGeneratorV2::GenerateWireObject(Object* Target) {
  try {
    MakeWire(Live(Target));
  } catch (...) {
    // What was made before the failure stays, as in the attempt.
  }
}

Object* LineGeneratorV2::MakeWire(Object& target) {
  if (!Line) throw WiringFault{};
  // Made under its final name, "Line" + its index in Targets.
  Object* wire = Line.Instantiate(scene(), object(), /*worldPositionStays=*/false, WireName(Targets.size()));
  Targets.Edit().push_back(wire);
  Need<tvx::Line>(wire).TargetPos = &target;
  RebuildTargetVar(*this);
  return wire;
}

}  // namespace tvx
