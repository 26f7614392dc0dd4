/*
 * Builds the editing screen over an existing scene: the mode dock, the component list, the add
 * button, the zoom, fit and run buttons, and the parts palette. AddWorkspaceEditor runs once
 * through the builders, which create objects and tie button presses to behaviours; from then on
 * those behaviours do the work. The list comes before the add button, whose press calls the opener
 * on the holder that BuildListPanel returns.
 */
#include "workspace/editor_ui.h"

#include <cassert>
#include <functional>

#include "names/app_names.h"
#include "platform/key_action.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"
#include "simulation/component_names.h"
#include "workspace/add_button_control.h"
#include "workspace/component_list_opener.h"
#include "workspace/dock_manager.h"
#include "workspace/fit_view.h"
#include "workspace/generate_component.h"
#include "workspace/parts_palette.h"
#include "workspace/pause.h"
#include "workspace/run_state_view.h"
#include "workspace/pinch_zoom.h"
#include "workspace/zoom.h"

namespace tvx {

namespace {

// Reference layout, in pixels of a 1920x1080 screen.
constexpr float kDockButton = 120;
constexpr float kDockGap = 12;
constexpr float kEdge = 24;
constexpr float kRoundButton = 110;
constexpr float kRoundLabelSize = 26;
constexpr Vec2 kListPanelSize{900, 860};
constexpr float kEntryHeight = 96;
constexpr float kSearchRow = 72;

void BuildDock(Scene& scene, Object* canvas, Object* controller) {
  static const char* const kModes[] = {"Edit", "GenerateLine", "Delete"};
  // Three buttons with a gap above, between and below: 3 * 120 + 4 * 12 = 408. The button offsets
  // are -12, -144 and -276, so the last ends at 396 and leaves the final gap of 12.
  const float height = 3 * kDockButton + 4 * kDockGap;
  Object* dock = UiBox(scene, "Dock", canvas, {0, 0.5f}, {0, 0.5f}, {kEdge, 0}, {kDockButton + 2 * kDockGap, height});
  dock->Add<UiPanel>();
  for (int i = 0; i < 3; ++i) {
    // The object name is the mode DockManager writes, so it must stay exactly the string that mode
    // checks such as AddButtonControl's compare with; the caption "Wire" is free to differ.
    Object* b = UiBox(scene, kModes[i], dock, {0.5f, 1}, {0.5f, 1},
                      {0, -(kDockGap + static_cast<float>(i) * (kDockButton + kDockGap))}, {kDockButton, kDockButton});
    b->Add<DockManager>()->Mode = controller;
    b->Add<UiButton>()->onClick = CallOn(b, &DockManager::SelectMode);
    b->Add<UiImage>()->sprite = std::string("Dock.") + kModes[i];
    AddUiLabel(b, "Label", kModes[i] == std::string("GenerateLine") ? "Wire" : kModes[i], 20);
  }
}

Object* BuildListPanel(Scene& scene, Object* canvas,
                       const std::vector<std::pair<std::string, Template>>& entries) {
  // "ListPanel" itself has no rectangle, so it never blocks presses; only its
  // panel does, while shown.
  Object* holder = scene.CreateObject(std::string(kListPanelName), canvas);
  // The opener sits on the holder, not on the panel it hides, so its sequences run on an object
  // that Close leaves active.
  auto* opener = holder->Add<ComponentListOpener>();

  Object* panel = UiBox(scene, "ComponentListPanel", holder, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, kListPanelSize);
  panel->Add<UiPanel>();
  // Starts at width 0, where Close also ends, so the first opening widens from nothing like later
  // ones.
  panel->SetLocalScale({0, 1, 1});
  opener->ComponentListPanel = panel;
  AddKeyAction(panel, Key::Escape, CallOn(holder, &ComponentListOpener::Close));

  UiLabel(scene, "ListTitle", panel, {0.5f, 1}, {0.5f, 1}, {0, -16}, {kListPanelSize.x - 200, 60}, "Add a component",
          22);

  MakeUiButton(panel, "ListPanelClose", "X", {1, 1}, {1, 1}, {-16, -16}, {64, 64},
               CallOn(holder, &ComponentListOpener::Close), 28);

  // The list is 860 - 120 - 72 = 668 high and starts 24 above the panel's bottom, which leaves 168
  // at the top for the title and the search row.
  Object* list = UiBox(scene, "ComponentList", panel, {0.5f, 0}, {0.5f, 0}, {0, 24},
                       {kListPanelSize.x - 48, kListPanelSize.y - 120 - kSearchRow});
  auto* scroll = list->Add<UiScrollList>();
  scroll->content = list;
  AddPartSearch(scene, panel, list, {0, -88}, {kListPanelSize.x - 48, kSearchRow - 12});
  for (const GroupedListItem& item : InListGroups(entries)) {
    // A group title is an item of its own: it gets a heading and no button.
    if (item.title) {
      AddGroupTitle(scene, list, item.group, kListPanelSize.x - 80);
      continue;
    }
    const std::string& typeName = item.typeName;
    const Template& tmpl = item.component;
    Object* entry = UiBox(scene, typeName, list, {0.5f, 1}, {0.5f, 1}, {}, {kListPanelSize.x - 80, kEntryHeight});
    entry->Add<GenerateComponent>()->Component = tmpl;
    entry->Add<UiButton>()->onClick = CallOn(entry, &GenerateComponent::Clicked);
    // The icon is 80 wide from 12 to 92, and the label starts at 108, a gap of 16. The label is
    // 900 - 192 - 80 = 628 wide, so it ends at 736 of the entry's 820.
    UiIcon(scene, "Icon", entry, {0, 0.5f}, {0, 0.5f}, {12, 0}, {kEntryHeight - 16, kEntryHeight - 16}, typeName);
    UiLabel(scene, "Label", entry, {0, 0.5f}, {0, 0.5f}, {kEntryHeight + 12, 0},
            {kListPanelSize.x - 2 * kEntryHeight - 80, kEntryHeight}, DisplayName(typeName), 22, UiText::Align::Left);
  }
  // Entries are all created at the same zero offset, so the layout waits until the last one is in.
  scroll->Layout();
  panel->SetActive(false);
  return holder;
}

}  // namespace

void AddWorkspaceEditor(Scene& scene, const std::vector<std::pair<std::string, Template>>& componentEntries) {
  Object* controller = scene.Find(kControllerName);
  Object* cameraObject = scene.Find(kMainCameraName);
  assert(controller && cameraObject && "build the workspace base (Controller, Main Camera) first");
  // In a build with NDEBUG the assert vanishes; this return then leaves the scene without any
  // editor objects.
  if (!controller || !cameraObject) return;

  Object* canvas = scene.CreateObject("EditorCanvas");
  canvas->Add<UiCanvas>()->sortOrder = 0;

  BuildDock(scene, canvas, controller);
  Object* listHolder = BuildListPanel(scene, canvas, componentEntries);

  // Bottom-right; shown only in mode "Edit".
  Object* add = MakeUiButton(canvas, "AddButton", "+", {1, 0}, {1, 0}, {-kEdge, kEdge}, {140, 140},
                             CallOn(listHolder, &ComponentListOpener::Open), kRoundLabelSize);
  // Hidden until AddButtonControl first finds the mode "Edit".
  add->SetActive(false);
  // Belongs on the controller, because its Update reads ModeV2 from the object it sits on.
  controller->Add<AddButtonControl>()->AddButton = add;

  cameraObject->Add<PinchZoomV2>();
  cameraObject->Add<Zoom>();

  // Right edge, above the middle: zoom; below it: pause and resume.
  const float step = kRoundButton + 16;
  // Picture and caption, like the dock.
  auto rightButton = [](Object* parent, const char* name, const char* caption, const char* icon, float y,
                        std::function<void()> onClick) {
    Object* b = MakeUiButton(parent, name, caption, {1, 0.5f}, {1, 0.5f}, {-kEdge, y}, {kRoundButton, kRoundButton},
                             std::move(onClick), 18);
    b->Add<UiImage>()->sprite = icon;
  };
  // With a step of 110 + 16 = 126, the five buttons sit at 315, 189, 63, -63 and -189 from the
  // middle, fit view topmost, each 16 apart.
  rightButton(canvas, "ZoomIn", "Zoom in", "Icon.ZoomIn", 1.5f * step, CallOn(cameraObject, &Zoom::ZoomIn));
  rightButton(canvas, "ZoomOut", "Zoom out", "Icon.ZoomOut", 0.5f * step, CallOn(cameraObject, &Zoom::ZoomOut));
  cameraObject->Add<FitView>();
  rightButton(canvas, "FitView", "Fit", "Icon.Fit", 2.5f * step, CallOn(cameraObject, &FitView::Fit));
  // Both run buttons are children of this object and call the one Pause on it; AddRunStateView is
  // given the same object.
  Object* pauseControl = scene.CreateObject("PauseControl", canvas);
  pauseControl->Add<Pause>();
  rightButton(pauseControl, "PauseButton", "Pause", "Icon.Pause", -0.5f * step,
              CallOn(pauseControl, &Pause::PauseSimulator));
  rightButton(pauseControl, "ResumeButton", "Run", "Icon.Play", -1.5f * step,
              CallOn(pauseControl, &Pause::ResumeSimulator));
  AddRunStateView(scene, canvas, pauseControl);

  AddPartsPalette(scene, canvas, componentEntries);
}

}  // namespace tvx
