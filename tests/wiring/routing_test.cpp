// Wire shapes as geometry: the choice of shape and the points of every shape, then
// the same routing through a wire object in a scene.
#include "wiring/routing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "wiring_bench.h"

namespace tvx {
namespace {

// A point of the tables, z before the 0.001 lift.
struct P {
  float x, y, z;
};

PinClearance Side(PinSide side, float up = 1, float down = 1, float left = 1, float right = 1) {
  return {side, up, down, left, right};
}
const PinClearance kRight = Side(PinSide::Right);
const PinClearance kLeft = Side(PinSide::Left);
const PinClearance kUp = Side(PinSide::Up);
const PinClearance kDown = Side(PinSide::Down);

struct RouteCase {
  const char* name;
  PinClearance Mo, Mi;
  Vec3 S, T;
  WireShape shape;
  std::vector<P> points;
};

// S at the origin, T at depth 0.5 unless a row says otherwise, so every point
// shows which end its z comes from.
const RouteCase kRoutes[] = {
    // Right → Left, input ahead: step halfway, or straight within 0.02.
    {"AheadStepsHalfway", kRight, kLeft, {0, 0, 0}, {4, 2, 0.5f}, WireShape::OutputRightInputLeft3,
     {{0, 0, 0}, {2, 0, 0}, {2, 2, 0.5f}, {4, 2, 0.5f}}},
    {"AheadWithin002IsStraight", kRight, kLeft, {0, 1, 0}, {4, 1.02f, 0.5f}, WireShape::OutputRightInputLeft3,
     {{0, 1, 0}, {4, 1.02f, 0.5f}}},
    {"AheadAtExactly002fIsStraight", kRight, kLeft, {0, 0, 0}, {4, 0.02f, 0.5f}, WireShape::OutputRightInputLeft3,
     {{0, 0, 0}, {4, 0.02f, 0.5f}}},
    {"AheadAt003Steps", kRight, kLeft, {0, 1, 0}, {4, 1.03f, 0.5f}, WireShape::OutputRightInputLeft3,
     {{0, 1, 0}, {2, 1, 0}, {2, 1.03f, 0.5f}, {4, 1.03f, 0.5f}}},
    // Right → Left, input behind and below: six points over the top.
    {"BehindBelowDetoursAbove", kRight, kLeft, {0, 0, 0}, {-4, -3, 0.5f}, WireShape::OutputRightInputLeft,
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-5, 1, 0}, {-5, -3, 0.5f}, {-4, -3, 0.5f}}},
    // Equal x, input below: the earlier row.
    {"EqualXBelowIsRowOne", kRight, kLeft, {0, 0, 0}, {0, -3, 0.5f}, WireShape::OutputRightInputLeft,
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -3, 0.5f}, {0, -3, 0.5f}}},
    // Equal y, input behind: row one too (detour above, not below).
    {"EqualYBehindIsRowOne", kRight, kLeft, {0, 0, 0}, {-4, 0, 0.5f}, WireShape::OutputRightInputLeft,
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-5, 1, 0}, {-5, 0, 0.5f}, {-4, 0, 0.5f}}},
    // Clearance columns exactly 0.5 apart: no collapse; 0.25 apart: the short shape.
    {"ColumnsAtHalfKeepSix", kRight, Side(PinSide::Left, 1, 1, -1.5f), {0, 0, 0}, {0, -3, 0.5f},
     WireShape::OutputRightInputLeft,
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1.5f, 1, 0}, {1.5f, -3, 0.5f}, {0, -3, 0.5f}}},
    {"ColumnsCloseCollapse", kRight, Side(PinSide::Left, 1, 1, -1.25f), {0, 0, 0}, {0, -3, 0.5f},
     WireShape::OutputRightInputLeft, {{0, 0, 0}, {1, 0, 0}, {1, -3, 0.5f}, {0, -3, 0.5f}}},
    // Detour row exactly 0.5 from the input: six points; closer: short.
    {"RowAtHalfKeepsSix", Side(PinSide::Right, 0.25f), kLeft, {0, 0, 0}, {-4, -0.25f, 0.5f},
     WireShape::OutputRightInputLeft,
     {{0, 0, 0}, {1, 0, 0}, {1, 0.25f, 0}, {-5, 0.25f, 0}, {-5, -0.25f, 0.5f}, {-4, -0.25f, 0.5f}}},
    {"RowCloseCollapses", Side(PinSide::Right, 0.25f), kLeft, {0, 0, 0}, {-4, -0.125f, 0.5f},
     WireShape::OutputRightInputLeft, {{0, 0, 0}, {1, 0, 0}, {1, -0.125f, 0.5f}, {-4, -0.125f, 0.5f}}},
    // Right → Left, input behind and above: the detour runs below the output.
    {"BehindAboveDetoursBelow", kRight, kLeft, {0, 0, 0}, {-4, 3, 0.5f}, WireShape::OutputRightInputLeft2,
     {{0, 0, 0}, {1, 0, 0}, {1, -1, 0}, {-5, -1, 0}, {-5, 3, 0.5f}, {-4, 3, 0.5f}}},
    {"EqualXAboveIsRowTwo", kRight, kLeft, {0, 0, 0}, {0, 3, 0.5f}, WireShape::OutputRightInputLeft2,
     {{0, 0, 0}, {1, 0, 0}, {1, -1, 0}, {-1, -1, 0}, {-1, 3, 0.5f}, {0, 3, 0.5f}}},
    {"BehindAboveRowCollapses", Side(PinSide::Right, 1, 0.25f), kLeft, {0, 0, 0}, {-4, 0.125f, 0.5f},
     WireShape::OutputRightInputLeft2, {{0, 0, 0}, {1, 0, 0}, {1, 0.125f, 0.5f}, {-4, 0.125f, 0.5f}}},
    // Right → Up.
    {"UpBelowBehind", kRight, kUp, {0, 0, 0}, {-3, -4, 0.5f}, WireShape::OutputRightInputUp,
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-3, 1, 0}, {-3, -4, 0.5f}}},
    {"UpBelowBehindNegativeDown", Side(PinSide::Right, 1, -2), kUp, {0, 0, 0}, {-3, -1, 0.5f},
     WireShape::OutputRightInputUp, {{0, 0, 0}, {1, 0, 0}, {1, -1, 0}, {-3, -1, 0}, {-3, -1, 0.5f}}},
    {"UpAbove", kRight, Side(PinSide::Up, 2), {0, 0, 0}, {3, 4, 0.5f}, WireShape::OutputRightInputUp2,
     {{0, 0, 0}, {1, 0, 0}, {1, 6, 0}, {3, 6, 0}, {3, 4, 0.5f}}},
    {"UpBelowAhead", kRight, kUp, {0, 0, 0}, {3, -4, 0.5f}, WireShape::OutputRightInputUp3,
     {{0, 0, 0}, {3, 0, 0.5f}, {3, -4, 0.5f}}},
    {"UpBelowEqualX", kRight, kUp, {0, 0, 0}, {0, -4, 0.5f}, WireShape::OutputRightInputUp3,
     {{0, 0, 0}, {0, 0, 0.5f}, {0, -4, 0.5f}}},
    {"UpLevelBehindIsRowFour", kRight, kUp, {0, 0, 0}, {-3, 0, 0.5f}, WireShape::OutputRightInputUp,
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-3, 1, 0}, {-3, 0, 0.5f}}},
    // Right → Down: S.y exactly T.y − 3 × down stays in the near shape.
    {"DownAtThreeClearances", kRight, kDown, {0, 0, 0}, {3, 3, 0.5f}, WireShape::OutputRightInputDown,
     {{0, 0, 0}, {1, 0, 0}, {1, 2, 0.5f}, {3, 2, 0.5f}, {3, 3, 0.5f}}},
    {"DownAtThreeScaledClearances", kRight, Side(PinSide::Down, 1, 1.5f), {0, 0, 0}, {3, 4.5f, 0.5f},
     WireShape::OutputRightInputDown, {{0, 0, 0}, {1, 0, 0}, {1, 3, 0.5f}, {3, 3, 0.5f}, {3, 4.5f, 0.5f}}},
    {"DownNearInColumn", kRight, Side(PinSide::Down, 1, 1, 1, 2), {0, 0, 0}, {0.5f, 2, 0.5f},
     WireShape::OutputRightInputDown, {{0, 0, 0}, {2.5f, 0, 0}, {2.5f, 1, 0.5f}, {0.5f, 1, 0.5f}, {0.5f, 2, 0.5f}}},
    {"DownJustBeyondThreeAhead", kRight, kDown, {0, 0, 0}, {3, 3.25f, 0.5f}, WireShape::OutputRightInputDown3,
     {{0, 0, 0}, {3, 0, 0}, {3, 3.25f, 0.5f}}},
    {"DownFarBehind", kRight, kDown, {0, 0, 0}, {-3, 5, 0.5f}, WireShape::OutputRightInputDown3,
     {{0, 0, 0}, {1, 0, 0}, {1, -1, 0}, {-3, -1, 0}, {-3, 5, 0.5f}}},
    // Everything else: vertical, then horizontal.
    {"OutputUp", kUp, kLeft, {0, 0, 0}, {3, 4, 0.5f}, WireShape::Default, {{0, 0, 0}, {0, 4, 0.5f}, {3, 4, 0.5f}}},
    {"OutputLeft", kLeft, kLeft, {0, 0, 0}, {-3, 4, 0.5f}, WireShape::Default,
     {{0, 0, 0}, {0, 4, 0.5f}, {-3, 4, 0.5f}}},
    {"OutputDown", kDown, kUp, {0, 0, 0}, {3, -4, 0.5f}, WireShape::Default, {{0, 0, 0}, {0, -4, 0.5f}, {3, -4, 0.5f}}},
    {"InputRight", kRight, kRight, {0, 0, 0}, {3, 4, 0.5f}, WireShape::Default,
     {{0, 0, 0}, {0, 4, 0.5f}, {3, 4, 0.5f}}},
    {"UnknownSide", Side(PinSide::Other), kLeft, {0, 0, 0}, {3, 4, 0.5f}, WireShape::Default,
     {{0, 0, 0}, {0, 4, 0.5f}, {3, 4, 0.5f}}},
};

