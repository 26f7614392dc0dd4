#include "probing/timing_diagram.h"

#include <algorithm>
#include <cstdio>

namespace tvx {

void DiagramView::ZoomIn() { span = std::max(kMinSpan, span / 2); }
void DiagramView::ZoomOut() { span = std::min(kMaxSpan, span * 2); }

float TimeToX(double time, double start, double end, float width) {
  if (end <= start) return width;
  return static_cast<float>((time - start) / (end - start) * width);
}

namespace {

float LevelY(char level, float top, float bottom) {
  if (level == '1') return top;
  if (level == '0') return bottom;
  return (top + bottom) / 2;  // unknown: a line in the middle
}

double WindowEnd(const Probes& probes, const DiagramView& view) {
  const std::vector<FrameMark>& frames = probes.frames();
  return view.end.value_or(frames.empty() ? probes.origin() : frames.back().time);
}

double CursorTime(double start, const DiagramView& view, float x) {
  return start + static_cast<double>(x) / static_cast<double>(view.width) * view.span;
}

}  // namespace

std::string DiagramReadout(const Probes& probes, const DiagramView& view) {
  if (!view.cursorX || view.width <= 0) return "";
  const double end = WindowEnd(probes, view);
  const double time = CursorTime(end - view.span, view, std::clamp(*view.cursorX, 0.0f, view.width));
  char text[64];
  std::snprintf(text, sizeof text, "t = %.3f s", time - probes.origin());
  std::string readout = text;
  for (const ProbedSignal& s : probes.signals()) readout += "  " + s.name + "=" + s.LevelAt(time);
  return readout;
}

DiagramRecords BuildTimingDiagram(const Probes& probes, const DiagramView& view) {
  DiagramRecords r;
  const std::vector<FrameMark>& frames = probes.frames();
  r.end = WindowEnd(probes, view);
  r.start = r.end - view.span;
  const float w = view.width;

  float y = 0;
  for (const ProbedSignal& s : probes.signals()) {
    DiagramRow row;
    row.name = s.name;
    row.top = y + 2;
    row.bottom = y + view.rowHeight - 2;
    y += view.rowHeight + view.rowGap;
    // The level at the window's left edge, then a step at every change inside it;
    // changes at one time (a paused frame) leave only the last level.
    char level = s.LevelAt(r.start);
    auto it = std::upper_bound(s.changes.begin(), s.changes.end(), r.start,
                               [](double t, const LevelChange& c) { return t < c.time; });
    float firstX = 0;
    if (level == 'x' && it != s.changes.end()) {
      // Probed only inside the window: the line begins where probing began.
      firstX = TimeToX(it->time, r.start, r.end, w);
      level = it->level;
      ++it;
    }
    row.line.push_back({firstX, LevelY(level, row.top, row.bottom)});
    for (; it != s.changes.end() && it->time <= r.end; ++it) {
      if (it->level == level) continue;
      const float x = TimeToX(it->time, r.start, r.end, w);
      const auto next = std::next(it);
      if (next != s.changes.end() && next->time == it->time) continue;  // a later one at the same time wins
      row.line.push_back({x, LevelY(level, row.top, row.bottom)});
      level = it->level;
      row.line.push_back({x, LevelY(level, row.top, row.bottom)});
      row.edges.push_back(x);
    }
    row.line.push_back({w, LevelY(level, row.top, row.bottom)});
    r.rows.push_back(std::move(row));
  }
  r.height = y;

  // Frame marks: only when the frames in the window stand apart enough to see.
  auto first = std::lower_bound(frames.begin(), frames.end(), r.start,
                                [](const FrameMark& f, double t) { return f.time < t; });
  const size_t inWindow = static_cast<size_t>(frames.end() - first);
  if (inWindow > 0 && static_cast<float>(inWindow) * view.minFrameSpacing <= w) {
    float last = -view.minFrameSpacing;
    for (auto f = first; f != frames.end() && f->time <= r.end; ++f) {
      const float x = TimeToX(f->time, r.start, r.end, w);
      if (x - last < view.minFrameSpacing) continue;  // a paused frame at the same time
      r.frameMarks.push_back(x);
      last = x;
    }
  }

  if (view.cursorX) {
    r.cursorX = std::clamp(*view.cursorX, 0.0f, w);
    r.cursorTime = CursorTime(r.start, view, *r.cursorX);
    for (size_t i = 0; i < r.rows.size(); ++i) r.rows[i].cursorLevel = probes.signals()[i].LevelAt(r.cursorTime);
    r.readout = DiagramReadout(probes, view);
  }
  return r;
}

}  // namespace tvx
