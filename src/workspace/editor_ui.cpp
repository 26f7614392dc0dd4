#include "workspace/editor_ui.h"

#include <cassert>
#include <functional>

#include "platform/object.h"
#include "platform/object_ref.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "workspace/add_button_control.h"
#include "workspace/component_list_opener.h"
#include "workspace/dock_manager.h"
#include "workspace/generate_component.h"
#include "workspace/pause.h"
#include "workspace/pinch_zoom.h"
#include "workspace/zoom.h"

namespace tvx {

namespace {

// Reference layout, in pixels of a 1920x1080 screen.
constexpr float kDockButton = 120;
constexpr float kDockGap = 12;
constexpr float kEdge = 24;
constexpr float kRoundButton = 110;
constexpr Vec2 kListPanelSize{900, 860};
constexpr float kEntryHeight = 96;

UiRect* Place(Object* o, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  auto* r = o->Add<UiRect>();
  r->anchor = anchor;
  r->pivot = pivot;
  r->position = position;
  r->size = size;
  return r;
}

// A button action that calls `op` on the T of `target` while both still exist
// (the button never outlives a behaviour it points at by a raw pointer).
template <class T>
std::function<void()> Call(Object* target, void (T::*op)()) {
  return [ref = ObjRef(target), op] {
    if (Object* o = ref.get())
      if (T* b = o->Get<T>()) (b->*op)();
  };
}

// A child filling its parent, carrying a label.
void AddLabel(Object* parent, const std::string& text, float fontSize) {
  Object* label = parent->scene().CreateObject("Label", parent);
  Place(label, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, parent->Get<UiRect>()->size);
  auto* t = label->Add<UiText>();
  t->text = text;
  t->fontSize = fontSize;
}

Object* MakeButton(Scene& scene, Object* parent, const std::string& name, const std::string& label, float size,
                   std::function<void()> onClick) {
  Object* o = scene.CreateObject(name, parent);
  Place(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {size, size});
  o->Add<UiButton>()->onClick = std::move(onClick);
  AddLabel(o, label, 26);
  return o;
}

void BuildDock(Scene& scene, Object* canvas, Object* controller) {
  static const char* const kModes[] = {"Edit", "GenerateLine", "Delete"};
  const float height = 3 * kDockButton + 4 * kDockGap;
  Object* dock = scene.CreateObject("Dock", canvas);
  Place(dock, {0, 0.5f}, {0, 0.5f}, {kEdge, 0}, {kDockButton + 2 * kDockGap, height});
  dock->Add<UiPanel>();
  for (int i = 0; i < 3; ++i) {
    Object* b = scene.CreateObject(kModes[i], dock);
    Place(b, {0.5f, 1}, {0.5f, 1}, {0, -(kDockGap + static_cast<float>(i) * (kDockButton + kDockGap))},
          {kDockButton, kDockButton});
    b->Add<DockManager>()->Mode = controller;
    b->Add<UiButton>()->onClick = Call(b, &DockManager::SelectMode);
    b->Add<UiImage>()->sprite = std::string("Dock.") + kModes[i];
    AddLabel(b, kModes[i] == std::string("GenerateLine") ? "Wire" : kModes[i], 20);
  }
}

Object* BuildListPanel(Scene& scene, Object* canvas,
                       const std::vector<std::pair<std::string, Template>>& entries) {
  // "ListPanel" itself has no rectangle, so it never blocks presses; only its
  // panel does, while shown.
  Object* holder = scene.CreateObject("ListPanel", canvas);
  auto* opener = holder->Add<ComponentListOpener>();

  Object* panel = scene.CreateObject("ComponentListPanel", holder);
  Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, kListPanelSize);
  panel->Add<UiPanel>();
  panel->SetLocalScale({0, 1, 1});
  opener->ComponentListPanel = panel;

  Object* title = scene.CreateObject("ListTitle", panel);
  Place(title, {0.5f, 1}, {0.5f, 1}, {0, -16}, {kListPanelSize.x - 200, 60});
  title->Add<UiText>()->text = "Add a component";