class Routing : public ::testing::TestWithParam<RouteCase> {};

TEST_P(Routing, ShapeAndPoints) {
  const RouteCase& c = GetParam();
  std::vector<Vec3> out;
  EXPECT_EQ(RouteWire(c.S, c.T, c.Mo, c.Mi, out), c.shape);
  ASSERT_EQ(out.size(), c.points.size());
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_EQ(out[i].x, c.points[i].x) << "point " << i;
    EXPECT_EQ(out[i].y, c.points[i].y) << "point " << i;
    EXPECT_EQ(out[i].z, c.points[i].z + 0.001f) << "point " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Routing, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<RouteCase>& i) { return std::string(i.param.name); });

TEST(RoutingSides, ExactTextsOnly) {
  struct Case {
    const char* text;
    PinSide side;
  };
  for (const Case& c : {Case{"Right", PinSide::Right}, Case{"Left", PinSide::Left}, Case{"Up", PinSide::Up},
                        Case{"Down", PinSide::Down}, Case{"right", PinSide::Other}, Case{"Right ", PinSide::Other},
                        Case{"Lef", PinSide::Other}, Case{"", PinSide::Other}, Case{"Dn", PinSide::Other}})
    EXPECT_EQ(ParsePinSide(c.text), c.side) << '"' << c.text << '"';
}

