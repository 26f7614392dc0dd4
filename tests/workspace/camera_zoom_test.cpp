// Two-finger pan and zoom, the pan bounds and the zoom buttons of the workspace
// camera.
#include <gtest/gtest.h>

#include <vector>

#include "workspace/pinch_zoom.h"
#include "workspace/workspace_test_support.h"
#include "workspace/zoom.h"

namespace tvx::testing {
namespace {

class CameraTest : public WorkspaceFixture {
 protected:
  PinchZoomV2& pinch() { return *cameraObject().Get<PinchZoomV2>(); }
  Zoom& zoom() { return *cameraObject().Get<Zoom>(); }
  // Touches down (one frame), then the camera set to `size` at the origin, so the
  // next frame starts from a known view.
  void FingersDown(const std::vector<Vec2>& at, float size) {
    for (size_t i = 0; i < at.size(); ++i) runtime->PushTouchDown(static_cast<int>(i), at[i]);
    Steps(1);
    camera().orthographicSize = size;
    cameraObject().SetWorldPosition({0, 0, -10});
  }
  void MoveFingers(const std::vector<Vec2>& to) {
    for (size_t i = 0; i < to.size(); ++i) runtime->PushTouchMove(static_cast<int>(i), to[i]);
    Steps(1);
  }
};

TEST_F(CameraTest, SpreadingFingersZoomsInByTheDistanceChange) {
  Boot();
  Steps(1);
  FingersDown({{910, 540}, {1010, 540}}, 10);  // 100 px apart, around the centre
  MoveFingers({{890, 540}, {1030, 540}});      // 140 px apart
  EXPECT_NEAR(camera().orthographicSize, 7.999f, 1e-5);
  EXPECT_EQ(cameraObject().WorldPosition(), (Vec3{0, 0, -10}));  // the midpoint did not move
  // The bounds follow the new size.
  EXPECT_NEAR(pinch().verticalExtent, 7.999f, 1e-5);
  EXPECT_NEAR(pinch().maxX, 42.5f - 7.999f * 1920 / 1080, 1e-4);
}

// The speed is per density-independent pixel: the same gesture, 40 points of
// spread, zooms the same at every screen density, and the grabbed point stays
// under the midpoint.
TEST_F(CameraTest, TheSameSpreadZoomsTheSameAtEveryDensity) {
  for (float density : {1.0f, 2.0f, 3.0f}) {
    SCOPED_TRACE(density);
    MakeRuntime(services->view());
    Boot();
    runtime->SetPixelsPerDp(density);
    Steps(1);
    const float d = density;
    FingersDown({{960 - 50 * d, 540}, {960 + 50 * d, 540}}, 10);  // 100 points apart
    const Vec3 grabbed = camera().ScreenToWorld({960, 540});  // under the old midpoint
    MoveFingers({{960 - 40 * d, 540 + 20 * d}, {960 + 100 * d, 540 + 20 * d}});  // 140 apart
    EXPECT_NEAR(camera().orthographicSize, 7.999f, 1e-4);
    const Vec2 shown = camera().WorldToScreen(grabbed);
    EXPECT_NEAR(shown.x, 960 + 30 * d, 0.05);
    EXPECT_NEAR(shown.y, 540 + 20 * d, 0.05);
  }
}

TEST_F(CameraTest, ThePointUnderTheMidpointStaysUnderIt) {
  Boot();
  Steps(1);
  FingersDown({{700, 400}, {900, 500}}, 10);
  const Vec3 grabbed = camera().ScreenToWorld({800, 450});  // under the old midpoint
  MoveFingers({{760, 420}, {1040, 600}});                   // new midpoint (900, 510), wider
  const Vec2 shown = camera().WorldToScreen(grabbed);
  EXPECT_NEAR(shown.x, 900, 0.01);
  EXPECT_NEAR(shown.y, 510, 0.01);
  EXPECT_EQ(cameraObject().WorldPosition().z, -10);
  EXPECT_LT(camera().orthographicSize, 10);
}

// Resting fingers shrink the size by 0.001 per frame down to minZoom - 0.001, and
// a pinch never leaves the size at maxZoom.
TEST_F(CameraTest, RestingFingersDecayToJustBelowTheLimits) {
  struct Case {
    float start;
    std::vector<float> perFrame;
  };
  const Case cases[] = {
      {1.002f, {1.001f, 1.0f, 0.999f, 0.999f, 0.999f}},
      {25, {19.999f, 19.998f}},
      {0.5f, {0.999f, 0.999f}},
  };
  Boot();
  Steps(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    FingersDown({{900, 540}, {1000, 540}}, c.start);
    for (float expected : c.perFrame) {
      Steps(1);
      EXPECT_NEAR(camera().orthographicSize, expected, 1e-5);
    }
    runtime->PushTouchUp(0, {900, 540});
    runtime->PushTouchUp(1, {1000, 540});
    Steps(1);
  }
}

TEST_F(CameraTest, OneOrThreeFingersLeaveTheCameraAlone) {
  Boot();
  Steps(1);
  for (int fingers : {1, 3}) {
    SCOPED_TRACE(fingers);
    std::vector<Vec2> down, moved;
    for (int i = 0; i < fingers; ++i) {
      down.push_back({400.0f + 300.0f * i, 300});
      moved.push_back({300.0f + 500.0f * i, 350});
    }
    FingersDown(down, 10);
    cameraObject().SetWorldPosition({1, 1, -10});
    MoveFingers(moved);
    Steps(2);
    EXPECT_EQ(camera().orthographicSize, 10);
    EXPECT_EQ(cameraObject().WorldPosition(), (Vec3{1, 1, -10}));
    for (int i = 0; i < fingers; ++i) runtime->PushTouchUp(i, moved[static_cast<size_t>(i)]);
    Steps(1);
  }
}

TEST_F(CameraTest, BoundsAtStartAndTheAfterFrameClamp) {
  struct Case {
    float startSize;
    float sizeAfterStart;
    float horizontalExtent, minX, maxX, minY, maxY;
  };
  const Case cases[] = {
      {10, 10, 17.7778f, -24.7222f, 24.7222f, -20, 20},
      {25, 20, 35.5556f, -6.9444f, 6.9444f, -10, 10},  // above maxZoom: set to maxZoom
      {0.5f, 0.5f, 0.8889f, -41.6111f, 41.6111f, -29.5f, 29.5f},  // below minZoom: left alone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.startSize);
    MakeRuntime(services->view());
    Boot([&c](Scene& s) { s.Find("Main Camera")->Get<Camera>()->orthographicSize = c.startSize; });
    Steps(1);
    EXPECT_EQ(camera().orthographicSize, c.sizeAfterStart);
    EXPECT_NEAR(pinch().horizontalExtent, c.horizontalExtent, 1e-4);
    EXPECT_NEAR(pinch().minX, c.minX, 1e-4);
    EXPECT_NEAR(pinch().maxX, c.maxX, 1e-4);
    EXPECT_NEAR(pinch().minY, c.minY, 1e-4);
    EXPECT_NEAR(pinch().maxY, c.maxY, 1e-4);

    // A camera moved out of bounds (as a loaded project may place it) is back
    // inside when the frame is shown.
    cameraObject().SetWorldPosition({50, -50, -7});
    Steps(1);
    EXPECT_EQ(cameraObject().WorldPosition(), (Vec3{pinch().maxX, pinch().minY, -7}));
  }
}

// The zoom buttons do not recompute the bounds: the clamp keeps the old ones.
TEST_F(CameraTest, ZoomButtonsKeepTheEarlierBounds) {
  Boot([](Scene& s) { s.Find("Main Camera")->Get<Camera>()->orthographicSize = 10; });
  Steps(1);
  const float maxX = pinch().maxX;
  zoom().ZoomOut();
  cameraObject().SetWorldPosition({40, 0, -10});
  Steps(1);
  EXPECT_EQ(pinch().maxX, maxX);
  EXPECT_EQ(cameraObject().WorldPosition().x, maxX);
}

// When the view is wider (or taller) than the map, the camera is centred on that
// axis and stays there, instead of jumping between the crossed bounds.
TEST_F(CameraTest, ViewLargerThanTheMapIsCentred) {
  struct Case {
    const char* what;
    int width, height;
    float size, mapWidth, mapLength;
    Vec3 placed, expected;
  };
  const Case cases[] = {
      {"wider screen", 3000, 1000, 20, 85, 60, {5, 3, -10}, {0, 3, -10}},
      {"taller view", 1920, 1080, 10, 85, 15, {-3, 4, -10}, {-3, 0, -10}},
      {"both", 1920, 1080, 10, 30, 15, {8, -4, -10}, {0, 0, -10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeRuntime(services->view());
    runtime->SetScreenSize(c.width, c.height);
    Boot([&c](Scene& s) {
      Object* cam = s.Find("Main Camera");
      cam->Get<Camera>()->orthographicSize = c.size;
      cam->Get<PinchZoomV2>()->mapWidth = c.mapWidth;
      cam->Get<PinchZoomV2>()->mapLength = c.mapLength;
    });
    cameraObject().SetWorldPosition(c.placed);
    for (int frame = 0; frame < 3; ++frame) {
      Steps(1);
      EXPECT_EQ(cameraObject().WorldPosition(), c.expected) << "frame " << frame;
    }
  }
}

TEST_F(CameraTest, ZoomButtonsStepWithinTheLimitsAndSetTheZoomMode) {
  struct Case {
    float size;
    int amount;
    bool in;
    float expected;
  };
  const Case cases[] = {
      {1.5f, 1, true, 1},     {19.5f, 1, false, 20}, {10, 1, true, 9}, {10, 1, false, 11},
      {2, 1, true, 1},        {10, 3, false, 13},    {19, 1, false, 20}, {0.5f, 1, true, 1},
  };
  Boot();
  Steps(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.size << (c.in ? " in " : " out ") << c.amount);
    mode().SelectedMode = "Edit";
    camera().orthographicSize = c.size;
    zoom().ZoomAmount = c.amount;
    if (c.in) zoom().ZoomIn();
    else zoom().ZoomOut();
    EXPECT_EQ(camera().orthographicSize, c.expected);
    EXPECT_EQ(ModeText(mode().SelectedMode), "Zoom");
  }
}

// The first version carries the same rules, on a camera of its own.
class BareCameraTest : public RuntimeFixture {
 protected:
  template <class Pinch>
  void Boot() {
    runtime->RegisterScene("Camera", [](Scene& s) {
      Object* cam = s.CreateObject("Main Camera");
      cam->SetTag("MainCamera");
      cam->Add<Camera>()->orthographicSize = 10;
      cam->SetWorldPosition({60, 0, -10});
      cam->Add<Pinch>();
    });
    runtime->LoadSceneNow(0);
  }
  void Pinch100To140() {
    runtime->PushTouchDown(0, {910, 540});
    runtime->PushTouchDown(1, {1010, 540});
    Steps(1);
    Named("Main Camera").Get<Camera>()->orthographicSize = 10;
    runtime->PushTouchMove(0, {890, 540});
    runtime->PushTouchMove(1, {1030, 540});
    Steps(1);
  }
};

TEST_F(BareCameraTest, FirstVersionBehavesLikeTheSecond) {
  Boot<PinchZoom>();
  Steps(1);
  EXPECT_NEAR(Named("Main Camera").WorldPosition().x, 24.7222f, 1e-4);  // clamped to maxX
  Pinch100To140();
  EXPECT_NEAR(Named("Main Camera").Get<Camera>()->orthographicSize, 7.999f, 1e-5);
  EXPECT_NEAR(Named("Main Camera").Get<PinchZoom>()->maxX, 42.5f - 7.999f * 1920 / 1080, 1e-4);
}

}  // namespace
}  // namespace tvx::testing
