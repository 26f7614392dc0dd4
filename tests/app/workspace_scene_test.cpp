// The objects every workspace scene starts with.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/drawing.h"
#include "simulation/clocks.h"
#include "support/workspace_fixture.h"
#include "wiring/line_maker_v2.h"

namespace tvx {
namespace {

// Checks what a newly built workspace fixture holds before any frame runs, then steps its runtime
// for 120 frames and compares the two clock components on one object. Each test builds its own
// fixture, so nothing carries over between them. The clock levels are read after each step, so
// they belong to the frame that has just run.
TEST(WorkspaceBase, HoldsProjectControllerClockAndCamera) {
  testing::Workspace ws;
  Scene& s = ws.scene();

  Object* project = s.FindWithTag("Project");
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(project->name(), "Project");
  EXPECT_EQ(project->WorldPosition(), (Vec3{0, 0, 0}));
  EXPECT_EQ(project->childCount(), 0u);

  Object* controller = s.Find("Controller");
  ASSERT_NE(controller, nullptr);
  EXPECT_NE(controller->Get<ModeV2>(), nullptr);
  EXPECT_NE(controller->Get<Mode>(), nullptr);
  EXPECT_NE(controller->Get<SelectedPins>(), nullptr);
  EXPECT_NE(controller->Get<FromTo>(), nullptr);
  EXPECT_NE(controller->Get<LineMakerV2>(), nullptr);

  Object* clock = s.Find("InternalClock");
  ASSERT_NE(clock, nullptr);
  EXPECT_NE(clock->Get<InternalClockV2>(), nullptr);
  EXPECT_NE(clock->Get<InternalClock>(), nullptr);

  Object* camera = s.MainCameraObject();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->name(), "Main Camera");
  EXPECT_EQ(camera->WorldPosition(), (Vec3{0, 0, -10}));
  ASSERT_NE(MainCamera(s), nullptr);
  EXPECT_EQ(MainCamera(s)->orthographicSize, 15);
}

// Both clock families run from the scene's start, in phase with each other.
TEST(WorkspaceBase, SharedClockRunsFromTheScenesStart) {
  testing::Workspace ws;
  auto* v2 = ws.scene().Find("InternalClock")->Get<InternalClockV2>();
  auto* v1 = ws.scene().Find("InternalClock")->Get<InternalClock>();
  for (int frame = 0; frame < 120; ++frame) {
    ws.Step();
    // High from the first frame, flipping every 0.5 s of scaled time.
    const bool high = static_cast<long>(std::floor(ws.runtime().time() / 0.5 + 1e-6)) % 2 == 0;
    // The 1e-6 keeps a time summed to just under a flip on the flip's far side: 0.4999999 / 0.5 is
    // 0.9999998, which floors to 1 instead of 0, so low is expected. Only State1 is checked
    // against time; the other levels are checked for agreement between the clocks.
    ASSERT_EQ(v2->State1, high) << frame;
    ASSERT_EQ(v1->State1, v2->State1);
    ASSERT_EQ(v1->State10, v2->State10);
    ASSERT_EQ(v1->State0p2, v2->State0p2);
  }
}

}  // namespace
}  // namespace tvx
