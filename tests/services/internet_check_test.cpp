// The connectivity check of the example workspace: offline, a notice and a quit
// 5 s of scaled time later, unless the scene changes first.
#include <functional>

#include "services/services_fixture.h"
#include "services/services_setup.h"

namespace tvx::testing {
namespace {

class InternetCheckTest : public ServicesFixture {
 protected:
  void SetUp() override { Register([](Scene& s) { AddExampleWorkspaceServices(s); }); }
  bool NoticeShown() const { return Find("InternetCheckPanel")->activeSelf(); }
};

TEST_F(InternetCheckTest, OfflineShowsTheNoticeAndQuitsAfterFiveSeconds) {
  struct Case {
    const char* name;
    std::function<void(Runtime&)> atFourSeconds;
    bool quits;
  };
  const Case cases[] = {
      {"left alone", [](Runtime&) {}, true},
      {"scene changed at 4 s", [](Runtime& rt) { rt.LoadScene(1); }, false},
      {"paused at 4 s", [](Runtime& rt) { rt.SetTimeScale(0); }, false},
  };
  // The cases share one fixture, so each must undo what the last one left: the quit count, the
  // captured log lines and the time scale, which the paused case leaves at 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    system.Reset();
    system.SetReachable(false);
    services->log->ClearCaptured();
    rt.SetTimeScale(1);
    LoadServices();
    EXPECT_TRUE(NoticeShown());
    EXPECT_TRUE(Logged("Please Check Your Internet Connection"));
    Frames(240);
    c.atFourSeconds(rt);
    // 240 + 59 = 299 frames fall just short of 5 s, and the two frames after them pass it. The
    // quit is thus pinned to a narrow stretch of time.
    Frames(59);  // 4.98 s
    EXPECT_EQ(system.QuitCount(), 0);
    Frames(2);
    EXPECT_EQ(system.QuitCount(), c.quits ? 1 : 0);
    Frames(600);
    EXPECT_EQ(system.QuitCount(), c.quits ? 1 : 0) << "quits once, and never later";
  }
}

TEST_F(InternetCheckTest, OnlineHidesTheNoticeAndLaterLossChangesNothing) {
  system.SetReachable(true);
  LoadServices();
  EXPECT_FALSE(NoticeShown());
  EXPECT_TRUE(Logged("Internet Connection OK!"));
  EXPECT_FALSE(Logged("Please Check Your Internet Connection"));
  // The connection is looked at when the scene loads and not again. 600 frames are about 10 s,
  // twice the delay, so a late quit would show.
  system.SetReachable(false);
  Frames(600);
  EXPECT_FALSE(NoticeShown());
  EXPECT_EQ(system.QuitCount(), 0);
}

TEST_F(InternetCheckTest, PausedBeforeTheCheckQuitsOnlyOnceResumed) {
  system.SetReachable(false);
  rt.SetTimeScale(0);  // the time scale survives scene loads
  LoadServices();
  // Ten seconds of frames add no scaled time, so the full 5 s are still to run after resuming,
  // which takes the 301 frames below.
  Frames(600);
  EXPECT_EQ(system.QuitCount(), 0);
  rt.SetTimeScale(1);
  Frames(301);
  EXPECT_EQ(system.QuitCount(), 1);
}

}  // namespace
}  // namespace tvx::testing
