// The connection rules, in the order they are tested, and the records a new wire
// fills.
#include "wiring/connect.h"

#include <string_view>

#include "platform/drawing.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/watched.h"
#include "simulation/pin_records.h"
#include "wiring/line_generator_v2.h"
#include "wiring/wiring_access.h"

namespace tvx {

namespace {

// The selection on "Controller" and the debug log, which every outcome touches.
struct AttemptContext {
  Scene& scene;
  SelectedPins* selection;

  AttemptContext(Scene& s, SelectedPins* pins) : scene(s), selection(pins) {}
  explicit AttemptContext(Scene& s) : AttemptContext(s, SelectionOf(s)) {}
  static SelectedPins* SelectionOf(Scene& s) {
    Object* controller = FindController(s);
    return controller != nullptr ? controller->Get<SelectedPins>() : nullptr;
  }
  void Log(std::string_view line) const { scene.runtime().Log(line); }
  void EmptySelection() const {
    if (selection == nullptr) return;
    selection->FromToObj.clear();
    selection->StatusID.clear();
  }
};

void TintWhite(Object* first, Object* second) {
  Need<Sprite>(first).tint = colors::kWhite;
  Need<Sprite>(second).tint = colors::kWhite;
}

bool InputTaken(Object& pinHole) { return Need<PinSpecification>(&pinHole).isInputConnectedAnyOutput == "Yes"; }

// The wire from `output` (whose generator made it last) to `input`: the input's
// component lists the output as arriving, the input records its source pin and
// the wire's index, the selection is emptied, the outcome logged.
void Register(const AttemptContext& at, LineGeneratorV2& generator, Object& input, Object& output,
              std::string_view outcome) {
  const int k = static_cast<int>(generator.Targets.size()) - 1;

  Object& inputComponent = ParentOf(ParentOf(input));
  at.Log(inputComponent.name());
  ConnectorObject& arriving = Need<ConnectorObject>(&inputComponent);
  Object& outputPin = ParentOf(output);
  Object& outputComponent = ParentOf(outputPin);
  arriving.Connector.push_back(&outputComponent);
  arriving.ConnectorPos.push_back(k);
  arriving.ConnectorChild.push_back(&outputPin);

  Connectedto& link = Need<Connectedto>(&input);
  link.Soucepin = &outputPin;
  link.position = k;

  at.EmptySelection();
  at.Log(outcome);
}

// Makes the wire from `output` to the free `input` and registers it.
ConnectResult Join(const AttemptContext& at, Object& output, Object& input, Object* first, Object* second,
                   ConnectOutcome outcome, std::string_view text) {
  // Of what sleeps, only the two pin holes' pictures read what this writes
  // (the new wire is awake until it has routed).
  const TouchScope touch({&output, &input});
  LineGeneratorV2& generator = Need<LineGeneratorV2>(&output);
  Object* wire = generator.MakeWire(input);
  static const SharedText kYes = "Yes";  // one lookup, not one per wire a load makes
  Need<PinSpecification>(&input).isInputConnectedAnyOutput = kYes;
  TintWhite(first, second);
  Register(at, generator, input, output, text);
  return {outcome, wire};
}

ConnectResult Refuse(const AttemptContext& at, Object* first, Object* second, ConnectOutcome outcome,
                     std::string_view text, bool logFirst) {
  if (logFirst) at.Log(text);
  TintWhite(first, second);
  at.EmptySelection();
  if (!logFirst) at.Log(text);
  return {outcome};
}

ConnectResult HandedOver(const AttemptContext& at, Object* input, Object* output) {
  Object& in = Live(input);
  if (InputTaken(in))
    return Refuse(at, input, output, ConnectOutcome::FirstInputTaken, "First Pin is connected an output pin", false);
  return Join(at, Live(output), in, input, output, ConnectOutcome::ConnectedBySecondPin,
              "Connected by Second Pin!!");
}

// A gone pin or a missing record throws WiringFault; the callers' guard empties
// the selection, so that the next two taps can start a new attempt.
ConnectResult Guarded(const AttemptContext& at, ConnectResult (*attempt)(const AttemptContext&, Object*, Object*),
                      Object* a, Object* b) {
  try {
    return attempt(at, a, b);
  } catch (...) {
    at.EmptySelection();
    return {ConnectOutcome::Failed};
  }
}

ConnectResult Attempt(const AttemptContext& at, Object* first, Object* second) {
  const std::string& firstStatus = Need<PinSpecification>(first).Status;
  const std::string& secondStatus = Need<PinSpecification>(second).Status;
  const bool firstOutput = firstStatus == "OUTPUT";
  const bool firstInput = firstStatus == "INPUT";
  const bool secondOutput = secondStatus == "OUTPUT";
  const bool secondInput = secondStatus == "INPUT";

  if (firstOutput && secondInput) {
    Object& input = Live(second);
    if (InputTaken(input))
      return Refuse(at, first, second, ConnectOutcome::InputTaken, "pin is connected an output pin", false);
    return Join(at, Live(first), input, first, second, ConnectOutcome::Connected, "Connected!!");
  }
  if (firstOutput && secondOutput)
    return Refuse(at, first, second, ConnectOutcome::TwoOutputs,
                  "An output pin could not be connected an other output pin!!!", true);
  if (first == second) return Refuse(at, first, second, ConnectOutcome::SamePin, "SamePin!!!", true);
  if (firstInput && secondOutput) {
    // Handed to the output, which makes the wire; a failure there does not end
    // this attempt.
    Need<LineGeneratorV2>(second);
    const ConnectResult result = Guarded(at, HandedOver, first, second);
    at.Log("Connection will be provided by second pin");
    return result;
  }
  if (firstInput && secondInput)
    return Refuse(at, first, second, ConnectOutcome::TwoInputs, "INPUT pins could not be connected directly!!",
                  false);
  return {ConnectOutcome::NoRule};
}

}  // namespace

ConnectResult Connect(Scene& scene, Object* first, Object* second) {
  return Guarded(AttemptContext(scene), Attempt, first, second);
}

Connector::Connector(Scene& scene) : scene_(scene), selection_(AttemptContext::SelectionOf(scene)) {}

ConnectResult Connector::operator()(Object* first, Object* second) const {
  return Guarded(AttemptContext(scene_, selection_), Attempt, first, second);
}

ConnectResult ConnectHandedOver(Scene& scene, Object* input, Object* output) {
  return Guarded(AttemptContext(scene), HandedOver, input, output);
}

const char* RefusalNotice(ConnectOutcome outcome) {
  switch (outcome) {
    case ConnectOutcome::InputTaken:
    case ConnectOutcome::FirstInputTaken:
      return "That input already has a wire \xE2\x80\x94 delete it first";
    case ConnectOutcome::TwoOutputs:
      return "Two outputs cannot be connected";
    case ConnectOutcome::SamePin:
      return "That is the same pin";
    case ConnectOutcome::TwoInputs:
      return "Two inputs cannot be connected directly";
    default:
      return nullptr;
  }
}

}  // namespace tvx
