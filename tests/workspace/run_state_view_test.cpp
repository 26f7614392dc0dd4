// The run state on screen: the control of the current state looks pressed and
// the "Paused" badge shows exactly while the simulation is paused.
#include "workspace/run_state_view.h"

#include "workspace/workspace_test_support.h"

namespace tvx::testing {
namespace {

class RunStateTest : public WorkspaceFixture {
 public:
  RunStateTest() {
    Boot();
    Steps(1);
  }
  bool BadgeShown() { return Named("PausedBadge").activeInHierarchy(); }
  bool LooksPressed(const std::string& button) { return Named(button).Get<UiImage>()->tint == colors::kBlue; }
};

TEST_F(RunStateTest, PauseAndRunShowWhichStateIsCurrent) {
  EXPECT_FALSE(BadgeShown());
  EXPECT_TRUE(LooksPressed("ResumeButton"));
  EXPECT_FALSE(LooksPressed("PauseButton"));
  EXPECT_EQ(Named("PausedBadgeText").Get<UiText>()->text, "Paused");

  Tap("PauseButton");
  Steps(1);
  EXPECT_EQ(runtime->timeScale(), 0);
  EXPECT_TRUE(BadgeShown());
  EXPECT_TRUE(LooksPressed("PauseButton"));
  EXPECT_FALSE(LooksPressed("ResumeButton"));
  Tap("PauseButton");  // pausing again changes nothing
  Steps(1);
  EXPECT_TRUE(BadgeShown());

  Tap("ResumeButton");
  Steps(1);
  EXPECT_EQ(runtime->timeScale(), 1);
  EXPECT_FALSE(BadgeShown());
  EXPECT_TRUE(LooksPressed("ResumeButton"));
  EXPECT_FALSE(LooksPressed("PauseButton"));
}

TEST_F(RunStateTest, FollowsTheTimeScaleHoweverItIsSet) {
  runtime->SetTimeScale(0);
  Steps(1);
  EXPECT_TRUE(BadgeShown());
  runtime->SetTimeScale(1);
  Steps(1);
  EXPECT_FALSE(BadgeShown());
}

}  // namespace
}  // namespace tvx::testing
