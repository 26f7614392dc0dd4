#include "workspace/workspace_forms.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"
#include "platform/ui_form_layout.h"

namespace tvx {

namespace {

// Phone forms: a finger-sized button (58 units is 49 dp at the touch floor) on
// a 64-unit pitch, 12 units in from the edges.
constexpr float kButton = 58;
constexpr float kPitch = 64;
constexpr float kInset = 12;
constexpr float kHomeWidth = 80;  // room for its caption, the one kept on phones
constexpr float kToolbarHeight = 2 * kPitch + 2 * kInset - (kPitch - kButton);
// Wide: the view buttons' column, centred a little above the middle so it
// clears the add button below and undo and redo above on a 900-unit screen.
constexpr float kWideButton = 110;
constexpr float kWideStep = 118;
constexpr float kWideColumnLift = 15;
constexpr float kWideEdge = 24;
// Room the wide parts list leaves: the view column on the right, the palette
// and the dock on the left, the top bar above.
constexpr float kWideListRight = kWideEdge + kWideButton + 16;
constexpr float kWideListLeft = 530;
constexpr float kWideListBelowTop = kWideEdge + kWideButton + 2 * kWideEdge;  // under undo and redo
constexpr Vec2 kWideListMost{900, 860};

constexpr UiForm kPhones[] = {UiForm::Narrow, UiForm::Short};
constexpr UiForm kAllForms[] = {UiForm::Narrow, UiForm::Short, UiForm::Wide};

UiPlacement At(Vec2 anchor, Vec2 position, Vec2 size = {kButton, kButton}) {
  UiPlacement p;
  p.anchor = p.pivot = anchor;
  p.position = position;
  p.size = size;
  return p;
}

// The button's place in the narrow toolbar: `slot` counted from the left edge
// (or from the right edge when `fromRight`), `row` 0 along the bottom, `after`
// units further for a wider button before it.
UiPlacement Toolbar(int slot, int row, bool fromRight, float after = 0) {
  const float x = kInset + static_cast<float>(slot) * kPitch + after;
  return At({fromRight ? 1.0f : 0.0f, 0}, {fromRight ? -x : x, kInset + static_cast<float>(row) * kPitch});
}

// Spans the parent's width less `margin`, keeping its height and place.
UiPlacement Stretched(const Object* o, float margin) {
  const UiRect* r = o->Get<UiRect>();
  UiPlacement p;
  if (r) p = {r->anchor, r->pivot, r->position, r->size, {}, {}};
  p.size.x = -margin;
  p.fill.x = 1;
  return p;
}

void PlaceEverywhere(UiFormLayout& layout, Object* o, const UiPlacement& p) {
  for (UiForm f : kAllForms) layout.Place(o, f, p);
}

// Captions take more room than phone buttons have: there the icon says it.
void HideCaptionOnPhones(UiFormLayout& layout, Object* button) {
  if (button == nullptr) return;
  if (Object* caption = button->FindChild("Label"))
    for (UiForm f : kPhones) layout.Show(caption, f, false);
}

void LayOutModes(UiFormLayout& layout, Scene& scene) {
  Object* dock = scene.Find("Dock");
  if (dock == nullptr) return;
  // Narrow: a row along the bottom edge; short: a column on the left above add.
  layout.Place(dock, UiForm::Narrow, At({0, 0}, {kInset - 8, kInset - 8}, {3 * kPitch + 8, kButton + 16}));
  layout.Place(dock, UiForm::Short,
               At({0, 0}, {kInset - 8, kInset + kPitch - 8}, {kButton + 16, 3 * kPitch + 8}));
  const char* const modes[] = {"Edit", "GenerateLine", "Delete"};
  for (int i = 0; i < 3; ++i) {
    Object* b = dock->FindChild(modes[i]);
    if (b == nullptr) continue;
    const float along = 8 + static_cast<float>(i) * kPitch;
    layout.Place(b, UiForm::Narrow, At({0, 0}, {along, 8}));
    layout.Place(b, UiForm::Short, At({0, 1}, {8, -along}));
    HideCaptionOnPhones(layout, b);
  }
}

void LayOutButtons(UiFormLayout& layout, Scene& scene) {
  struct Button {
    const char* name;
    UiPlacement narrow, phoneOnSide;
  };
  const Button buttons[] = {
      {"AddButton", Toolbar(2, 0, true), At({0, 0}, {kInset, kInset})},
      {"UndoButton", Toolbar(1, 0, true), At({1, 1}, {-kInset, -kInset})},
      {"RedoButton", Toolbar(0, 0, true), At({1, 1}, {-kInset, -(kInset + kPitch)})},
      {"HomeButton", At({0, 0}, {kInset, kInset + kPitch}, {kHomeWidth, kButton}),
       At({0, 1}, {kInset, -kInset}, {kHomeWidth, kButton})},
      {"PauseButton", Toolbar(1, 1, false, kHomeWidth - kButton), At({1, 0}, {-(kInset + kPitch), kInset + kPitch})},
      {"ResumeButton", Toolbar(2, 1, false, kHomeWidth - kButton), At({1, 0}, {-(kInset + kPitch), kInset})},
      {"ZoomOut", Toolbar(2, 1, true), At({1, 0}, {-kInset, kInset})},
      {"ZoomIn", Toolbar(1, 1, true), At({1, 0}, {-kInset, kInset + kPitch})},
      {"FitView", Toolbar(0, 1, true), At({1, 1}, {-(kInset + kPitch), -kInset})},
  };
  for (const Button& b : buttons) {
    Object* o = scene.Find(b.name);
    if (o == nullptr) continue;
    layout.Place(o, UiForm::Narrow, b.narrow);
    layout.Place(o, UiForm::Short, b.phoneOnSide);
    if (std::string(b.name) != "HomeButton" && std::string(b.name) != "AddButton") HideCaptionOnPhones(layout, o);
  }
  // Home keeps its caption on phones, inside its narrower box.
  if (Object* home = scene.Find("HomeButton"))
    if (Object* caption = home->FindChild("Label"))
      for (UiForm f : kPhones) layout.Place(caption, f, {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {-8, 0}, {1, 1}, {}});
  // Wide: the view buttons in one column, evenly spaced, as built otherwise.
  const std::pair<const char*, float> column[] = {
      {"FitView", 2}, {"ZoomIn", 1}, {"ZoomOut", 0}, {"PauseButton", -1}, {"ResumeButton", -2}};
  for (const auto& [name, row] : column)
    if (Object* o = scene.Find(name))
      layout.Place(o, UiForm::Wide,
                   At({1, 0.5f}, {-kWideEdge, kWideColumnLift + row * kWideStep}, {kWideButton, kWideButton}));
}

void LayOutTitleAndNotices(UiFormLayout& layout, Scene& scene) {
  if (Object* title = scene.Find("ProjectName")) {
    UiPlacement narrow = At({0.5f, 1}, {0, -8}, {-2 * kInset, 64});
    narrow.fill = {1, 0};
    layout.Place(title, UiForm::Narrow, narrow);
    // Between the side columns.
    UiPlacement onSide = At({0.5f, 1}, {0, -8}, {-2 * (kInset + 2 * kPitch), 64});
    onSide.fill = {1, 0};
    onSide.most = {900, 0};
    layout.Place(title, UiForm::Short, onSide);
  }
  // Upright: the paused badge on the left under the title, an example's keep
  // button on the right; on its side the keep button along the bottom, left
  // of the run buttons; wide, left of undo.
  if (Object* badge = scene.Find("PausedBadge")) layout.Place(badge, UiForm::Narrow, At({0, 1}, {kInset, -80}, {140, 56}));
  if (Object* keep = scene.Find("KeepCopyButton")) {
    const Vec2 size = keep->Get<UiRect>()->size;
    layout.Place(keep, UiForm::Narrow, At({1, 1}, {-kInset, -80}, {size.x, kButton}));
    layout.Place(keep, UiForm::Short, At({1, 0}, {-(kInset + 2 * kPitch + 8), kInset}, {size.x, kButton}));
    layout.Place(keep, UiForm::Wide, At({1, 1}, {-(kWideEdge + 2 * (kWideButton + 16)), -kWideEdge}, size));
  }
  if (Object* notice = scene.Find("ExampleNotice")) {
    UiPlacement under = Stretched(notice, 2 * kInset);
    under.position.y = -150;
    under.most.x = notice->Get<UiRect>()->size.x;
    for (UiForm f : kPhones) layout.Place(notice, f, under);
  }
  // The project's notice under the title, as wide as the screen allows.
  if (Object* card = scene.Find("ProjectNoticeCard")) {
    UiPlacement p = At({0.5f, 1}, {0, -80}, {-2 * kInset, 210});
    p.fill = {1, 0};
    p.most = {1000, 0};
    for (UiForm f : kPhones) layout.Place(card, f, p);
    for (const char* part : {"Title", "Message"})
      if (Object* text = card->FindChild(part))
        for (UiForm f : kPhones) layout.Place(text, f, Stretched(text, 64));
  }
}

// The parts list: in a wide window beside the view column, clear of the palette
// and dock; upright, a sheet from the toolbar to the title; on its side,
// between the side columns.
void LayOutPartsList(UiFormLayout& layout, Scene& scene) {
  Object* panel = scene.Find("ComponentListPanel");
  if (panel == nullptr) return;
  UiPlacement wide = At({1, 0}, {-kWideListRight, kWideEdge}, {-(kWideListRight + kWideListLeft), -kWideListBelowTop});
  wide.fill = {1, 1};
  wide.most = kWideListMost;
  layout.Place(panel, UiForm::Wide, wide);
  // Below the title and an example's keep button.
  UiPlacement sheet = At({0.5f, 0}, {0, kToolbarHeight}, {0, -(kToolbarHeight + 80 + kButton + kInset)});
  sheet.fill = {1, 1};
  layout.Place(panel, UiForm::Narrow, sheet);
  const float side = kInset + kPitch + 12, sides = side + kInset + 2 * kPitch + 12;
  UiPlacement between = At({0, 0}, {side, 8}, {-sides, -80});  // below the title
  between.fill = {1, 1};
  between.most = kWideListMost;
  layout.Place(panel, UiForm::Short, between);

  // Inside: everything spans the panel as it did the built 900 units.
  const float panelHeight = panel->Get<UiRect>()->size.y;
  if (Object* t = panel->FindChild("ListTitle")) PlaceEverywhere(layout, t, Stretched(t, 200));
  if (Object* s = panel->FindChild("ListSearch")) PlaceEverywhere(layout, s, Stretched(s, 48));
  Object* list = panel->FindChild("ComponentList");
  if (list == nullptr) return;
  UiPlacement inList = Stretched(list, 48);
  inList.size.y = list->Get<UiRect>()->size.y - panelHeight;
  inList.fill.y = 1;
  PlaceEverywhere(layout, list, inList);
  const float listWidth = list->Get<UiRect>()->size.x;
  for (Object* entry : list->children()) {
    const UiRect* r = entry->Get<UiRect>();
    if (r == nullptr) continue;
    PlaceEverywhere(layout, entry, Stretched(entry, listWidth - r->size.x));
    for (const char* part : {"Label", "Title"})
      if (Object* text = entry->FindChild(part))
        PlaceEverywhere(layout, text, Stretched(text, r->size.x - text->Get<UiRect>()->size.x));
  }
}

}  // namespace

BottomPanelRoom BottomPanelRoomFor(UiForm form) {
  switch (form) {
    case UiForm::Narrow: return {10, 10, kToolbarHeight + 8, true};
    case UiForm::Short: return {kInset + kButton + 2 * 8 + 10, kInset + 2 * kPitch + 10, 8, false};
    case UiForm::Wide: break;
  }
  return {10, kWideEdge + 140 + 6, 8, false};  // clear of the add button
}

void AddWorkspaceForms(Scene& scene) {
  Object* canvas = scene.CreateObject("ToolbarCanvas");
  canvas->Add<UiCanvas>()->sortOrder = -1;  // under the buttons on it
  Object* bar = UiBox(scene, "Toolbar", canvas, {0.5f, 0}, {0.5f, 0}, {}, {0, kToolbarHeight});
  bar->Add<UiPanel>()->cornerRadius = 0;

  auto* layout = scene.CreateObject("WorkspaceForms")->Add<UiFormLayout>();
  UiPlacement strip = At({0.5f, 0}, {}, {0, kToolbarHeight});
  strip.fill = {1, 0};
  layout->Place(bar, UiForm::Narrow, strip);
  for (UiForm f : {UiForm::Short, UiForm::Wide}) layout->Show(bar, f, false);
  LayOutModes(*layout, scene);
  LayOutButtons(*layout, scene);
  LayOutTitleAndNotices(*layout, scene);
  LayOutPartsList(*layout, scene);
}

}  // namespace tvx