  Object* close = scene.CreateObject("ListPanelClose", panel);
  Place(close, {1, 1}, {1, 1}, {-16, -16}, {64, 64});
  close->Add<UiButton>()->onClick = Call(holder, &ComponentListOpener::Close);
  AddLabel(close, "X", 28);

  Object* list = scene.CreateObject("ComponentList", panel);
  Place(list, {0.5f, 0}, {0.5f, 0}, {0, 24}, {kListPanelSize.x - 48, kListPanelSize.y - 120});
  auto* scroll = list->Add<UiScrollList>();
  scroll->content = list;
  for (const auto& [typeName, tmpl] : entries) {
    Object* entry = scene.CreateObject(typeName, list);
    Place(entry, {0.5f, 1}, {0.5f, 1}, {}, {kListPanelSize.x - 80, kEntryHeight});
    entry->Add<GenerateComponent>()->Component = tmpl;
    entry->Add<UiButton>()->onClick = Call(entry, &GenerateComponent::Clicked);
    Object* icon = scene.CreateObject("Icon", entry);
    Place(icon, {0, 0.5f}, {0, 0.5f}, {12, 0}, {kEntryHeight - 16, kEntryHeight - 16});
    icon->Add<UiImage>()->sprite = typeName;
    Object* label = scene.CreateObject("Label", entry);
    Place(label, {0, 0.5f}, {0, 0.5f}, {kEntryHeight + 12, 0},
          {kListPanelSize.x - 2 * kEntryHeight - 80, kEntryHeight});
    auto* text = label->Add<UiText>();
    text->text = typeName;
    text->align = UiText::Align::Left;
  }
  scroll->Layout();
  panel->SetActive(false);
  return holder;
}

}  // namespace

void AddWorkspaceEditor(Scene& scene, const std::vector<std::pair<std::string, Template>>& componentEntries) {
  Object* controller = scene.Find("Controller");
  Object* cameraObject = scene.Find("Main Camera");
  assert(controller && cameraObject && "build the workspace base (Controller, Main Camera) first");
  if (!controller || !cameraObject) return;

  Object* canvas = scene.CreateObject("EditorCanvas");
  canvas->Add<UiCanvas>()->sortOrder = 0;

  BuildDock(scene, canvas, controller);
  Object* listHolder = BuildListPanel(scene, canvas, componentEntries);

  // Bottom-right; shown only in mode "Edit".
  Object* add = MakeButton(scene, canvas, "AddButton", "+", 140, Call(listHolder, &ComponentListOpener::Open));
  UiRect* addRect = add->Get<UiRect>();
  addRect->anchor = {1, 0};
  addRect->pivot = {1, 0};
  addRect->position = {-kEdge, kEdge};
  add->SetActive(false);
  controller->Add<AddButtonControl>()->AddButton = add;

  cameraObject->Add<PinchZoomV2>();
  cameraObject->Add<Zoom>();

  // Right edge, above the middle: zoom; below it: pause and resume.
  const float step = kRoundButton + 16;
  Object* zoomIn = MakeButton(scene, canvas, "ZoomIn", "+", kRoundButton, Call(cameraObject, &Zoom::ZoomIn));
  Object* zoomOut = MakeButton(scene, canvas, "ZoomOut", "-", kRoundButton, Call(cameraObject, &Zoom::ZoomOut));
  Object* pauseControl = scene.CreateObject("PauseControl", canvas);
  pauseControl->Add<Pause>();
  Object* pauseButton =
      MakeButton(scene, pauseControl, "PauseButton", "||", kRoundButton, Call(pauseControl, &Pause::PauseSimulator));
  Object* resumeButton =
      MakeButton(scene, pauseControl, "ResumeButton", ">", kRoundButton, Call(pauseControl, &Pause::ResumeSimulator));
  Object* right[] = {zoomIn, zoomOut, pauseButton, resumeButton};
  const float top[] = {1.5f * step, 0.5f * step, -0.5f * step, -1.5f * step};
  for (int i = 0; i < 4; ++i) {
    UiRect* r = right[i]->Get<UiRect>();
    r->anchor = {1, 0.5f};
    r->pivot = {1, 0.5f};
    r->position = {-kEdge, top[i]};
  }
}

}  // namespace tvx
