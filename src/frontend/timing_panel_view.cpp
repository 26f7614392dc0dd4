/*
 * Draws the timing panel in layers: background, frame marks, signal rows, then the cursor on top.
 * The panel supplies the layout and view, BuildTimingDiagram turns the probes into records
 * relative to the plot, and this code offsets them to the screen.
 */
#include "frontend/timing_panel_view.h"

#include <imgui.h>

#include <vector>

#include "frontend/palette.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "probing/probes.h"
#include "probing/timing_panel.h"

namespace tvx {

namespace c = ui_colors;

void DrawTimingPanel(ImDrawList* dl, const Runtime& rt) {
  if (!rt.HasScene()) return;
  const TimingPanel* panel = TimingPanelOf(rt.scene());
  const Probes* probes = ProbesOf(rt.scene());
  if (panel == nullptr || probes == nullptr || !panel->shown() || panel->plot() == nullptr) return;
  const float screenH = static_cast<float>(rt.screenHeight());
  const float k = UiScale(rt);
  // UI rectangles have their origin bottom-left; ImGui's is top-left.
  const auto topLeft = [screenH](const Rect& r) { return ImVec2{r.x, screenH - r.y - r.h}; };
  const Rect box = ScreenRectOf(panel->box(), rt);
  const ImVec2 b0 = topLeft(box);
  dl->AddRectFilled(b0, {b0.x + box.w, b0.y + box.h}, c::Rgba(16, 18, 23, 235), 12 * k);
  dl->AddRect(b0, {b0.x + box.w, b0.y + box.h}, c::WithAlpha(c::kBlueShown, 0.5f), 12 * k, 0, 1.5f);

  const Rect plot = ScreenRectOf(panel->plot(), rt);
  const ImVec2 p0 = topLeft(plot);
  // Works on a copy, so the pixel sizes filled in here never reach the panel's own view.
  DiagramView view = panel->view;
  view.width = plot.w;
  view.rowHeight = panel->rowHeight() * k;
  view.rowGap = panel->rowGap() * k;
  // The panel's cursor is a fraction of the plot width: 0.25 on a 400 pixel plot becomes 100.
  if (panel->cursor) view.cursorX = *panel->cursor * plot.w;
  const DiagramRecords records = BuildTimingDiagram(*probes, view);

  // Keeps lines from spilling outside the plot. The matching pop must run before anything else
  // uses this draw list.
  dl->PushClipRect(p0, {p0.x + plot.w, p0.y + plot.h}, true);
  const ImU32 frameTick = c::Rgba(255, 255, 255, 40);
  for (float x : records.frameMarks) dl->AddLine({p0.x + x, p0.y}, {p0.x + x, p0.y + plot.h}, frameTick, 1);
  // One buffer serves all the rows; clearing it keeps its capacity and stops one row's line from
  // joining the next.
  std::vector<ImVec2> points;
  for (const DiagramRow& row : records.rows) {
    dl->AddRectFilled({p0.x, p0.y + row.top}, {p0.x + plot.w, p0.y + row.bottom}, c::Rgba(255, 255, 255, 8));
    points.clear();
    for (const Vec2& v : row.line) points.push_back({p0.x + v.x, p0.y + v.y});
    dl->AddPolyline(points.data(), static_cast<int>(points.size()), c::kGreenShown, 0, 2 * k);
  }
  // The position comes from the records, not from the view, and no line is drawn when they hold
  // none.
  if (records.cursorX) {
    const float x = p0.x + *records.cursorX;
    dl->AddLine({x, p0.y}, {x, p0.y + plot.h}, c::kLampOn, 1.5f * k);
  }
  dl->PopClipRect();
}

}  // namespace tvx