TEST(RoutingBuffers, ReusedWithoutReallocation) {
  std::vector<Vec3> out;
  RouteWire({0, 0, 0}, {-4, -3, 0}, kRight, kLeft, out);  // six points
  const Vec3* storage = out.data();
  RouteWire({0, 0, 0}, {4, 2, 0}, kRight, kLeft, out);  // four
  RouteWire({0, 0, 0}, {-4, -3, 0}, kRight, kLeft, out);  // six again
  EXPECT_EQ(out.data(), storage);
}

// First generation: the cornered path and the combined line of all targets.
TEST(FirstGenerationDrawing, CorneredAngle) {
  struct Case {
    Vec3 P, Q;
    std::array<Vec3, 4> path;
  };
  for (const Case& c : {
           // |dx| < |dy|: horizontal run at M.y − dx/2.
           Case{{0, 0, 0}, {1, 4, 2}, {Vec3{0, 0, 0}, Vec3{0, 2.5f, 0}, Vec3{1, 2.5f, 2}, Vec3{1, 4, 2}}},
           // otherwise: vertical run at M.x + dx/2.
           Case{{0, 0, 0}, {4, 2, 2}, {Vec3{0, 0, 0}, Vec3{0, 0, 0}, Vec3{0, 2, 2}, Vec3{4, 2, 2}}},
           // equal y: a straight run.
           Case{{1, 1, 0}, {3, 1, 0}, {Vec3{1, 1, 0}, Vec3{1, 1, 0}, Vec3{1, 1, 0}, Vec3{3, 1, 0}}},
       })
    EXPECT_EQ(DrawCorneredAngle(c.P, c.Q), c.path);
}

