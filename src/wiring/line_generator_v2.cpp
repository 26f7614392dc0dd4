// The connection attempt and the making of wire objects.
#include "wiring/line_generator_v2.h"

#include "platform/drawing.h"
#include "simulation/pin_records.h"
#include "wiring/line.h"
#include "wiring/wire_records.h"
#include "wiring/wiring_access.h"

namespace tvx {

namespace {

void EmptySelection(SelectedPins& selection) {
  selection.FromToObj.clear();
  selection.StatusID.clear();
}

bool InputTaken(const ObjRef& pinHole) {
  return Need<PinSpecification>(pinHole).isInputConnectedAnyOutput == "Yes";
}

}  // namespace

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
  SelectedPins* selection = controller->Get<SelectedPins>();
  try {
    Attempt(Need<SelectedPins>(controller));
  } catch (...) {
    // A failed attempt (a selected pin hole gone, a record missing) would leave
    // "Waiting" in the selection, and no later pair could ever start an attempt.
    // Emptying it keeps wiring usable; what was done before the failure stays.
    if (selection != nullptr) EmptySelection(*selection);
  }
}

void LineGeneratorV2::Attempt(SelectedPins& selection) {
  std::vector<ObjRef>& pins = selection.FromToObj;

  if (isThisSecond) {  // handed over by an input pin tapped first
    isThisSecond = false;
    Object& input = Live(At(pins, 0));
    if (!InputTaken(&input)) {
      MakeWire(input);
      Need<PinSpecification>(&input).isInputConnectedAnyOutput = "Yes";
      TintAllWhite(pins);
      Register(selection, 0, 1, "Connected by Second Pin!!");
    } else {
      TintAllWhite(pins);
      EmptySelection(selection);
      Log("First Pin is connected an output pin");
    }
    return;
  }

  const bool firstOutput = At(selection.StatusID, 0) == "OUTPUT";
  const bool firstInput = selection.StatusID[0] == "INPUT";
  const bool secondOutput = At(selection.StatusID, 1) == "OUTPUT";
  const bool secondInput = selection.StatusID[1] == "INPUT";

  if (firstOutput && secondInput) {
    Object& input = Live(At(pins, 1));
    if (InputTaken(&input)) {
      TintAllWhite(pins);
      EmptySelection(selection);
      Log("pin is connected an output pin");
      return;
    }
    MakeWire(input);
    Need<PinSpecification>(&input).isInputConnectedAnyOutput = "Yes";
    TintAllWhite(pins);
    Register(selection, 1, 0, "Connected!!");
    return;
  }
  if (firstOutput && secondOutput) {
    Log("An output pin could not be connected an other output pin!!!");
    TintAllWhite(pins);
    EmptySelection(selection);
    return;
  }
  if (At(pins, 0) == At(pins, 1)) {
    Log("SamePin!!!");
    TintAllWhite(pins);
    EmptySelection(selection);
    return;
  }
  if (firstInput && secondOutput) {
    Object& output = Live(At(pins, 1));
    Need<LineGeneratorV2>(&output).isThisSecond = true;
    output.SendMessage("GenerateLine");
    Log("Connection will be provided by second pin");
    return;
  }
  if (firstInput && secondInput) {
    TintAllWhite(pins);
    EmptySelection(selection);
    Log("INPUT pins could not be connected directly!!");
    return;
  }
  // Any other pair of Status texts: nothing happens.
}

void LineGeneratorV2::Register(SelectedPins& selection, size_t inputEntry, size_t outputEntry,
                               std::string_view outcome) {
  Object& input = Live(At(selection.FromToObj, static_cast<std::ptrdiff_t>(inputEntry)));
  Object& output = Live(At(selection.FromToObj, static_cast<std::ptrdiff_t>(outputEntry)));
  const int k = static_cast<int>(Targets.size()) - 1;

  Object& inputComponent = ParentOf(ParentOf(input));
  Log(inputComponent.name());
  ConnectorObject& arriving = Need<ConnectorObject>(&inputComponent);
  Object& outputPin = ParentOf(output);
  Object& outputComponent = ParentOf(outputPin);
  arriving.Connector.push_back(&outputComponent);
  arriving.ConnectorPos.push_back(k);
  arriving.ConnectorChild.push_back(&outputPin);

  Connectedto& link = Need<Connectedto>(&input);
  link.Soucepin = &outputPin;
  link.position = k;

  EmptySelection(selection);
  Log(outcome);
}

void LineGeneratorV2::GenerateWireObject(Object* Target) {
  try {
    MakeWire(Live(Target));
  } catch (...) {
    // What was made before the failure stays, as in the attempt.
  }
}

void LineGeneratorV2::MakeWire(Object& target) {
  if (!Line) throw WiringFault{};
  // Made under its final name, "Line" + its index in Targets.
  Object* wire = Line.Instantiate(scene(), object(), /*worldPositionStays=*/false, WireName(Targets.size()));
  Targets.Edit().push_back(wire);
  Need<tvx::Line>(wire).TargetPos = &target;
  RebuildTargetVar(*this);
}

}  // namespace tvx
