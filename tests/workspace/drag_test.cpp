// Moving components with a pressed finger, and the EdgeDetect diagnostic.
#include <gtest/gtest.h>

#include "platform/drawing.h"
#include "workspace/drag.h"
#include "workspace/edge_detect.h"
#include "workspace/workspace_test_support.h"

namespace tvx::testing {
namespace {

class DragTest : public WorkspaceFixture {
 protected:
  Vec2 ScreenOf(Vec3 world) { return camera().WorldToScreen(world); }
  // Places one AND component at `at` through the factory's template.
  Object& Place(Vec3 at) {
    Object* c = templates.ANDobj.Instantiate(scene(), &project(), false);
    c->SetWorldPosition(at);
    return *c;
  }
};

TEST_F(DragTest, FollowsThePointerKeepingTheGrabbedPoint) {
  Boot();
  Steps(1);
  Object& part = Place({5, 3, 0});
  ASSERT_NE(part.Get<Drag>(), nullptr);

  // Grab 0.4 right of the centre, then move the finger 2 units right over two
  // frames, then hold it still.
  runtime->PushTouchDown(0, ScreenOf({5.4f, 3, 0}));
  Steps(1);
  EXPECT_EQ(part.WorldPosition(), (Vec3{5, 3, 0}));
  runtime->PushTouchMove(0, ScreenOf({6.4f, 3, 0}));
  Steps(1);
  EXPECT_NEAR(part.WorldPosition().x, 6, 1e-4);
  runtime->PushTouchMove(0, ScreenOf({7.4f, 3, 0}));
  Steps(2);
  EXPECT_NEAR(part.WorldPosition().x, 7, 1e-4);
  EXPECT_EQ(part.WorldPosition().y, 3);
  EXPECT_EQ(part.WorldPosition().z, 0);
  runtime->PushTouchUp(0, ScreenOf({7.4f, 3, 0}));
  Steps(1);

  // A finger somewhere else then moves nothing.
  runtime->PushTouchDown(0, ScreenOf({-20, -10, 0}));
  runtime->PushTouchMove(0, ScreenOf({-15, -10, 0}));
  Steps(2);
  EXPECT_NEAR(part.WorldPosition().x, 7, 1e-4);
}

// With a camera whose units are exact in pixels the move is exactly the finger's.
TEST_F(DragTest, MoveIsExactlyThePointersMove) {
  runtime->SetScreenSize(2048, 1024);
  Boot([](Scene& s) { s.Find("Main Camera")->Get<Camera>()->orthographicSize = 16; });  // 32 px per unit
  Steps(1);
  Object& part = Place({5, 3, 0});
  runtime->PushTouchDown(0, ScreenOf({5.4f, 3, 0}));
  Steps(1);
  runtime->PushTouchMove(0, ScreenOf({7.4f, 3, 0}));
  Steps(1);
  EXPECT_EQ(part.WorldPosition(), (Vec3{7, 3, 0}));
}

// The pointer's world point is taken with the camera of the current frame: once
// the drag is under way, a camera that moves under a still finger carries the
// part along.
TEST_F(DragTest, FollowsThePointerWhileTheCameraMoves) {
  Boot();
  Steps(1);
  Object& part = Place({0, 0, 0});
  const Vec2 grabbed = ScreenOf({0.4f, 0, 0});
  runtime->PushTouchDown(0, grabbed);
  Steps(1);
  runtime->PushTouchMove(0, ScreenOf({1.4f, 0, 0}));
  Steps(1);
  ASSERT_NEAR(part.WorldPosition().x, 1, 1e-4);
  cameraObject().SetWorldPosition({1, 0, -10});
  Steps(1);
  EXPECT_NEAR(part.WorldPosition().x, 2, 1e-4);
  EXPECT_EQ(part.WorldPosition().z, 0);
}

TEST_F(DragTest, EdgeDetectLogsItsLocalPositionAndConvertsTouches) {
  Boot([](Scene& s) {
    Object* probe = s.CreateObject("Probe", s.FindWithTag("Project"));
    probe->SetLocalPosition({0.4f, 1, 0});
    probe->SetHitBox(HitLayer::Body, {0.5f, 0.5f});
    probe->Add<EdgeDetect>();
    s.Find("Main Camera")->SetWorldPosition({2, -3, -10});
  });
  Steps(1);
  services->log->ClearCaptured();
  auto& probe = *Named("Probe").Get<EdgeDetect>();
  runtime->PushTouchDown(0, ScreenOf({0.4f, 1, 0}));
  runtime->PushTouchUp(0, ScreenOf({0.4f, 1, 0}));
  Steps(1);
  EXPECT_TRUE(Logged("(0.40, 1.00, 0.00)")) << ::testing::PrintToString(LogLines());

  const Vec2 centre = probe.convertTouch({960, 540});
  EXPECT_FLOAT_EQ(centre.x, 2);
  EXPECT_FLOAT_EQ(centre.y, -3);
  const Vec2 corner = probe.convertTouch({0, 0});
  EXPECT_NEAR(corner.x, 2 - 15.0f * 1920 / 1080, 1e-4);
  EXPECT_NEAR(corner.y, -3 - 15.0f, 1e-4);
}

TEST(VectorText, TwoDecimalsInParentheses) {
  EXPECT_EQ(VectorText({0.4f, 1, 0}), "(0.40, 1.00, 0.00)");
  EXPECT_EQ(VectorText({-3.456f, 12.5f, -10}), "(-3.46, 12.50, -10.00)");
}

}  // namespace
}  // namespace tvx::testing