TEST(FirstGenerationDrawing, ThirteenPointsForTwoTargets) {
  const Vec3 P{0, 0, 0}, Q1{1, 4, 0}, Q2{3, 0, 0};
  std::vector<Vec3> out;
  SortVector(P, std::vector<Vec3>{Q1, Q2}, out);
  const auto a = DrawCorneredAngle(P, Q1), b = DrawCorneredAngle(P, Q2);
  const std::vector<Vec3> expected = {a[0], a[1], a[2], a[3], a[2], a[1], a[0], b[0], b[1], b[2], b[3], b[2], b[1]};
  EXPECT_EQ(out, expected);
  SortVector(P, {}, out);
  EXPECT_EQ(out, (std::vector<Vec3>{{0, 0, 0}}));
}

}  // namespace

namespace testing {
namespace {

// Through the scene: a wire object routes from its own position to its target with
// the margins of both pin objects, every frame, and keeps its points when an end
// goes.
// What the routing reads for a wire: the margins of the pin object as they are now.
PinClearance ClearanceOf(Object* pin) {
  const PinMargins& m = *pin->Get<PinMargins>();
  return {ParsePinSide(m.PinDirection.value()), m.UpMargin, m.DownMargin, m.LeftMargin, m.RightMargin};
}

TEST(WireObject, RoutesEveryFrameAndKeepsPointsOnFailure) {
  WiringBench bench;
  bench.Add("0", "NOT");
  bench.Add("1", "NOT", {8, 2, 0});
  bench.Connect("0/Y", "1/A");
  Object* wire = bench.Generator("0/Y").Targets[0].get();
  Object* target = bench.Hole("1/A");
  Polyline* drawing = wire->Get<Polyline>();
  EXPECT_TRUE(drawing->points.empty());  // the template's points until the first frame
  EXPECT_EQ(wire->WorldPosition(), bench.Hole("0/Y")->WorldPosition());
  auto expected = [&] {
    std::vector<Vec3> out;
    RouteWire(wire->WorldPosition(), target->WorldPosition(), ClearanceOf(bench.Pin("0/Y")),
              ClearanceOf(target->parent()), out);
    return out;
  };
  bench.Step();
  EXPECT_EQ(drawing->points.size(), 4u);  // ahead of the output, at another height
  EXPECT_EQ(drawing->points, expected());

  // Dragging the input behind and below the output changes the shape from the next frame.
  bench.Component("1")->SetWorldPosition({-6, -5, 0});
  bench.Step();
  EXPECT_EQ(drawing->points.size(), 6u);
  EXPECT_EQ(drawing->points, expected());
  const Vec3* storage = drawing->points.data();

  // Margins and directions are read from the pin objects as they are now.
  bench.Pin("1/A")->Get<PinMargins>()->PinDirection = "Up";
  bench.Pin("0/Y")->Get<PinMargins>()->UpMargin = 3;
  bench.Step();
  EXPECT_EQ(drawing->points.size(), 5u);
  EXPECT_EQ(drawing->points, expected());
  EXPECT_EQ(drawing->points.data(), storage) << "the polyline keeps its storage";

  // A new target is routed with its own pin's margins.
  bench.Add("2", "NOT", {-6, 5, 0});
  bench.Pin("2/A")->Get<PinMargins>()->PinDirection = "Down";
  target = bench.Hole("2/A");
  wire->Get<Line>()->TargetPos = target;
  bench.Step();
  EXPECT_EQ(drawing->points, expected());

  // The target gone: the points of the last good frame stay.
  const std::vector<Vec3> last = drawing->points;
  bench.Component("2")->Destroy();
  bench.Step(2);
  EXPECT_EQ(drawing->points, last);
}

// A wire redraws only when what its path depends on changed; whatever moves an end
// (the component, an ancestor, a scale, a new parent), a forced shape or a margin
// gets the routed path back on the next frame, and moving anything else keeps it.
TEST(WireObject, PathFollowsEveryChangeOfWhatItIsRoutedFrom) {
  WiringBench bench;
  Object* holder = bench.scene().CreateObject("holder");
  bench.Add("0", "NOT");
  bench.Add("1", "NOT", {8, 2, 0});
  bench.Add("2", "NOT", {30, 30, 0});
  bench.Connect("0/Y", "1/A");
  Object* wire = bench.Generator("0/Y").Targets[0].get();
  Object* target = bench.Hole("1/A");
  Polyline* drawing = wire->Get<Polyline>();
  auto expected = [&] {
    std::vector<Vec3> out;
    RouteWire(wire->WorldPosition(), target->WorldPosition(), ClearanceOf(bench.Pin("0/Y")),
              ClearanceOf(target->parent()), out);
    return out;
  };
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"nothing", [] {}},
      {"another component moves", [&] { bench.Component("2")->SetLocalPosition({-30, 30, 0}); }},
      {"the source moves", [&] { bench.Component("0")->SetLocalPosition({0, -3, 0}); }},
      {"the target is put under a moved parent",
       [&] {
         holder->SetLocalPosition({-12, -6, 0});
         bench.Component("1")->SetParent(holder, false);
       }},
      {"the target's new parent moves", [&] { holder->SetLocalPosition({4, 9, 0}); }},
      {"the source scales", [&] { bench.Component("0")->SetLocalScale({2, 2, 1}); }},
      {"a shape forced on it", [&] { wire->Get<Line>()->OutputRightInputDown3(); }},
      {"the input side changes", [&] { bench.Pin("1/A")->Get<PinMargins>()->PinDirection = "Down"; }},
      {"a margin changes", [&] { bench.Pin("0/Y")->Get<PinMargins>()->RightMargin = 4; }},
  };
  bench.Step();
  for (const Change& c : changes) {
    c.apply();
    bench.Step();
    EXPECT_EQ(drawing->points, expected()) << c.what;
  }
}

