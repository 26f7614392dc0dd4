/*
 * Turns keys, the part menu and the Undo and Redo buttons into edits of the circuit. Copying
 * writes the selected parts as project text; pasting parses such text, shifts it and appends its
 * parts to the scene, and duplicating joins the two without the clipboard. Deleting and pasting
 * commit the history before and after their work, so each is a step of its own. The part menu is
 * built when first needed, and it checks that its part still exists before it runs anything.
 * AddEditing wires all this into a scene.
 */
#include "editing/edit_commands.h"

#include <algorithm>
#include <cmath>

#include "editing/circuit_snapshot.h"
#include "editing/clipboard_fragment.h"
#include "editing/edit_history.h"
#include "names/app_names.h"
#include "platform/clipboard.h"
#include "platform/drawing.h"
#include "platform/input.h"
#include "platform/key_action.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"
#include "platform/ui_notice.h"
#include "wiring/destroy_component.h"
#include "wiring/editor_mode.h"
#include "wiring/wiring_access.h"
#include "workspace/dock_manager.h"
#include "workspace/label_editor.h"
#include "workspace/selection.h"

namespace tvx {

namespace {

// Both the panel's size and the places of its buttons are worked out from these two, so a change
// here keeps them in step.
constexpr Vec2 kMenuEntry{300, 84};
constexpr float kMenuGap = 8;

// The component a world object belongs to: the child of the project on its way up.
Object* ComponentOf(Object* o) {
  while (o != nullptr && o->parent() != nullptr && o->parent()->tag() != kProjectTag) o = o->parent();
  // The climb also ends at a root without a parent. That object is not inside the project, so the
  // answer is null.
  return o != nullptr && o->parent() != nullptr ? o : nullptr;
}

// Edit mode, as its dock button selects it (so the button turns blue too).
void EnterEditMode(Scene& scene) {
  Object* controller = scene.Find(kControllerName);
  ModeV2* mode = controller != nullptr ? controller->Get<ModeV2>() : nullptr;
  if (mode == nullptr || mode->SelectedMode == "Edit") return;
  Object* button = scene.Find("Edit");
  // With no dock button to press, the mode is set directly, so the commands still reach Edit mode.
  if (DockManager* dock = button != nullptr ? button->Get<DockManager>() : nullptr)
    dock->SelectMode();
  else
    mode->SelectedMode = "Edit";
}

}  // namespace

std::vector<Object*> EditCommands::Targets() const {
  const Selection* selection = SelectionOf(scene());
  return selection != nullptr ? selection->InChildOrder() : std::vector<Object*>{};
}

std::string EditCommands::CopyText(const std::vector<Object*>& parts) const {
  // Empty text means there is nothing to copy. Copy and Duplicate stop on it, so the clipboard
  // keeps what it held.
  if (parts.empty()) return {};
  // The history's capture is read again only where the circuit changed: a copy
  // out of a large circuit does not read all of it.
  if (EditHistory* history = EditHistoryOf(scene()))
    if (const auto now = history->CaptureNow())
      return ProjectText(FragmentOf(*now->circuit, *now->memo, parts, CaptureHeader(scene())));
  // Without a history, or when it has no capture to give, the circuit is read in full.
  CircuitSnapshot snapshot;
  if (!CaptureCircuit(scene(), snapshot)) return {};
  return ProjectText(FragmentOf(snapshot, parts));
}

void EditCommands::Copy() {
  const std::vector<Object*> parts = Targets();
  const std::string text = CopyText(parts);
  if (text.empty()) return;
  ClipboardOf(runtime().platform()).SetText(text);
  // Copying the same parts again restarts the run. Otherwise, after three pastes, the next shifted
  // one would land 8 units away instead of 2.
  lastPasted_ = text;
  pasteRun_ = 0;
}

void EditCommands::DeleteSelection() {
  const std::vector<Object*> parts = Targets();
  if (parts.empty()) return;
  EditHistory* history = EditHistoryOf(scene());
  if (history != nullptr) history->Commit();  // what came before is a step of its own
  // Each part as a tap in Delete mode removes it, with the same log lines.
  for (Object* part : parts)
    if (auto* destroy = part->Get<DestroyComponent>()) destroy->RemoveWithWires();
  if (Selection* selection = SelectionOf(scene())) selection->Clear();
  // A circuit equal to the last recorded one adds no step, so a delete that removed nothing leaves
  // the redo steps alone.
  if (history != nullptr) history->Commit();
}

void EditCommands::Cut() {
  // This has to come first, as DeleteSelection destroys the parts and clears the selection that
  // Copy reads.
  Copy();
  DeleteSelection();
}

void EditCommands::Duplicate() {
  const std::string text = CopyText(Targets());
  if (text.empty()) return;
  lastPasted_ = text;
  // PasteText counts this up to 1, so the copy lands 2 units right of its source and 2 lower. The
  // copies are then selected, so duplicating again starts from them and lands 4 units from the
  // first source.
  pasteRun_ = 0;
  PasteText(text, /*underPointer=*/false);
}

void EditCommands::SelectAll() {
  EnterEditMode(scene());
  if (Selection* selection = SelectionOf(scene())) selection->SelectAll();
}

void EditCommands::Paste() { PasteText(ClipboardOf(runtime().platform()).Text(), /*underPointer=*/true); }

bool EditCommands::PasteText(const std::string& text, bool underPointer) {
  if (templates == nullptr) return false;
  ParsedFragment parsed = ParseFragment(text);
  // Refused text is turned away before the commit and the run count, so neither the history nor
  // the next shift changes.
  if (!parsed.ok()) {
    ShowNotice(scene(), parsed.refusal);
    return false;
  }
  EditHistory* history = EditHistoryOf(scene());
  // Edits not yet recorded become their own step here. It also makes history->current() the
  // circuit just before the paste, which the failure path below restores.
  if (history != nullptr) history->Commit();
  // The run counts pastes under the pointer too, though only a shifted paste uses it.
  if (text == lastPasted_) {
    ++pasteRun_;
  } else {
    lastPasted_ = text;
    pasteRun_ = 1;
  }
  ProjectDocument& fragment = parsed.document;
  const std::optional<Vec2> pointer = runtime().hover();
  const Camera* camera = MainCamera(scene());
  if (underPointer && pointer && camera != nullptr && runtime().HitTestUi(*pointer) == nullptr) {
    const Vec3 at = camera->ScreenToWorld(*pointer);
    const Vec2 centre = FragmentCentre(fragment);
    // The whole fragment moves by one offset, so its layout is kept: with its centre at (4, 1) and
    // the pointer at (10, 5), every part moves by (6, 4).
    MoveFragment(fragment, at.x - centre.x, at.y - centre.y);
  } else {
    // The third paste in a row is shifted by 2 * 3 = 6, to (6, -6), so repeated pastes do not
    // cover each other.
    const float step = kPasteStep * static_cast<float>(pasteRun_);
    MoveFragment(fragment, step, -step);
  }
  bool ok = true;
  const std::vector<Object*> made = AppendParts(scene(), *templates, fragment.components, fragment.wires, ok);
  if (!ok) {
    // Nothing half-pasted stays: back to the circuit before the paste.
    if (history != nullptr) {
      RestoreCircuit(scene(), *templates, history->current());
    } else {
      for (Object* part : made) part->Destroy();
    }
    ShowNotice(scene(), "The clipboard's parts could not all be made, so nothing was pasted");
    return false;
  }
  EnterEditMode(scene());
  if (Selection* selection = SelectionOf(scene())) selection->Set(made);
  if (history != nullptr) history->Commit();
  return true;
}

// Runs from OpenPartMenu while there is no menu yet. extraMenuEntries is read here, so entries
// have to be added before the first opening.
void EditCommands::BuildMenu() {
  Object* canvas = scene().CreateObject("PartMenuCanvas");
  canvas->Add<UiCanvas>()->sortOrder = 5;
  menu_ = canvas;
  std::vector<std::pair<std::string, std::function<void()>>> entries = {
      {"Copy", [this] { RunOnMenuPart(&EditCommands::Copy); }},
      {"Cut", [this] { RunOnMenuPart(&EditCommands::Cut); }},
      {"Duplicate", [this] { RunOnMenuPart(&EditCommands::Duplicate); }},
      {"Delete", [this] { RunOnMenuPart(&EditCommands::DeleteSelection); }},
  };
  for (const auto& [label, action] : extraMenuEntries) {
    // A structured binding cannot be captured by a lambda before C++20, so the action is copied
    // into a plain variable.
    const auto run = action;
    entries.emplace_back(label, [this, run] {
      // Read before closing, because ClosePartMenu clears menuPart_. An extra entry gets just this
      // part and leaves the selection as it is.
      Object* part = menuPart_.get();
      ClosePartMenu();
      if (part != nullptr && !part->destroyPending()) run(part);
    });
  }
  // One gap above each button and one below the last: five entries give 8 + 5 * (84 + 8) = 468.
  const float height = kMenuGap + static_cast<float>(entries.size()) * (kMenuEntry.y + kMenuGap);
  Object* panel = UiBox(scene(), "PartMenu", canvas, {0, 0}, {0, 1}, {}, {kMenuEntry.x + 2 * kMenuGap, height});
  panel->Add<UiPanel>();
  AddKeyAction(panel, Key::Escape, [this] { ClosePartMenu(); });
  for (size_t i = 0; i < entries.size(); ++i)
    MakeUiButton(panel, "PartMenu." + entries[i].first, entries[i].first, {0.5f, 1}, {0.5f, 1},
                 {0, -(kMenuGap + static_cast<float>(i) * (kMenuEntry.y + kMenuGap))}, kMenuEntry, entries[i].second,
                 26);
  canvas->SetActive(false);
}

void EditCommands::OpenPartMenu(Object* part, Vec2 screen) {
  if (part == nullptr || part->destroyPending()) return;
  if (!menu_) BuildMenu();
  Object* canvas = menu_.get();
  menuPart_ = part;
  // Screen pixels divided by this give UI units, so 1920 pixels at scale 1.5 are 1280 units. The
  // lower bound prevents a division by zero.
  const float k = std::max(UiScale(runtime()), 1e-3f);
  const Vec2 view{static_cast<float>(runtime().screenWidth()) / k, static_cast<float>(runtime().screenHeight()) / k};
  // The position is the panel's top left corner, with y counted upwards. A panel 468 high opened
  // at y 300 is therefore raised to 468, so its bottom edge stays on the screen. The inner max
  // calls keep the upper bound from falling below the lower one when the panel is larger than the
  // screen, which std::clamp does not allow.
  if (Object* panel = canvas->FindChild("PartMenu"))
    if (UiRect* rect = panel->Get<UiRect>()) {
      // Beside the press, kept on the screen.
      rect->position = {std::clamp(screen.x / k + 16, 0.0f, std::max(0.0f, view.x - rect->size.x)),
                        std::clamp(screen.y / k - 16, rect->size.y, std::max(rect->size.y, view.y))};
    }
  canvas->SetActive(true);
}

void EditCommands::ClosePartMenu() {
  if (Object* canvas = menu_.get()) canvas->SetActive(false);
  menuPart_ = nullptr;
}

void EditCommands::RunOnMenuPart(void (EditCommands::*command)()) {
  // Taken before ClosePartMenu clears it; null if the part was destroyed while the menu was open.
  Object* part = menuPart_.get();
  ClosePartMenu();
  if (part == nullptr || part->destroyPending()) return;
  // The whole selection when the part is in it, else the part alone.
  Selection* selection = SelectionOf(scene());
  // The commands read their parts from the selection, so a part outside it has to become the
  // selection first. With two parts selected, Delete on one of them removes both, while Delete on
  // a third removes that one alone.
  if (selection != nullptr && !selection->Contains(part)) {
    EnterEditMode(scene());
    selection->Set({part});
  }
  (this->*command)();
}

void EditCommands::Start() {
  if (Selection* selection = SelectionOf(scene()))
    selection->onPartMenu = [this](Object* part, Vec2 screen) { OpenPartMenu(part, screen); };
}

void EditCommands::Update() {
  Runtime& rt = runtime();
  if (rt.TakeKeyDown(Key::Copy)) Copy();
  if (rt.TakeKeyDown(Key::Cut)) Cut();
  if (rt.TakeKeyDown(Key::Paste)) Paste();
  if (rt.TakeKeyDown(Key::Duplicate)) Duplicate();
  if (rt.TakeKeyDown(Key::SelectAll)) SelectAll();
  // Backspace also edits text, so it deletes parts only while no text input has the focus.
  if (rt.TakeKeyDown(Key::Delete) || (rt.focusedTextInput() == nullptr && rt.GetKeyDown(Key::Backspace)))
    DeleteSelection();
  if (rt.TakeKeyDown(Key::Menu)) {
    const std::optional<Vec2> at = rt.hover();
    // The hit can be an inner object of a part, so ComponentOf climbs to the part itself.
    Object* part = at && rt.HitTestUi(*at) == nullptr ? ComponentOf(rt.HitTestWorld(*at)) : nullptr;
    if (part != nullptr && !ModeV2Is(scene(), "Delete")) OpenPartMenu(part, *at);
  }
  // A press outside the open menu closes it (the press itself goes where it went).
  if (Object* canvas = menu_.get(); canvas != nullptr && canvas->activeSelf()) {
    Object* panel = canvas->FindChild("PartMenu");
    // A menu whose part is gone closes without any press.
    bool outside = menuPart_.get() == nullptr;
    for (const Touch& t : rt.touches())
      if (t.phase == TouchPhase::Began && panel != nullptr && !ScreenRectOf(panel, rt).Contains(t.position))
        outside = true;
    if (outside) ClosePartMenu();
  }
}

namespace {

// Undo and Redo, top right, dimmed while there is nothing to undo or redo.
class HistoryButtons : public Behaviour {
 public:
  // Set by AddEditing once the buttons exist; Show skips an empty reference.
  ObjRef undo, redo;
  void Update() override {
    const EditHistory* history = EditHistoryOf(scene());
    Show(undo.get(), history != nullptr && history->CanUndo());
    Show(redo.get(), history != nullptr && history->CanRedo());
  }

