#pragma once
// A runtime on the test platform with one scene carrying the services under test
// and an empty scene to leave to, and presses made as a user makes them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/object.h"
#include "platform/platform_services.h"
#include "platform/runtime.h"
#include "platform/stand_in_clients.h"
#include "platform/temp_dir.h"
#include "platform/test_system.h"
#include "platform/ui.h"

namespace tvx::testing {

inline constexpr double kFrame = 1.0 / 60;

class ServicesFixture : public ::testing::Test {
 protected:
  // Scene 0 is built by `build`, scene 1 is empty.
  void Register(std::function<void(Scene&)> build) {
    rt.RegisterScene("Services", std::move(build));
    rt.RegisterScene("Elsewhere", [](Scene&) {});
  }
  void LoadServices() { rt.LoadSceneNow(0); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step(kFrame);
  }

  Object* Find(const std::string& name) const { return rt.scene().Find(name); }

  // A touch down and up at the centre of the object's screen rectangle, in one frame.
  void Tap(const std::string& name) {
    Object* o = Find(name);
    ASSERT_NE(o, nullptr) << name;
    Rect r = ScreenRectOf(o, rt);
    Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    rt.PushTouchDown(0, centre);
    rt.PushTouchUp(0, centre);
    rt.Step(kFrame);
  }

  bool Logged(const std::string& line) const {
    for (const auto& l : services->log->Captured())
      if (l == line) return true;
    return false;
  }

  TempDir dir;
  std::unique_ptr<PlatformServices> services = MakeTestPlatform(dir.path());
  RecordingSystemServices& system = *services->recordingSystem;
  StandInPushClient& push = *services->pushStandIn;
  PreferenceStore& prefs = *services->prefs;
  Runtime rt{services->view()};
};

}  // namespace tvx::testing
