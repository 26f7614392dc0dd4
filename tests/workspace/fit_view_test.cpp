// Fit to view: the frame computed for a few circuits, and the F key and the
// "FitView" button moving the workspace camera.
#include "workspace/fit_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/drawing.h"
#include "platform/ui.h"
#include "workspace/workspace_test_support.h"

namespace tvx::testing {
namespace {

// At 1920 x 1080 the palette (16 + 340) and the dock beside it (24 + 144)
// cover the left 524 pixels and the view buttons the right 134: circuits are
// framed in the 1262 x 1080 between, whose centre is 195 pixels right of the
// screen's.
constexpr float kFreeLeft = 524, kFreeRight = 1920 - 24 - 110;
constexpr float kFreeAspect = (kFreeRight - kFreeLeft) / 1080;
constexpr float kFreeShift = (kFreeLeft + kFreeRight) / 2 - 960;
// The camera's x for a circuit centred at `x` framed at orthographic size
// `size`; the map's left limit holds it (85 wide, centred: x >= half the view's
// width - 42.5).
float CameraXFor(float x, float size) { return std::max(x - kFreeShift * 2 * size / 1080, size * 16 / 9 - 42.5f); }

class FitViewTest : public WorkspaceFixture {
 protected:
  Object& Place(Vec3 at) {
    Object* c = templates.ANDobj.Instantiate(scene(), &project(), false);
    c->SetWorldPosition(at);
    return *c;
  }
  // Every pin of every part lies on the screen, between the palette and dock
  // and the view buttons.
  void ExpectAllPinsOnScreen(const std::string& what) {
    for (Object* part : project().children())
      for (Object* pin : part->children()) {
        const Vec2 p = camera().WorldToScreen(pin->WorldPosition());
        EXPECT_TRUE(p.x >= kFreeLeft && p.x <= kFreeRight && p.y >= 0 && p.y <= 1080) << what << ": " << p.x << ", "
                                                                                     << p.y;
      }
  }
};

struct FitCase {
  const char* name;
  std::vector<Vec3> parts;  // AND gates (3 × 3 bodies, pins 0.35 beyond the sides)
  Vec2 centre;
  float size;
  bool allOnScreen;
};

class FitFrames : public FitViewTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitFrames, FramesTheCircuitWithinTheZoomLimits) {
  const FitCase& c = GetParam();
  Boot();
  Steps(1);
  cameraObject().SetWorldPosition({30, -20, -10});  // lost somewhere
  for (const Vec3& at : c.parts) Place(at);
  Named("Main Camera").Get<FitView>()->Fit();
  Steps(1);  // the after-frame clamp keeps the fitted view
  EXPECT_NEAR(cameraObject().WorldPosition().x, c.centre.x, 1e-3);
  EXPECT_NEAR(cameraObject().WorldPosition().y, c.centre.y, 1e-3);
  EXPECT_EQ(cameraObject().WorldPosition().z, -10);
  EXPECT_NEAR(camera().orthographicSize, c.size, 1e-3);
  if (c.allOnScreen) ExpectAllPinsOnScreen(c.name);
}

// The view between the side columns: aspect 1262:1080. Margin: 10 % of the half
// height, plus 1.
INSTANTIATE_TEST_SUITE_P(
    Circuits, FitFrames,
    ::testing::Values(
        // Nothing placed: back to the start view.
        FitCase{"Empty", {}, {0, 0}, 15, true},
        // One gate: x 8.15 .. 11.85, y 2.5 .. 5.5; the width decides.
        FitCase{"OneGate", {{10, 4, 0}}, {CameraXFor(10, 1.85f / kFreeAspect * 1.1f + 1), 4},
                1.85f / kFreeAspect * 1.1f + 1, true},
        // A wide row: x −17.85 .. 17.85; the width decides; the map's limit holds
        // the camera short of centring it.
        FitCase{"WideRow", {{-16, 0, 0}, {16, 0, 0}}, {CameraXFor(0, 17.85f / kFreeAspect * 1.1f + 1), 0},
                17.85f / kFreeAspect * 1.1f + 1, true},
        // A tall column: y −9.5 .. 9.5.
        FitCase{"TallColumn", {{2, -8, 0}, {2, 8, 0}}, {CameraXFor(2, 9.5f * 1.1f + 1), 0}, 9.5f * 1.1f + 1, true},
        // Wider than the widest view: the largest size, as far towards the free
        // view's centre as the map's limit lets it.
        FitCase{"BeyondTheWidestView", {{-40, 0, 0}, {40, 0, 0}}, {CameraXFor(0, 20), 0}, 20, false}),
    [](const ::testing::TestParamInfo<FitCase>& i) { return std::string(i.param.name); });

TEST_F(FitViewTest, TheFitKeyAndTheFitButtonFrameTheCircuit) {
  Boot();
  Steps(1);
  Place({10, 4, 0});
  runtime->PushKeyDown(Key::Fit);
  Steps(1);
  const float size = 1.85f / kFreeAspect * 1.1f + 1;
  EXPECT_NEAR(cameraObject().WorldPosition().x, CameraXFor(10, size), 1e-3);
  EXPECT_NEAR(camera().orthographicSize, size, 1e-3);

  cameraObject().SetWorldPosition({-5, 0, -10});
  camera().orthographicSize = 12;
  const EditorModeValue before = mode().SelectedMode;
  Tap("FitView");
  EXPECT_NEAR(cameraObject().WorldPosition().x, CameraXFor(10, size), 1e-3);
  EXPECT_NEAR(camera().orthographicSize, size, 1e-3);
  EXPECT_EQ(mode().SelectedMode, before);  // fitting is no zoom button: the mode stays
}

// The side columns are left out where they stand: in a small window the palette
// does not show, and the circuit has the room from the dock to the view buttons.
TEST_F(FitViewTest, TheUncoveredViewLeavesOutTheColumnsOfControlsAtTheSides) {
  Boot();
  Steps(1);
  const Rect wide = UncoveredView(scene());
  EXPECT_FLOAT_EQ(wide.x, kFreeLeft);
  EXPECT_FLOAT_EQ(wide.x + wide.w, kFreeRight);
  EXPECT_FLOAT_EQ(wide.h, 1080);
  runtime->SetScreenSize(800, 600);
  Steps(2);
  const Rect small = UncoveredView(scene());
  const Rect dock = ScreenRectOf(&Named("Dock"), *runtime), fit = ScreenRectOf(&Named("FitView"), *runtime);
  EXPECT_FLOAT_EQ(small.x, dock.x + dock.w);
  EXPECT_FLOAT_EQ(small.x + small.w, fit.x);
  EXPECT_FLOAT_EQ(small.h, 600);
}

}  // namespace
}  // namespace tvx::testing
