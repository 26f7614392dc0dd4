#include "examples/leave_example.h"

#include "examples/example_circuit.h"
#include "examples/keep_a_copy.h"
#include "examples/open_example.h"
#include "names/app_names.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"
#include "platform/ui_fit.h"

namespace tvx {

namespace {
constexpr Color kCard{0.14f, 0.15f, 0.19f, 1};
constexpr Color kAccent{0.25f, 0.55f, 1.0f, 1};
constexpr Color kPlain{0.24f, 0.26f, 0.31f, 1};
}  // namespace

bool LeaveExample::Changed() const {
  const Object* holder = Example.get();
  const OpenExample* example = holder != nullptr ? holder->Get<OpenExample>() : nullptr;
  // Nothing that was not built can have been changed from what was opened.
  if (example == nullptr || !example->built()) return false;
  const std::string now = CircuitText(scene());
  if (now == example->builtCircuit()) return false;
  // A copy kept of just this circuit holds the changes already.
  const Object* keepHolder = Keep.get();
  const KeepACopy* keep = keepHolder != nullptr ? keepHolder->Get<KeepACopy>() : nullptr;
  return keep == nullptr || now != keep->keptCircuit();
}

bool LeaveExample::asking() const {
  const Object* question = Question.get();
  return question != nullptr && question->activeSelf();
}

void LeaveExample::Leave() {
  Object* question = Question.get();
  if (question == nullptr || !Changed()) {
    GoToMainMenu();
    return;
  }
  question->SetActive(true);
}

void LeaveExample::KeepAndLeave() {
  Object* holder = Keep.get();
  KeepACopy* keep = holder != nullptr ? holder->Get<KeepACopy>() : nullptr;
  if (Object* question = Question.get()) question->SetActive(false);
  // Nothing stored (the name is taken, say): the workspace stays, and Keep a copy
  // has said why.
  if (keep == nullptr || !keep->Keep()) return;
  GoToMainMenu();
}

void LeaveExample::Discard() { GoToMainMenu(); }

void LeaveExample::Cancel() {
  if (Object* question = Question.get()) question->SetActive(false);
}

void LeaveExample::Update() {
  if (!runtime().GetKeyDown(Key::Escape)) return;
  if (asking())
    Cancel();
  else
    Leave();
}

void LeaveExample::GoToMainMenu() {
  // A paused simulation must not leave the main menu's animations stopped.
  runtime().SetTimeScale(1);
  runtime().LoadScene(kMainMenuScene);
}

void AddLeaveExampleQuestion(Scene& scene, LeaveExample& leave, Object* example, Object* keep) {
  Object* canvas = scene.CreateObject("LeaveExampleCanvas");
  canvas->Add<UiCanvas>()->sortOrder = 100;  // above the workspace, below the notice
  // The panel dims the workspace and takes its presses; the card sits on it.
  Object* panel = UiBox(scene, "LeaveExampleQuestion", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {20000, 20000});
  auto* dim = panel->Add<UiPanel>();
  dim->color = Color{0, 0, 0, 0.5f};
  dim->cornerRadius = 0;
  Object* card = UiBox(scene, "Card", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {760, 300});
  auto* look = card->Add<UiPanel>();
  look->color = kCard;
  look->cornerRadius = 18;
  card->Add<UiFitToScreen>()->topInPortrait = false;
  UiLabel(scene, "Title", card, {0.5f, 1}, {0.5f, 1}, {0, -40}, {700, 48}, "Keep your changes to this example?", 30);
  UiLabel(scene, "Message", card, {0.5f, 1}, {0.5f, 1}, {0, -100}, {700, 40},
          "Examples are not saved when you leave them.", 20, UiText::Align::Center,
          Color{0.59f, 0.62f, 0.69f, 1});
  Object* self = leave.object();
  MakeUiButton(card, "KeepCopyAnswer", "Keep a copy", {0.5f, 0}, {0.5f, 0}, {-240, 32}, {220, 64}, kAccent,
               CallOn(self, &LeaveExample::KeepAndLeave));
  MakeUiButton(card, "DiscardAnswer", "Discard", {0.5f, 0}, {0.5f, 0}, {0, 32}, {220, 64}, kPlain,
               CallOn(self, &LeaveExample::Discard));
  MakeUiButton(card, "CancelAnswer", "Cancel", {0.5f, 0}, {0.5f, 0}, {240, 32}, {220, 64}, kPlain,
               CallOn(self, &LeaveExample::Cancel));
  panel->SetActive(false);
  leave.Example = example;
  leave.Keep = keep;
  leave.Question = panel;
}

}  // namespace tvx
