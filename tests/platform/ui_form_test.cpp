// Screen forms and per-form rectangles.
#include <gtest/gtest.h>

#include <string>

#include "platform/debug_log.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"
#include "platform/ui_form.h"
#include "platform/ui_form_layout.h"

namespace tvx {
namespace {

constexpr double kDt = 1.0 / 60;

// Screens people have, in pixels at their density, and the form each gets.
TEST(UiFormTest, PhonesUprightAndOnTheirSideAreToldApartFromTabletsAndDesktopWindows) {
  struct Case {
    const char* what;
    int w, h;
    float pixelsPerDp;
    UiForm form;
  } cases[] = {
      {"phone upright, ratio 3", 1170, 2532, 3, UiForm::Narrow},
      {"small phone upright, ratio 3", 1080, 2340, 3, UiForm::Narrow},
      {"the same phone at ratio 2", 780, 1688, 2, UiForm::Narrow},
      {"phone on its side", 2532, 1170, 3, UiForm::Short},
      {"tablet, ratio 2", 2048, 1536, 2, UiForm::Wide},
      {"tablet upright, ratio 2", 1536, 2048, 2, UiForm::Wide},
      {"small desktop window", 800, 600, 1, UiForm::Wide},
      {"desktop window of the end-to-end suite", 1600, 900, 1, UiForm::Wide},
      {"low desktop window", 1000, 500, 1, UiForm::Short},
      {"tall narrow desktop window", 400, 900, 1, UiForm::Narrow},
      {"square", 1000, 1000, 1, UiForm::Wide},
  };
  for (const Case& c : cases) {
    Runtime rt;
    rt.SetScreenSize(c.w, c.h);
    rt.SetPixelsPerDp(c.pixelsPerDp);
    EXPECT_EQ(UiFormName(UiFormOf(rt)), std::string(UiFormName(c.form))) << c.what;
  }
  // The thresholds themselves, in units.
  EXPECT_EQ(UiFormFor({kUiNarrowMaxWidth - 1, 1200}), UiForm::Narrow);
  EXPECT_EQ(UiFormFor({kUiNarrowMaxWidth, 1200}), UiForm::Wide);
  EXPECT_EQ(UiFormFor({1200, kUiShortMaxHeight - 1}), UiForm::Short);
  EXPECT_EQ(UiFormFor({1200, kUiShortMaxHeight}), UiForm::Wide);
}

class UiFormLayoutTest : public ::testing::Test {
 protected:
  UiFormLayoutTest() : runtime(Platform{&log}) {}
  void Boot(Runtime::SceneBuilder build) {
    runtime.RegisterScene("Test", std::move(build));
    runtime.LoadSceneNow(0);
  }
  void Resize(int w, int h, float pixelsPerDp) {
    runtime.SetScreenSize(w, h);
    runtime.SetPixelsPerDp(pixelsPerDp);
    runtime.Step(kDt);
  }
  DebugLog log;
  Runtime runtime;
};

// A button that moves to the bottom edge on a phone and back when the screen
// widens again; a panel spanning the screen's width there, and its caption
// hidden; a child stretched with its parent.
TEST_F(UiFormLayoutTest, ObjectsTakeTheirPlacementForTheFormAndTheirBuiltOneBack) {
  Object *button = nullptr, *panel = nullptr, *inner = nullptr, *caption = nullptr;
  UiFormLayout* layout = nullptr;
  Boot([&](Scene& s) {
    Object* canvas = s.CreateObject("canvas");
    canvas->Add<UiCanvas>();
    button = UiBox(s, "button", canvas, {1, 0.5f}, {1, 0.5f}, {-24, 100}, {110, 110});
    caption = UiBox(s, "caption", button, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {110, 30});
    panel = UiBox(s, "panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {900, 600});
    inner = UiBox(s, "inner", panel, {0.5f, 1}, {0.5f, 1}, {}, {852, 60});
    layout = s.CreateObject("layout")->Add<UiFormLayout>();
    layout->Place(button, UiForm::Narrow, {{0, 0}, {0, 0}, {12, 12}, {58, 58}, {}, {}});
    layout->Show(caption, UiForm::Narrow, false);
    layout->Place(panel, UiForm::Narrow, {{0.5f, 0}, {0.5f, 0}, {0, 146}, {0, -226}, {1, 1}, {}});
    for (UiForm f : {UiForm::Narrow, UiForm::Wide}) layout->Place(inner, f, {{0.5f, 1}, {0.5f, 1}, {}, {-48, 60}, {1, 0}, {}});
  });
  Resize(1600, 900, 1);
  EXPECT_EQ(layout->applied(), UiForm::Wide);
  const Rect wide = ScreenRectOf(button, runtime);
  EXPECT_NEAR(wide.x + wide.w, 1600 - 24 * UiScale(runtime), 0.01f);
  EXPECT_NEAR(ScreenRectOf(inner, runtime).w, 852 * UiScale(runtime), 0.01f);  // as built, from the fill
  EXPECT_TRUE(caption->activeSelf());

  Resize(1170, 2532, 3);  // a phone upright: 461 x 997 units
  EXPECT_EQ(layout->applied(), UiForm::Narrow);
  const float k = UiScale(runtime);
  const Rect phone = ScreenRectOf(button, runtime);
  EXPECT_NEAR(phone.x, 12 * k, 0.01f);
  EXPECT_NEAR(phone.y, 12 * k, 0.01f);
  EXPECT_GE(phone.w / runtime.pixelsPerDp(), 44);
  EXPECT_FALSE(caption->activeSelf());
  const Rect sheet = ScreenRectOf(panel, runtime);
  EXPECT_NEAR(sheet.x, 0, 0.01f);
  EXPECT_NEAR(sheet.w, 1170, 0.01f);  // the screen's full width
  EXPECT_NEAR(sheet.y, 146 * k, 0.01f);
  EXPECT_NEAR(sheet.y + sheet.h, 2532 - 80 * k, 0.5f);  // up to below the title
  EXPECT_NEAR(ScreenRectOf(inner, runtime).w, 1170 - 48 * k, 0.5f);

  Resize(1080, 2340, 3);  // another phone: the fill follows the screen, the form does not change
  EXPECT_NEAR(ScreenRectOf(panel, runtime).w, 1080, 0.01f);

  Resize(800, 600, 1);
  EXPECT_EQ(layout->applied(), UiForm::Wide);
  UiRect* r = button->Get<UiRect>();
  EXPECT_FLOAT_EQ(r->position.x, -24);
  EXPECT_FLOAT_EQ(r->size.x, 110);
  EXPECT_FLOAT_EQ(r->anchor.x, 1);
  EXPECT_TRUE(caption->activeSelf());
  EXPECT_FLOAT_EQ(panel->Get<UiRect>()->size.x, 900);
}

// A cap holds a filled size on a large screen; a card its own behaviour shows
// stays shown when placed; an object destroyed under the layout is passed over.
TEST_F(UiFormLayoutTest, CapsHoldFilledSizesAndGoneObjectsAreSkipped) {
  Object *card = nullptr, *gone = nullptr;
  Boot([&](Scene& s) {
    Object* canvas = s.CreateObject("canvas");
    canvas->Add<UiCanvas>();
    card = UiBox(s, "card", canvas, {0.5f, 1}, {0.5f, 1}, {0, -80}, {900, 84});
    card->SetActive(false);  // built hidden, shown later by its owner
    gone = UiBox(s, "gone", canvas, {0, 0}, {0, 0}, {}, {10, 10});
    auto* layout = s.CreateObject("layout")->Add<UiFormLayout>();
    for (UiForm f : {UiForm::Narrow, UiForm::Short, UiForm::Wide}) {
      layout->Place(card, f, {{0.5f, 1}, {0.5f, 1}, {0, -80}, {-24, 84}, {1, 0}, {900, 0}});
      layout->Place(gone, f, {{0, 0}, {0, 0}, {}, {20, 20}, {}, {}});
    }
  });
  card->SetActive(true);
  gone->Destroy();
  Resize(1920, 1080, 1);
  EXPECT_FLOAT_EQ(card->Get<UiRect>()->size.x, 900);
  Resize(1170, 2532, 3);
  EXPECT_NEAR(card->Get<UiRect>()->size.x, 1170 / UiScale(runtime) - 24, 0.01f);
  EXPECT_TRUE(card->activeSelf());
}

}  // namespace
}  // namespace tvx
