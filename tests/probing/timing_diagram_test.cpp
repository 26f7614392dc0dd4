// The timing diagram's drawing records for a known clock: the 1 Hz pulse
// generator of the JK counter flips every half second.
#include <cmath>

#include "platform/ui.h"
#include "probing/timing_diagram.h"
#include "probing/timing_panel.h"
#include "probing_app.h"

namespace tvx::testing {
namespace {

const std::string kJkCounter = std::string(TRONIVEX_EXAMPLES_DIR) + "/jk-counter.tronivexprj";

class TimingDiagramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Probe("0/Out");
    app.Probe("2/Q");
    // Longer than the 4 s span, so the window is filled with recorded signal from its left end. At
    // 800 px for 4 s, one second takes 200 px and half a second 100 px.
    app.Frames(330);  // 5.5 s
    view.width = 800;
    view.span = 4;
  }
  ProbingApp app{kJkCounter};
  DiagramView view;
};

TEST_F(TimingDiagramTest, ClockEdgesSitWhereTheirTimesAreAndHalfASecondApart) {
  const DiagramRecords r = BuildTimingDiagram(app.probes(), view);
  EXPECT_DOUBLE_EQ(r.end, app.runtime().time());
  EXPECT_DOUBLE_EQ(r.start, r.end - 4);
  ASSERT_EQ(r.rows.size(), 2u);
  const DiagramRow& clock = r.rows[0];
  EXPECT_EQ(clock.name, "0/Out");

  // The expected positions are worked out from the recorded changes: one that comes 1 s after the
  // start lies at 1 / 4 * 800 = 200. A change exactly at the start is left out and one exactly at
  // the end is kept. The cast to float comes last, so the lists can be compared for exact
  // equality.
  std::vector<float> expected;
  for (const LevelChange& c : app.probes().signals()[0].changes)
    if (c.time > r.start && c.time <= r.end) expected.push_back(static_cast<float>((c.time - r.start) / 4 * 800));
  EXPECT_EQ(clock.edges, expected);
  ASSERT_GE(clock.edges.size(), 7u);  // 4 s of a 1 Hz clock: 8 flips, give or take one at the edges
  // Levels are recorded per frame, so a flip can land up to a frame away from its ideal time. One
  // frame is 0.016666667 / 4 * 800, about 3.33 px, which is the slack allowed around 100 px.
  const float frameWidth = static_cast<float>(ProbingApp::kDt / 4 * 800);
  for (size_t i = 1; i < clock.edges.size(); ++i)
    EXPECT_NEAR(clock.edges[i] - clock.edges[i - 1], 100.0f, frameWidth + 0.01f) << "edge " << i;

  // A step line across the whole plot: up and down at each edge, flat between.
  ASSERT_EQ(clock.line.size(), 2 + 2 * clock.edges.size());
  EXPECT_EQ(clock.line.front().x, 0);
  EXPECT_EQ(clock.line.back().x, 800);
  // Point 0 and the last point are the ends of the plot, and edge i owns the two points between,
  // at 1 + 2i and 2 + 2i. They share the edge's x and differ in y, which draws the vertical
  // stroke. Eight edges therefore make 18 points.
  for (size_t i = 0; i < clock.edges.size(); ++i) {
    const Vec2 before = clock.line[1 + 2 * i], after = clock.line[2 + 2 * i];
    EXPECT_EQ(before.x, clock.edges[i]);
    EXPECT_EQ(after.x, clock.edges[i]);
    EXPECT_NE(before.y, after.y);
    EXPECT_TRUE(after.y == clock.top || after.y == clock.bottom);
  }
  // The second row lies below the first.
  EXPECT_GT(r.rows[1].top, clock.bottom);
}

TEST_F(TimingDiagramTest, FrameMarksOnlyWhenZoomedIn) {
  EXPECT_TRUE(BuildTimingDiagram(app.probes(), view).frameMarks.empty());  // 240 frames on 800 px
  // Two steps take the span from 4 s to 1 s. A frame then covers about 13.3 px instead of 3.3 px,
  // and some 60 marks fit on the plot.
  view.ZoomIn();
  view.ZoomIn();
  EXPECT_DOUBLE_EQ(view.span, 1);
  const DiagramRecords r = BuildTimingDiagram(app.probes(), view);
  ASSERT_GE(r.frameMarks.size(), 59u);
  EXPECT_LE(r.frameMarks.size(), 61u);
  for (size_t i = 1; i < r.frameMarks.size(); ++i)
    EXPECT_NEAR(r.frameMarks[i] - r.frameMarks[i - 1], 800 * ProbingApp::kDt, 0.05) << i;
  EXPECT_NEAR(r.frameMarks.back(), 800, 0.01);

  // More steps than the range needs, to reach the limits: zooming in must end exactly on the
  // smallest span, while zooming out may stop short of the largest but must not pass it.
  for (int i = 0; i < 20; ++i) view.ZoomIn();
  EXPECT_DOUBLE_EQ(view.span, DiagramView::kMinSpan);
  for (int i = 0; i < 40; ++i) view.ZoomOut();
  EXPECT_LE(view.span, DiagramView::kMaxSpan);
}

