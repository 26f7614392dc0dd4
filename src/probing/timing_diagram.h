#pragma once
// The timing diagram as drawing records: what the panel draws for the probed
// signals over a window of simulated time, in panel coordinates (x from the
// left edge of the plot, y down from its top), so the drawing is tested without
// a screen. The window ends at the last sampled frame: it scrolls while the
// simulation runs and stands still while it is paused.
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "probing/probes.h"

namespace tvx {

struct DiagramView {
  float width = 800;      // of the plot, pixels
  float rowHeight = 28;   // one signal's row
  float rowGap = 6;       // between rows
  double span = 5;        // seconds shown
  // The right edge's time; none: the last sampled frame.
  std::optional<double> end;
  std::optional<float> cursorX;  // the cursor's x on the plot, if any
  // Frame marks are drawn only when frames are at least this far apart.
  float minFrameSpacing = 6;

  static constexpr double kMinSpan = 0.05, kMaxSpan = 600;
  // Zooming in halves the span, zooming out doubles it, within the limits.
  void ZoomIn();
  void ZoomOut();
};

struct DiagramRow {
  std::string name;
  float top = 0, bottom = 0;    // the row's band
  std::vector<Vec2> line;       // the step polyline, left to right
  std::vector<float> edges;     // x of every change inside the window
  char cursorLevel = 'x';       // the level under the cursor
};

struct DiagramRecords {
  double start = 0, end = 0;  // the window's times
  std::vector<DiagramRow> rows;
  std::vector<float> frameMarks;  // x of every frame, when zoomed in far enough
  std::optional<float> cursorX;
  double cursorTime = 0;
  // "t = 1.250 s  2/Q=1  5/Q=0": the cursor's readout; empty without a cursor.
  std::string readout;
  float height = 0;
};

// x of `time` on a plot of `width` showing [start, end].
float TimeToX(double time, double start, double end, float width);

DiagramRecords BuildTimingDiagram(const Probes& probes, const DiagramView& view);
// The readout of the cursor at view.cursorX alone (the panel's text); "" without one.
std::string DiagramReadout(const Probes& probes, const DiagramView& view);

}  // namespace tvx
