// Fit to view: the frame computed for a few circuits, and the F key and the
// "FitView" button moving the workspace camera.
#include "workspace/fit_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/drawing.h"
#include "workspace/workspace_test_support.h"

namespace tvx::testing {
namespace {

class FitViewTest : public WorkspaceFixture {
 protected:
  Object& Place(Vec3 at) {
    Object* c = templates.ANDobj.Instantiate(scene(), &project(), false);
    c->SetWorldPosition(at);
    return *c;
  }
  // Every pin of every part lies on the screen.
  void ExpectAllPinsOnScreen(const std::string& what) {
    for (Object* part : project().children())
      for (Object* pin : part->children()) {
        const Vec2 p = camera().WorldToScreen(pin->WorldPosition());
        EXPECT_TRUE(p.x >= 0 && p.x <= 1920 && p.y >= 0 && p.y <= 1080) << what << ": " << p.x << ", " << p.y;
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

// 1920 × 1080: aspect 16:9. Margin: 10 % of the half height, plus 1.
INSTANTIATE_TEST_SUITE_P(
    Circuits, FitFrames,
    ::testing::Values(
        // Nothing placed: back to the start view.
        FitCase{"Empty", {}, {0, 0}, 15, true},
        // One gate: x 8.15 .. 11.85, y 2.5 .. 5.5; the height decides.
        FitCase{"OneGate", {{10, 4, 0}}, {10, 4}, 1.5f * 1.1f + 1, true},
        // A wide row: x −21.85 .. 21.85; the width decides (21.85 / (16/9)).
        FitCase{"WideRow", {{-20, 0, 0}, {20, 0, 0}}, {0, 0}, 21.85f * 9 / 16 * 1.1f + 1, true},
        // A tall column: y −9.5 .. 9.5.
        FitCase{"TallColumn", {{2, -8, 0}, {2, 8, 0}}, {2, 0}, 9.5f * 1.1f + 1, true},
        // Wider than the widest view: the largest size, centred.
        FitCase{"BeyondTheWidestView", {{-40, 0, 0}, {40, 0, 0}}, {0, 0}, 20, false}),
    [](const ::testing::TestParamInfo<FitCase>& i) { return std::string(i.param.name); });

TEST_F(FitViewTest, TheFitKeyAndTheFitButtonFrameTheCircuit) {
  Boot();
  Steps(1);
  Place({10, 4, 0});
  runtime->PushKeyDown(Key::Fit);
  Steps(1);
  EXPECT_NEAR(cameraObject().WorldPosition().x, 10, 1e-3);
  EXPECT_NEAR(camera().orthographicSize, 2.65f, 1e-3);

  cameraObject().SetWorldPosition({-5, 0, -10});
  camera().orthographicSize = 12;
  const EditorModeValue before = mode().SelectedMode;
  Tap("FitView");
  EXPECT_NEAR(cameraObject().WorldPosition().x, 10, 1e-3);
  EXPECT_NEAR(camera().orthographicSize, 2.65f, 1e-3);
  EXPECT_EQ(mode().SelectedMode, before);  // fitting is no zoom button: the mode stays
}

}  // namespace
}  // namespace tvx::testing
