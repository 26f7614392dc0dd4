// The short notice: shown for its seconds of real time (also while paused), one at
// a time, and its action runs once and hides it.
#include <gtest/gtest.h>

#include "platform/debug_log.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "platform/ui_notice.h"

namespace tvx {
namespace {

TEST(UiNoticeTest, ShowsForItsSecondsThenHidesAndItsActionRunsOnce) {
  DebugLog log;
  Runtime rt(Platform{&log});
  rt.RegisterScene("Test", [](Scene&) {});
  rt.LoadSceneNow(0);
  Scene& scene = rt.scene();
  EXPECT_EQ(ShownNotice(scene), "");
  EXPECT_EQ(FindNotice(scene), nullptr);  // nothing is made until a notice is shown

  rt.SetTimeScale(0);  // a paused simulation does not keep a notice up
  ShowNotice(scene, "Two outputs cannot be connected", 1.0);
  EXPECT_EQ(ShownNotice(scene), "Two outputs cannot be connected");
  EXPECT_FALSE(scene.FindPath("NoticeCard/NoticeAction")->activeSelf());
  for (int i = 0; i < 50; ++i) rt.Step(1.0 / 60);
  EXPECT_EQ(ShownNotice(scene), "Two outputs cannot be connected");
  for (int i = 0; i < 15; ++i) rt.Step(1.0 / 60);
  EXPECT_EQ(ShownNotice(scene), "");

  int undone = 0;
  ShowNotice(scene, "Deleted Adder", kNoticeSeconds, "Undo", [&] { ++undone; });
  ShowNotice(scene, "Deleted Lamp", kNoticeSeconds, "Undo", [&] { undone += 10; });  // replaces the first
  EXPECT_EQ(ShownNotice(scene), "Deleted Lamp");
  Object* action = scene.FindPath("NoticeCard/NoticeAction");
  ASSERT_TRUE(action->activeSelf());
  EXPECT_EQ(action->FindChild("Label")->Get<UiText>()->text, "Undo");
  action->Get<UiButton>()->Click();
  action->Get<UiButton>()->Click();  // hidden now: nothing more
  EXPECT_EQ(undone, 10);
  EXPECT_EQ(ShownNotice(scene), "");
}

}  // namespace
}  // namespace tvx
