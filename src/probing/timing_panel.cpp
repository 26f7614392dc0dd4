/*
 * Lays out the timing panel once, then keeps its size, names, cursor and text in step with the
 * probes. Start builds the boxes, labels and buttons and hooks Rebuild onto the probes' change
 * handler, so a change of the probed signals redoes the rows and heights and shows or hides the
 * canvas. Update works only while the canvas is active: it fits the width and buttons to the
 * screen, then turns the pointer into a cursor and a readout. Heights belong to Rebuild and widths
 * to KeepClearOfPalette, so neither undoes the other.
 */
#include "probing/timing_panel.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <tuple>

#include "editing/circuit_snapshot.h"
#include "platform/filesystem.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/system_services.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"
#include "platform/ui_notice.h"
#include "probing/probes.h"
#include "storage/project_paths.h"
#include "workspace/workspace_forms.h"

namespace tvx {

namespace {

// Finger-sized on a touch screen (52 units: 44 dp), inside the 56-unit header.
constexpr Vec2 kButton{110, 52};
constexpr float kButtonTop = -2;
// Narrower, so the four take 4 * 88 + 3 * 8 = 376 units of a small screen's width.
constexpr Vec2 kButtonAbove{88, 58};
constexpr float kReadoutWidth = 1100;

// The name ends up in a file path, so one that is empty or fails the project-name check gives way
// to a fixed one.
std::string ExportName(const Scene& scene) {
  CircuitSnapshot snapshot;
  if (CaptureCircuit(scene, snapshot) && !snapshot.document.name.empty() &&
      IsAcceptableProjectName(snapshot.document.name))
    return snapshot.document.name;
  return "waveforms";
}

}  // namespace

Probes* TimingPanel::probes() const { return ProbesOf(scene()); }

bool TimingPanel::shown() const {
  const Object* c = canvas_.get();
  return c != nullptr && c->activeSelf();
}

void TimingPanel::Start() {
  Object* canvas = scene().CreateObject("TimingPanelCanvas");
  canvas->Add<UiCanvas>()->sortOrder = 1;
  canvas_ = canvas;
  // The panel's background and waveforms are the frontend's drawing; the
  // buttons and names lie over them.
  Object* box = UiBox(scene(), "TimingBox", canvas, {0, 0}, {0, 0}, {10, 8}, {kWidth, kHeader});
  box_ = box;
  Object* plot = UiBox(scene(), "TimingPlot", box, {0, 1}, {0, 1}, {kLabelWidth, -kHeader},
                       {kWidth - kLabelWidth - 16, 10});
  auto* plotButton = plot->Add<UiButton>();  // takes presses off the circuit beneath
  plotButton->color = {0, 0, 0, 0};
  plot_ = plot;
  rows_ = UiBox(scene(), "TimingRows", box, {0, 1}, {0, 1}, {12, -kHeader}, {kLabelWidth - 20, 10});
  UiLabel(scene(), "TimingTitle", box, {0, 1}, {0, 1}, {16, -6}, {200, 44}, "Timing", 26, UiText::Align::Left);
  readout_ = UiLabel(scene(), "TimingReadout", box, {0, 1}, {0, 1}, {230, -6}, {kReadoutWidth, 44}, "", 22,
                     UiText::Align::Left)->object();
  const auto zoomOut = [this] { view.ZoomOut(); };
  const auto zoomIn = [this] { view.ZoomIn(); };
  const float y = kButtonTop;
  float x = -12;
  for (const auto& [name, label, action] :
       std::vector<std::tuple<std::string, std::string, std::function<void()>>>{
           {"TimingClear", "Clear", [this] {
              if (Probes* p = probes()) p->Clear();
            }},
           {"TimingExport", "Export", [this] { Export(); }},
           {"TimingZoomIn", "Zoom +", zoomIn},
           {"TimingZoomOut", "Zoom -", zoomOut}}) {
    MakeUiButton(box, name, label, {1, 1}, {1, 1}, {x, y}, kButton, action, 22);
    x -= kButton.x + 10;
  }
  // Hidden until Rebuild finds a signal; without Probes in the scene it stays so.
  canvas->SetActive(false);
  if (Probes* p = probes()) {
    // onChanged holds one handler, so the earlier one is kept and called first; otherwise it would
    // be lost.
    auto before = p->onChanged;
    p->onChanged = [this, before] {
      if (before) before();
      Rebuild();
    };
  }
  Rebuild();
}

void TimingPanel::Rebuild() {
  Probes* p = probes();
  Object* canvas = canvas_.get();
  Object* box = box_.get();
  Object* rows = rows_.get();
  if (p == nullptr || canvas == nullptr || box == nullptr || rows == nullptr) return;
  canvas->SetActive(!p->signals().empty());
  for (Object* child : rows->children()) scene().Destroy(child);
  const size_t n = p->signals().size();
  // Up to 8 rows keep the full pitch of 30; 9 shrink to 256 / 9, about 28.4. The max avoids a
  // division by zero with no probes.
  rowPitch_ = std::min(kRowHeight + kRowGap, kMaxPlotHeight / static_cast<float>(std::max<size_t>(n, 1)));
  const float plotHeight = static_cast<float>(n) * rowPitch_;
  box->Get<UiRect>()->size.y = kHeader + plotHeight + 10;
  plot_.get()->Get<UiRect>()->size.y = plotHeight;
  rows->Get<UiRect>()->size.y = plotHeight;
  for (size_t i = 0; i < n; ++i)
    UiLabel(scene(), "TimingRow." + std::to_string(i), rows, {0, 1}, {0, 1},
            {0, -static_cast<float>(i) * rowPitch_}, {kLabelWidth - 20, rowHeight()}, p->signals()[i].shown,
            std::min(20.0f, rowHeight() * 0.8f), UiText::Align::Left);
  if (p->signals().empty()) cursor.reset();
}

std::string TimingPanel::readout() const {
  const Object* r = readout_.get();
  const UiText* t = r != nullptr ? r->Get<UiText>() : nullptr;
  return t != nullptr ? t->text : "";
}

void TimingPanel::Update() {
  if (!shown()) return;
  KeepClearOfPalette();
  const Probes* p = probes();
  Object* plot = plot_.get();
  if (p == nullptr || plot == nullptr) return;
  // The cursor follows a mouse resting on the plot, or a finger on it; it
  // stays where it was left.
  const Rect r = ScreenRectOf(plot, runtime());
  std::optional<Vec2> at = runtime().hover();
  if (!at || !r.Contains(*at)) at.reset();
  // A finger on the plot overrides the mouse; with several, the last in the list counts.
  for (const Touch& t : runtime().touches())
    if (r.Contains(t.position)) at = t.position;
  // A share of the plot's width: with the plot at x = 200 and 800 wide, a pointer at 600 gives
  // 0.5. Kept as a share, it holds its place when the panel changes width.
  if (at && r.w > 0) cursor = std::clamp((at->x - r.x) / r.w, 0.0f, 1.0f);
  if (UiText* text = readout_.get() != nullptr ? readout_.get()->Get<UiText>() : nullptr) {
    if (!cursor) {
      text->text = "";
      return;
    }
    // A copy with width 1, so that the 0-to-1 cursor can serve as its x position and the panel's
    // own view stays as it was.
    DiagramView v = view;
    v.width = 1;
    v.cursorX = *cursor;
    text->text = DiagramReadout(*p, v);
  }
}

void TimingPanel::KeepClearOfPalette() {
  // Clear of the workspace's controls for the screen's form and, where the
  // parts palette stands at the left, beside it; no wider than the screen.
  const UiForm form = UiFormOf(runtime());
  const BottomPanelRoom room = BottomPanelRoomFor(form);
  float left = room.left;
  const Object* palette = scene().Find("PalettePanel");
  if (palette != nullptr && palette->activeInHierarchy()) {
    const float k = UiScale(runtime());
    const Rect r = ScreenRectOf(palette, runtime());
    // Screen pixels to UI units: a right edge at 300 pixels and a scale of 1.5 give 200, plus a
    // gap of 10: 210.
    if (k > 0) left = std::max(left, (r.x + r.w) / k + 10);
  }
  // The first limit holds the right edge at 1750 wherever the left one goes (left 210 leaves
  // 1540); the second keeps the form's right margin on narrower screens.
  const float width = std::min(kWidth - (left - 10), UiScreenUnits(runtime()).x - left - room.right);
  Object* box = box_.get();
  Object* plot = plot_.get();
  UiRect* boxRect = box != nullptr ? box->Get<UiRect>() : nullptr;
  UiRect* plotRect = plot != nullptr ? plot->Get<UiRect>() : nullptr;
  if (boxRect == nullptr || plotRect == nullptr) return;
  // Reached on each shown frame, so an unchanged layout ends here. The form is compared too, since
  // the buttons' place and the readout's width depend on it.
  if (boxRect->position.x == left && boxRect->position.y == room.bottom && boxRect->size.x == width &&
      laidOutForm_ == static_cast<int>(form))
    return;
  laidOutForm_ = static_cast<int>(form);
  boxRect->position = {left, room.bottom};
  boxRect->size.x = width;
  plotRect->size.x = width - kLabelWidth - 16;
  // The buttons: in the header from the right edge, or, where the header has
  // no room for them, in a row just above the panel, finger-sized.
  float x = -12;
  for (const char* name : {"TimingClear", "TimingExport", "TimingZoomIn", "TimingZoomOut"}) {
    Object* b = box->FindChild(name);
    UiRect* r = b != nullptr ? b->Get<UiRect>() : nullptr;
    if (r == nullptr) continue;
    // Pivoting on the bottom edge puts the button above the panel's top, on the top edge inside
    // the header.
    r->pivot = room.buttonsAbove ? Vec2{1, 0} : Vec2{1, 1};
    r->size = room.buttonsAbove ? kButtonAbove : kButton;
    r->position = {x, room.buttonsAbove ? 6.0f : kButtonTop};
    x -= r->size.x + (room.buttonsAbove ? 8 : 10);
  }
  // On a phone the readout keeps to the room the header has.
  if (Object* readout = readout_.get())
    if (UiRect* r = readout->Get<UiRect>())
      r->size.x = form == UiForm::Wide ? kReadoutWidth : std::max(0.0f, width - 230 - (room.buttonsAbove ? 12 : 12 - x));
}

std::string TimingPanel::Export() {
  const Probes* p = probes();
  if (p == nullptr || p->signals().empty()) return "";
  // Written to memory first, so a failed recording leaves no file and both ways out use the same
  // text.
  std::ostringstream vcd;
  if (!p->WriteVcd(vcd)) {
    ShowNotice(scene(), "The waveforms could not be written");
    return "";
  }
  const std::string name = ExportName(scene()) + ".vcd";
  const Platform& platform = runtime().platform();
  if (platform.system != nullptr && platform.system->OfferDownload(name, vcd.str())) return "";
  FileSystem* files = platform.files;
  const std::string dir = files != nullptr ? files->DataDir() + "/Exports" : "";
  const std::string path = dir + "/" + name;
  // The null check comes first and short-circuits, so the path built from an empty directory is
  // never used.
  if (files == nullptr || (!files->DirectoryExists(dir) && !files->CreateDirectory(dir)) ||
      !files->WriteText(path, vcd.str())) {
    ShowNotice(scene(), "The waveforms could not be saved");
    return "";
  }
  ShowNotice(scene(), "Waveforms saved to " + path, 6);
  return path;
}

TimingPanel* TimingPanelOf(const Scene& scene) {
  Object* o = scene.Find(kTimingPanelObjectName);
  return o != nullptr ? o->Get<TimingPanel>() : nullptr;
}

void AddTimingPanel(Scene& scene) { scene.CreateObject(kTimingPanelObjectName)->Add<TimingPanel>(); }

}  // namespace tvx
