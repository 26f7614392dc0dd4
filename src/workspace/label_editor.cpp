/*
 * Builds and runs the dialog that edits one component's label. OpenLabelEditor finds the dialog by
 * its object name or has MakeEditor build it hidden, then Open fills the field, shows the panel
 * and gives the field the focus. Confirm checks the text and changes the label between the two
 * callbacks; Cancel is the common way out for both buttons and keys. The panel's active flag is
 * the only record of whether the dialog is open.
 */
#include "workspace/label_editor.h"

#include <string_view>
#include <tuple>

#include "platform/input.h"
#include "platform/key_action.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"
#include "platform/ui_form_layout.h"
#include "platform/ui_notice.h"
#include "simulation/component_label.h"

namespace tvx {

namespace {

constexpr const char* kEditorObject = "LabelEditor";
constexpr Color kAccent{0.25f, 0.55f, 1.0f, 1};
constexpr Color kPlain{0.24f, 0.26f, 0.31f, 1};

// On a phone the panel takes the screen's width (at most its own) and sits in
// the middle, its contents and buttons sharing that width; on a wide screen it
// keeps clear of the columns of controls at the sides.
constexpr float kWideLeftRoom = 530, kWideRightRoom = 150;
// Registers a placement of the panel and its contents for each form, then applies the one for the
// current screen. Each placement starts from the rectangle MakeEditor gave the object, so all of
// them must be built first.
void LayOutForPhones(UiFormLayout& layout, Object* panel) {
  auto stretched = [](Object* o, float margin, float share) {
    const UiRect* r = o->Get<UiRect>();
    UiPlacement p{r->anchor, r->pivot, r->position, r->size, {share, 0}, {r->size.x, 0}};
    p.size.x = -margin;
    return p;
  };
  for (UiForm f : {UiForm::Narrow, UiForm::Short, UiForm::Wide}) {
    UiPlacement p = stretched(panel, 16, 1);
    // Drops the built offset of 80 units, which would push the panel off the middle of a short
    // screen.
    if (f == UiForm::Short) p.position = {};
    if (f == UiForm::Wide) {
      // In the middle of the room between the palette and dock (530 units) and
      // the view buttons (150), at most as wide as built.
      p.position.x = (kWideLeftRoom - kWideRightRoom) / 2;
      // The shift is (530 - 150) / 2 = 190 units to the right; the width gives up 530 + 150 + 20 =
      // 700 units, the last 20 being spare room.
      p.size.x = -(kWideLeftRoom + kWideRightRoom + 20);
    }
    layout.Place(panel, f, p);
    for (const auto& [name, margin, share] : {std::tuple<const char*, float, float>{"LabelTitle", 60, 1},
                                              {"LabelField", 80, 1}, {"LabelCancel", 34, 0.5f},
                                              {"LabelOk", 34, 0.5f}})
      if (Object* o = panel->FindChild(name)) layout.Place(o, f, stretched(o, margin, share));
  }
  const Runtime& rt = panel->scene().runtime();
  layout.Apply(UiFormOf(rt), UiScreenUnits(rt));
}

LabelEditor* MakeEditor(Scene& scene) {
  Object* canvas = scene.CreateObject(kEditorObject);
  canvas->Add<UiCanvas>()->sortOrder = 150;  // above the editor, below notices
  auto* editor = canvas->Add<LabelEditor>();
  Object* panel = UiBox(scene, "LabelPanel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {640, 290});
  auto* look = panel->Add<UiPanel>();
  look->color = Color{0.15f, 0.16f, 0.20f, 0.99f};
  look->cornerRadius = 20;
  UiLabel(scene, "LabelTitle", panel, {0.5f, 1}, {0.5f, 1}, {0, -28}, {580, 40}, "Label", 30);
  Object* field = UiBox(scene, "LabelField", panel, {0.5f, 1}, {0.5f, 1}, {0, -86}, {560, 64});
  auto* text = field->Add<UiText>();
  text->fontSize = 26;
  text->align = UiText::Align::Left;
  auto* input = field->Add<UiTextInput>();
  input->placeholder = "No label";
  // Room to type a little past the limit, so the notice says why, not the field.
  input->maxLength = 4 * kLabelMaxCharacters + 8;
  MakeUiButton(panel, "LabelCancel", "Cancel", {0.5f, 0}, {1, 0}, {-10, 32}, {240, 64}, kPlain,
               CallOn(canvas, &LabelEditor::Cancel));
  MakeUiButton(panel, "LabelOk", "OK", {0.5f, 0}, {0, 0}, {10, 32}, {240, 64}, kAccent,
               CallOn(canvas, &LabelEditor::Confirm));
  AddKeyAction(panel, Key::Enter, CallOn(canvas, &LabelEditor::Confirm));
  AddKeyAction(panel, Key::Escape, CallOn(canvas, &LabelEditor::Cancel));
  editor->Panel = panel;
  editor->Field = field;
  LayOutForPhones(*canvas->Add<UiFormLayout>(), panel);
  // Hidden only once it is complete; until Open activates it, isOpen answers false and Confirm
  // does nothing.
  panel->SetActive(false);
  return editor;
}

// Returns a view into the caller's characters, so the result must be copied while they still
// exist. Confirm does so within the same expression, where its temporary string is still alive.
std::string_view Trimmed(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

// Does nothing unless panel, field and component are all there. Calling it while the dialog is
// open replaces the component and the typed text without applying them.
void LabelEditor::Open(Object* component) {
  Object* panel = Panel.get();
  Object* field = Field.get();
  if (panel == nullptr || field == nullptr || component == nullptr) return;
  Component = component;
  if (UiText* text = field->Get<UiText>()) text->text = LabelOf(*component);
  panel->SetActive(true);
  runtime().SetFocusedTextInput(field);
}

void LabelEditor::Confirm() {
  if (!isOpen()) return;
  Object* component = Component.get();
  // The component is gone, so there is nothing to name: close without a change.
  if (component == nullptr) return Cancel();
  const UiText* text = Field.get()->Get<UiText>();
  const std::string wanted(Trimmed(text != nullptr ? text->text : std::string()));
  // Returning before Cancel keeps the panel, the component and the typed text as they are for
  // another try.
  if (const auto why = LabelRefusal(wanted)) {
    ShowNotice(scene(), *why);
    return;
  }
  // An unchanged label calls neither callback, so confirming without an edit records no step.
  // beforeChange has to run while the old label is still set.
  if (wanted != LabelOf(*component)) {
    if (beforeChange) beforeChange(*component);
    SetLabel(*component, wanted);
    if (afterChange) afterChange(*component);
  }
  Cancel();
}

// Also ends a successful Confirm. The focus is released only if this dialog's field holds it, so
// another text field keeps its own.
void LabelEditor::Cancel() {
  Component = nullptr;
  if (Object* panel = Panel.get()) panel->SetActive(false);
  if (runtime().focusedTextInput() == Field.get()) runtime().SetFocusedTextInput(nullptr);
}

bool LabelEditor::isOpen() const {
  const Object* panel = Panel.get();
  return panel != nullptr && panel->activeSelf();
}

LabelEditor* FindLabelEditor(const Scene& scene) {
  Object* holder = scene.Find(kEditorObject);
  return holder != nullptr ? holder->Get<LabelEditor>() : nullptr;
}

// The callbacks may be set on the returned editor after this call, since only Confirm uses them.
LabelEditor* OpenLabelEditor(Scene& scene, Object* component) {
  LabelEditor* editor = FindLabelEditor(scene);
  if (editor == nullptr) editor = MakeEditor(scene);
  editor->Open(component);
  return editor;
}

}  // namespace tvx