TEST(WireObject, TemplateIsATaggedLineAtItsParentsOrigin) {
  WiringBench bench;
  Object* wire = MakeWireTemplate().Instantiate(bench.scene());
  EXPECT_EQ(wire->name(), "Line");
  EXPECT_EQ(wire->tag(), "Line");
  EXPECT_EQ(wire->localPosition(), (Vec3{0, 0, 0}));
  ASSERT_NE(wire->Get<Line>(), nullptr);
  ASSERT_NE(wire->Get<Polyline>(), nullptr);
  EXPECT_EQ(wire->Get<Line>()->polyline(), wire->Get<Polyline>());
}

TEST(FirstGenerationWires, OnePolylineOutToEveryTargetAndBack) {
  WiringBench bench(Generation::First);
  bench.AddHandBuilt("0", {}, {"Y"});                  // Y at (1, 0)
  bench.AddHandBuilt("1", {"A", "B"}, {}, {3, 0, 0});  // A at (2, 0), B at (2, 1)
  bench.SetMode("GenerateLine");
  bench.Tap("0/Y");
  bench.Tap("1/A");
  EXPECT_TRUE(bench.Logs().empty()) << "the attempt waits for the next frame";
  bench.Step();
  EXPECT_EQ(bench.Logs(), (std::vector<std::string>{"Connected!!"}));
  bench.Connect("1/B", "0/Y");
  bench.Step();
  LineGenerator& gen = *bench.Hole("0/Y")->Get<LineGenerator>();
  EXPECT_EQ(gen.TargetPos, (std::vector<ObjRef>{bench.Hole("1/A"), bench.Hole("1/B")}));
  const Polyline& drawing = *bench.Hole("0/Y")->Get<Polyline>();
  std::vector<Vec3> expected;
  SortVector({1, 0, 0}, std::vector<Vec3>{{2, 0, 0}, {2, 1, 0}}, expected);
  EXPECT_EQ(drawing.points, expected);
  ASSERT_EQ(drawing.points.size(), 13u);
  // The target at equal y is a straight run from the pin.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(drawing.points[i].y, 0.0f);
  EXPECT_TRUE(bench.firstSelection().StatusID.empty());
}

}  // namespace
}  // namespace testing
}  // namespace tvx