TEST_F(TimingDiagramTest, PausedTheDiagramStandsStillAndTheCursorReadsEachLevel) {
  const DiagramRecords running = BuildTimingDiagram(app.probes(), view);
  app.runtime().SetTimeScale(0);
  // Frames still run at time scale 0, but the end of the diagram must not move, so edges and lines
  // are compared exactly rather than within a tolerance.
  app.Frames(45);
  const DiagramRecords paused = BuildTimingDiagram(app.probes(), view);
  EXPECT_EQ(paused.end, running.end);
  EXPECT_EQ(paused.rows[0].edges, running.rows[0].edges);
  EXPECT_EQ(paused.rows[0].line, running.rows[0].line);

  // The cursor between two clock edges reads the level drawn there.
  const std::vector<float>& edges = running.rows[0].edges;
  // Three edges give at least two gaps between them, and neighbouring gaps have opposite levels,
  // so both '0' and '1' are read.
  ASSERT_GE(edges.size(), 3u);
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    view.cursorX = (edges[i] + edges[i + 1]) / 2;
    const DiagramRecords r = BuildTimingDiagram(app.probes(), view);
    const char level = app.probes().signals()[0].LevelAt(r.cursorTime);
    EXPECT_EQ(r.rows[0].cursorLevel, level);
    // The second point of edge i starts the flat stretch that runs to edge i + 1, where the cursor
    // stands. With edges at 100 and 200 the cursor is at 150, and the line must be at the top of
    // the row for '1' and at the bottom for '0'.
    const float drawnY = r.rows[0].line[2 + 2 * i].y;
    EXPECT_EQ(drawnY, level == '1' ? r.rows[0].top : r.rows[0].bottom) << i;
    EXPECT_NE(r.readout.find(std::string("0/Out=") + level), std::string::npos) << r.readout;
    EXPECT_NE(r.readout.find("2/Q="), std::string::npos) << r.readout;
  }
  view.cursorX = 5000;  // off the plot: held at its edge
  EXPECT_EQ(*BuildTimingDiagram(app.probes(), view).cursorX, 800);
}

TEST(TimingDiagram, AProbeAddedInsideTheWindowStartsWhereItWasAdded) {
  ProbingApp app(kJkCounter);
  app.Probe("0/Out");
  app.Frames(120);
  app.Probe("5/Q");
  app.Frames(120);
  DiagramView view;
  view.width = 400;
  view.span = 8;
  // The run lasts about 4 s, half of the 8 s window, and 5/Q joins halfway through it. With the
  // window starting 8 s before its end, 0/Out begins near x = 200 and 5/Q near x = 300.
  const DiagramRecords r = BuildTimingDiagram(app.probes(), view);
  ASSERT_EQ(r.rows.size(), 2u);
  const double added = app.probes().signals()[1].changes.front().time;
  EXPECT_FLOAT_EQ(r.rows[1].line.front().x, TimeToX(added, r.start, r.end, 400));
  EXPECT_GT(r.rows[1].line.front().x, 200);
  EXPECT_EQ(r.rows[0].line.front().x, TimeToX(app.probes().origin(), r.start, r.end, 400));
}

}  // namespace
}  // namespace tvx::testing

namespace tvx::testing {
namespace {

TEST(TimingPanel, ShowsWithProbesKeepsItsHeightAndHidesWhenCleared) {
  ProbingApp app(kJkCounter);
  app.Frames(2);
  TimingPanel* panel = TimingPanelOf(app.scene());
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->shown());
  const auto boxHeight = [&] { return panel->box()->Get<UiRect>()->size.y; };

  app.Probe("0/Out");
  EXPECT_TRUE(panel->shown());
  EXPECT_FLOAT_EQ(panel->rowHeight(), TimingPanel::kRowHeight);
  const float one = boxHeight();
  // Sixteen probes: the rows shrink, the panel stays within its height.
  for (const char* part : {"2", "5", "8", "11"})
    for (const char* pin : {"Q", "NotQ", "J", "K"})
      if (app.probes().signals().size() < 16) app.Probe(std::string(part) + "/" + pin);
  // The loops offer 16 pins on top of 0/Out, and the size check skips the last one, 11/K. Rows
  // count from 0, so the sixteenth is TimingRow.15.
  ASSERT_EQ(app.probes().signals().size(), 16u);
  EXPECT_LT(panel->rowHeight(), TimingPanel::kRowHeight);
  EXPECT_LE(boxHeight(), TimingPanel::kHeader + TimingPanel::kMaxPlotHeight + 10 + 0.01f);
  EXPECT_GT(boxHeight(), one);
  ASSERT_NE(app.scene().Find("TimingRow.15"), nullptr);

  app.Frames(30);
  panel->cursor = 0.5f;
  app.Frames(1);
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // readout begins with the time.
  EXPECT_EQ(panel->readout().rfind("t = ", 0), 0u) << panel->readout();
  EXPECT_NE(panel->readout().find("11/Q="), std::string::npos) << panel->readout();

  app.probes().Clear();
  // The panel is checked one frame after the probes are cleared, by when the row objects must be
  // gone as well.
  app.Frames(1);
  EXPECT_FALSE(panel->shown());
  EXPECT_EQ(app.scene().Find("TimingRow.0"), nullptr);
}

}  // namespace
}  // namespace tvx::testing
