/*
 * Selects, connects, deletes and draws first-generation wires. In "GenerateLine" mode a press
 * appends the pin hole and its Status to FromTo; at two entries LineMaker messages the first pin
 * hole, whose LineGenerator judges the pair. A wire is stored in the output's TargetPos, so an
 * input tapped first hands the attempt to the output through isThisSecond. The input's
 * isInputConnectedAnyOutput text keeps it to one wire. LineGenerator's Update redraws from
 * TargetPos, and DeleteControl reads the same list to choose the icon.
 */
#include "wiring/first_generation.h"

#include <string>

#include "platform/drawing.h"
#include "simulation/pin_records.h"
#include "wiring/routing.h"

namespace tvx {

namespace {

const Mode* FirstGenerationMode(const Scene& scene, Object** controllerOut) {
  Object* controller = FindController(scene);
  *controllerOut = controller;
  return controller ? controller->Get<Mode>() : nullptr;
}

// Clearing StatusID also drops LineMaker's "Waiting" entry, so the count starts again from zero
// and the next two taps can run.
void EmptySelection(FromTo& selection) {
  selection.FromToObj.clear();
  selection.StatusID.clear();
}

// In every outcome the tints go back to white and the selection empties together,
// before the outcome is logged.
void EndAttempt(FromTo& selection) {
  // Tinting comes first because it needs the pin list that the next call clears.
  TintAllWhite(selection.FromToObj);
  EmptySelection(selection);
}

// Only the exact text "Yes" counts as taken; a pin hole without the record raises WiringFault.
bool InputTaken(Object& pinHole) {
  return Need<PinSpecification>(&pinHole).isInputConnectedAnyOutput == "Yes";
}

}  // namespace

// ---- PinClickEvent ----

void PinClickEvent::Press() {
  Object* controller = nullptr;
  const Mode* mode = FirstGenerationMode(scene(), &controller);
  if (mode == nullptr) return;
  Object& self = *object();
  try {
    if (mode->SelectedMode.Is("GenerateLine")) {
      ToggleSelectionTint(Need<Sprite>(&self));
      // Both lookups come before the pushes, so a missing record cannot leave the two lists with
      // different lengths.
      const std::string& status = Need<PinSpecification>(&self).Status;
      FromTo& selection = Need<FromTo>(controller);
      selection.FromToObj.push_back(&self);
      selection.StatusID.push_back(status);
    } else if (mode->SelectedMode.Is("Delete")) {
      const std::string& status = Need<PinSpecification>(&self).Status;
      if (status == "INPUT") {
        Log("Delete Mode Activated... Pin is  Input");
      } else if (status == "OUTPUT") {
        Log("Delete Mode Activated... Pin is  Output");
        self.SendMessage("DeleteLine");
      }
    }
  } catch (const WiringFault&) {
  }
}

// ---- LineMaker ----

void LineMaker::Update() {
  FromTo* selection = object()->Get<FromTo>();
  if (selection == nullptr || selection->StatusID.size() != 2) return;
  // The third entry makes the size 3, so later frames do not start the same attempt again.
  selection->StatusID.push_back("Waiting");
  Object* first = selection->FromToObj.empty() ? nullptr : selection->FromToObj[0].get();
  // As in the second generation, an attempt that cannot start empties the selection.
  if (first == nullptr || first->SendMessage("GenerateLine") == 0) EmptySelection(*selection);
}

// ---- LineGenerator ----

void LineGenerator::Awake() {
  RefPoint = object();
  polyline = object()->Get<Polyline>();
}

bool LineGenerator::OnMessage(std::string_view name) {
  if (name == "GenerateLine") {
    GenerateLine();
    return true;
  }
  if (name == "DeleteLine") {
    DeleteLine();
    return true;
  }
  // An unhandled name must return false: LineMaker takes a zero receiver count as an attempt that
  // could not start.
  return false;
}

void LineGenerator::GenerateLine() {
  Object* controller = nullptr;
  const Mode* mode = FirstGenerationMode(scene(), &controller);
  if (mode == nullptr || !mode->SelectedMode.Is("GenerateLine")) return;
  // Fetched outside the try so the handler can still empty it.
  FromTo* selection = controller->Get<FromTo>();
  try {
    Attempt(Need<FromTo>(controller));
  } catch (...) {
    // Emptied so that a failed attempt does not block every later one.
    if (selection != nullptr) EmptySelection(*selection);
  }
}

// Runs on the output. InputTaken has already found the same record, so the lookup after the push
// does not leave a half-made wire.
void LineGenerator::Connect(Object& input) {
  TargetPos.push_back(&input);
  Need<PinSpecification>(&input).isInputConnectedAnyOutput = "Yes";
}

void LineGenerator::Attempt(FromTo& selection) {
  std::vector<ObjRef>& pins = selection.FromToObj;
  if (isThisSecond) {
    // Reset before anything can throw, or the next attempt here would be mistaken for a
    // handed-over one.
    isThisSecond = false;
    Object& input = Live(At(pins, 0));
    if (!InputTaken(input)) {
      Connect(input);
      EndAttempt(selection);
      Log("Connected by Second Pin!!");
    } else {
      EndAttempt(selection);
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
    if (InputTaken(input)) {
      EndAttempt(selection);
      Log("pin is connected an output pin");
      return;
    }
    Connect(input);
    EndAttempt(selection);
    Log("Connected!!");
    return;
  }
  if (firstOutput && secondOutput) {
    EndAttempt(selection);
    Log("An output pin could not be connected an other output pin!!!");
    return;
  }
  // Tested after the two-output case, so this catches an input tapped twice; it must precede the
  // two-input case, which would also match.
  if (At(pins, 0) == At(pins, 1)) {
    EndAttempt(selection);
    Log("SamePin!!!");
    return;
  }
  if (firstInput && secondOutput) {
    Object& output = Live(At(pins, 1));
    // The flag must be set before the message, which reruns Attempt on the output. That nested run
    // empties the selection, so pins is not read afterwards.
    Need<LineGenerator>(&output).isThisSecond = true;
    output.SendMessage("GenerateLine");
    Log("Connection will be provided by second pin");
    return;
  }
  if (firstInput && secondInput) {
    EndAttempt(selection);
    Log("INPUT pins could not be connected directly!!");
  }
}

void LineGenerator::DeleteLine() {
  try {
    if (Need<PinSpecification>(object()).Status != "OUTPUT") return;
    // Having no wire is handled like a missing record: the handler below logs it.
    if (TargetPos.empty()) throw WiringFault{};
    Object& input = Live(TargetPos.back());
    Need<PinState>(&input).pinState = false;
    Need<PinSpecification>(&input).isInputConnectedAnyOutput = "No";
    // Dropped last, so a failed lookup above keeps the entry.
    TargetPos.pop_back();
  } catch (...) {
    Log("An error occured when deleting the line!!!");
  }
}

std::array<Vec3, 4> LineGenerator::DrawCorneredAngle(Vec3 point1, Vec3 point2) const {
  return tvx::DrawCorneredAngle(point1, point2);
}

bool LineGenerator::SortVector(int TargetPosCount) {
  Object* ref = RefPoint.get();
  if (ref == nullptr || TargetPosCount < 0 || static_cast<size_t>(TargetPosCount) > TargetPos.size()) return false;
  targetPoints_.clear();
  for (int i = 0; i < TargetPosCount; ++i) {
    Object* target = TargetPos[static_cast<size_t>(i)].get();
    if (target == nullptr) return false;
    targetPoints_.push_back(target->WorldPosition());
  }
  tvx::SortVector(ref->WorldPosition(), targetPoints_, SortedPoints);
  return true;
}

void LineGenerator::Update() {
  if (polyline == nullptr) return;
  // No wires give 1 point, two wires give 13.
  const size_t n = TargetPos.size();
  // The count is set first: a frame that fails later keeps it.
  polyline->SetPositionCount(6 * n + 1);
  if (!SortVector(static_cast<int>(n))) return;
  polyline->points = SortedPoints;  // copy-assignment reuses the polyline's storage
}

// ---- DeleteControl ----

void DeleteControl::Update() {
  Object* self = object();
  if (sprite_ == nullptr && (sprite_ = self->Get<Sprite>()) == nullptr) return;
  if (generator_ == nullptr) generator_ = self->Get<LineGenerator>();
  const EditorModeValue* mode = mode_.Get(scene());
  const bool deletable =
      mode != nullptr && mode->Is("Delete") && generator_ != nullptr && !generator_->TargetPos.empty();
  const SharedText& want = deletable ? DeleteIcon : NormalIcon;
  // Written only on a difference, so an unchanged icon costs a comparison.
  if (sprite_->id != want) sprite_->id = want;
}

}  // namespace tvx