 private:
  static void Show(Object* button, bool enabled) {
    if (button == nullptr) return;
    // The button stops reacting as well as dimming, so its look and its behaviour agree.
    if (auto* b = button->Get<UiButton>()) b->interactable = enabled;
    if (auto* image = button->Get<UiImage>()) image->tint = enabled ? colors::kWhite : Color{1, 1, 1, 0.35f};
  }
};

}  // namespace

void AddEditing(Scene& scene, const ComponentTemplates& templates) {
  AddSelection(scene);
  Object* historyObject = scene.CreateObject(kEditHistoryObjectName);
  auto* history = historyObject->Add<EditHistory>();
  // Only the address is kept, here and in the commands, so the templates must outlive both
  // objects.
  history->templates = &templates;
  Object* commandsObject = scene.CreateObject(kEditCommandsObjectName);
  auto* commands = commandsObject->Add<EditCommands>();
  commands->templates = &templates;
  commands->extraMenuEntries.emplace_back("Label", [&scene](Object* part) { OpenLabelEditor(scene, part); });
  // An undo or redo can take away parts that were selected, so the selection does not carry over.
  history->onRestored = [&scene] {
    if (Selection* selection = SelectionOf(scene)) selection->Clear();
  };

  Object* canvas = scene.CreateObject("EditingCanvas");
  canvas->Add<UiCanvas>()->sortOrder = 0;
  constexpr float kButton = 110, kEdge = 24, kGap = 16;
  auto* buttons = canvas->Add<HistoryButtons>();
  // Offsets run from the top right corner. Redo covers 24 to 134 units from the right edge and
  // Undo starts at 24 + 110 + 16 = 150, which leaves the gap of 16 between them.
  Object* undo = MakeUiButton(canvas, "UndoButton", "Undo", {1, 1}, {1, 1}, {-(kEdge + kButton + kGap), -kEdge},
                              {kButton, kButton}, [historyObject] {
                                if (auto* h = historyObject->Get<EditHistory>()) h->Undo();
                              }, 20);
  undo->Add<UiImage>()->sprite = "Icon.Undo";
  Object* redo = MakeUiButton(canvas, "RedoButton", "Redo", {1, 1}, {1, 1}, {-kEdge, -kEdge}, {kButton, kButton},
                              [historyObject] {
                                if (auto* h = historyObject->Get<EditHistory>()) h->Redo();
                              }, 20);
  redo->Add<UiImage>()->sprite = "Icon.Redo";
  buttons->undo = undo;
  buttons->redo = redo;
}

}  // namespace tvx
