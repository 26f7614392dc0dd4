// Presses through the input layer, as the mouse and fingers deliver them: what a
// press, a few moves and a release at given pixels and zooms do to wires, parts
// and switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/drawing.h"
#include "simulation/pin_records.h"
#include "support/workspace_fixture.h"
#include "wiring/line_generator_v2.h"

namespace tvx::testing {
namespace {

// A world point and a nudge in screen pixels from it.
struct At {
  Vec3 world;
  Vec2 px{};
};

struct GestureCase {
  const char* name;
  const char* mode;
  int touchId;  // 0 the mouse, 1 a finger
  float pixelsPerDp;
  float cameraSize;
  At press;
  std::vector<Vec2> moves;  // pixels from the press, one per frame; the release is at the last
  bool wired;               // T/Out → A/A
  bool moved;               // the toggle's body left (0, 0)
  bool level;               // the toggle's output
  size_t selected;          // pins left in the selection
};

// Toggle T at the origin (2 × 2, Out at (1, 0)); AND A at (6, 0) (3 × 3, A at
// (4.5, 0.5), B at (4.5, −0.5), Y at (7.5, 0)).
const Vec3 kOut{1, 0, 0}, kInA{4.5f, 0.5f, 0}, kToggleBody{-0.5f, 0.5f, 0}, kEmpty{3, 5, 0};

class GestureTable : public ::testing::TestWithParam<GestureCase> {};

TEST_P(GestureTable, WireMadePartMovedSwitchLevel) {
  const GestureCase& c = GetParam();
  Workspace ws;
  ws.runtime().SetPixelsPerDp(c.pixelsPerDp);
  Camera* camera = MainCamera(ws.scene());
  camera->orthographicSize = c.cameraSize;
  Object* t = ws.Place("ToggleButton");
  Object* a = ws.Place("AND", {6, 0, 0});
  ws.mode().SelectedMode = c.mode;
  ws.Step();

  const Vec2 start = camera->WorldToScreen(c.press.world) + c.press.px;
  ws.runtime().PushTouchDown(c.touchId, start);
  ws.Step();
  Vec2 last = start;
  for (Vec2 m : c.moves) {
    last = start + m;
    ws.runtime().PushTouchMove(c.touchId, last);
    ws.Step();
  }
  ws.runtime().PushTouchUp(c.touchId, last);
  ws.Step();

  EXPECT_EQ(Workspace::Pin(a, "A")->Get<PinSpecification>()->isInputConnectedAnyOutput == "Yes", c.wired);
  EXPECT_EQ(Workspace::Pin(t, "Out")->Get<LineGeneratorV2>()->Targets.size(), c.wired ? 1u : 0u);
  EXPECT_EQ(t->WorldPosition() != (Vec3{0, 0, 0}), c.moved) << t->WorldPosition().x;
  EXPECT_EQ(Workspace::Level(t, "Out"), c.level);
  const auto& selection = ws.scene().Find("Controller")->Get<SelectedPins>()->FromToObj;
  EXPECT_EQ(selection.size(), c.selected);
  // A pin left selected is blue; every other pin is white again.
  const Color outTint = Workspace::Pin(t, "Out")->Get<Sprite>()->tint;
  EXPECT_EQ(outTint == colors::kBlue, c.selected == 1) << "Out";
  EXPECT_EQ(Workspace::Pin(a, "A")->Get<Sprite>()->tint, colors::kWhite);
}

// 36 px per world unit at size 15 on the 1920 × 1080 test screen, 27 at size 20.
const Vec2 kToA{3.5f * 36, 0.5f * 36};
INSTANTIATE_TEST_SUITE_P(
    Gestures, GestureTable,
    ::testing::Values(
        // Wire mode: dragging from pin to pin makes the wire; the line ends where released.
        GestureCase{"DragPinToPin", "GenerateLine", 0, 1, 15, {kOut}, {{40, 30}, kToA}, true, false, false, 0},
        GestureCase{"DragReleasedBesideThePin", "GenerateLine", 0, 1, 15, {kOut}, {{40, 30}, kToA + Vec2{-18, 0}},
                    true, false, false, 0},
        GestureCase{"FingerDragPinToPin", "GenerateLine", 1, 1, 15, {kOut}, {{40, 30}, kToA}, true, false, false, 0},
        GestureCase{"DragReleasedOnTheCanvasCancels", "GenerateLine", 0, 1, 15, {kOut}, {{40, 30}, {2 * 36, 5 * 36}},
                    false, false, false, 0},
        GestureCase{"DragBackToItsPinKeepsItSelected", "GenerateLine", 0, 1, 15, {kOut}, {{40, 30}, {2, 0}}, false,
                    false, false, 1},
        GestureCase{"TapBesideAPinSelectsIt", "GenerateLine", 0, 1, 15, {kOut, {18, 0}}, {}, false, false, false, 1},
        GestureCase{"TapBesideAPinZoomedOut", "GenerateLine", 0, 1, 20, {kOut, {20, 0}}, {}, false, false, false, 1},
        GestureCase{"MouseMissesPastItsReach", "GenerateLine", 0, 1, 20, {kOut, {24, 0}}, {}, false, false, false, 0},
        GestureCase{"FingerReachesFarther", "GenerateLine", 1, 1, 20, {kOut, {24, 0}}, {}, false, false, false, 1},
        GestureCase{"ReachScalesWithDensity", "GenerateLine", 0, 2, 20, {kOut, {40, 0}}, {}, false, false, false, 1},
        // Switch bodies: a tap flips, a drag moves, in every mode.
        GestureCase{"TapWithJitterFlipsAndStays", "Edit", 0, 1, 15, {kToggleBody}, {{3, 2}}, false, false, true, 0},
        GestureCase{"DragMovesWithoutFlipping", "Edit", 0, 1, 15, {kToggleBody}, {{20, 0}, {40, 0}}, false, true,
                    false, 0},
        GestureCase{"DragInWireModeMovesWithoutFlipping", "GenerateLine", 0, 1, 15, {kToggleBody}, {{40, 0}}, false,
                    true, false, 0},
        GestureCase{"TapInWireModeFlips", "GenerateLine", 0, 1, 15, {kToggleBody}, {}, false, false, true, 0},
        GestureCase{"FingerJitterIsATap", "Edit", 1, 1, 15, {kToggleBody}, {{8, 0}}, false, false, true, 0},
        GestureCase{"TheSameMoveOfTheMouseIsADrag", "Edit", 0, 1, 15, {kToggleBody}, {{8, 0}}, false, true, false,
                    0},
        GestureCase{"ThresholdScalesWithDensity", "Edit", 0, 2, 15, {kToggleBody}, {{8, 0}}, false, false, true, 0}),
    [](const ::testing::TestParamInfo<GestureCase>& i) { return std::string(i.param.name); });

// A move past the threshold and the release in the same frame still drag the
// part to where the pointer was released, and flip nothing.
TEST(Gestures, FlickWithinOneFrameMovesThePart) {
  Workspace ws;
  Object* t = ws.Place("ToggleButton");
  ws.Step();
  Camera* camera = MainCamera(ws.scene());
  const Vec2 start = camera->WorldToScreen(kToggleBody);
  ws.runtime().PushTouchDown(0, start);
  ws.Step();
  ws.runtime().PushTouchMove(0, start + Vec2{72, 0});
  ws.runtime().PushTouchUp(0, start + Vec2{72, 0});
  ws.Step();
  EXPECT_NEAR(t->WorldPosition().x, 2, 1e-4);
  EXPECT_FALSE(Workspace::Level(t, "Out"));
}

// A tap on the empty canvas in Wire mode lets go of a half-made wire; in other
// modes it leaves the selection alone.
TEST(WireCanvasTap, ClearsAHalfMadeWireOnlyInWireMode) {
  for (const char* mode : {"GenerateLine", "Edit"}) {
    Workspace ws;
    Object* t = ws.Place("ToggleButton");
    ws.Step();
    Camera* camera = MainCamera(ws.scene());
    ws.mode().SelectedMode = "GenerateLine";
    const Vec2 pin = camera->WorldToScreen(kOut);
    ws.runtime().PushTouchDown(0, pin);
    ws.runtime().PushTouchUp(0, pin);
    ws.Step();
    ASSERT_EQ(ws.scene().Find("Controller")->Get<SelectedPins>()->FromToObj.size(), 1u);
    ws.mode().SelectedMode = mode;
    const Vec2 empty = camera->WorldToScreen(kEmpty);
    ws.runtime().PushTouchDown(0, empty);
    ws.runtime().PushTouchUp(0, empty);
    ws.Step();
    const bool cleared = std::string(mode) == "GenerateLine";
    EXPECT_EQ(ws.scene().Find("Controller")->Get<SelectedPins>()->FromToObj.empty(), cleared) << mode;
    EXPECT_EQ(Workspace::Pin(t, "Out")->Get<Sprite>()->tint == colors::kWhite, cleared) << mode;
    EXPECT_TRUE(ws.Log().empty()) << mode;  // letting go is no connection attempt
  }
}

}  // namespace
}  // namespace tvx::testing
