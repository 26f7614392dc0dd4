// The component list panel's animation, and placing a component from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/templates.h"
#include "simulation/pin_records.h"
#include "workspace/component_list_opener.h"
#include "workspace/float_text.h"
#include "workspace/generate_component.h"
#include "workspace/workspace_test_support.h"

namespace tvx::testing {
namespace {

// These tests drive the component list panel frame by frame, place components from its entries and
// check how numbers are written as text. The fixture finds the opener and the panel by name in the
// booted scene, so Boot and a first step come before either is used. The panel's x scale is the
// width being animated, while y and z must stay 1. A second fixture builds small scenes by hand to
// leave out one object at a time.
class ListPanelTest : public WorkspaceFixture {
 protected:
  ComponentListOpener& opener() { return *Named("ListPanel").Get<ComponentListOpener>(); }
  Object& panel() { return Named("ComponentListPanel"); }
  // The panel's width per frame, starting with the frame of the call: the value
  // right after it, then after each of `frames` steps; -1 once hidden.
  std::vector<float> Widths(int frames) {
    std::vector<float> out;
    for (int i = 0; i <= frames; ++i) {
      if (i > 0) Steps(1);
      out.push_back(panel().activeInHierarchy() ? panel().localScale().x : -1);
      EXPECT_EQ(panel().localScale().y, 1);
      EXPECT_EQ(panel().localScale().z, 1);
    }
    return out;
  }
};

// Counts in whole tenths with both ends included, downwards when from is above to: Tenths(10, 0)
// gives 1, 0.9 and so on to 0, eleven values. The vectors are compared with exact equality, so the
// panel's width must be the same float as i / 10, without drift from adding up steps.
std::vector<float> Tenths(int from, int to) {
  std::vector<float> v;
  for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1) v.push_back(static_cast<float>(i) / 10);
  return v;
}

TEST_F(ListPanelTest, OpensOverElevenFramesAndClosesOverElevenThenHides) {
  Boot();
  Steps(1);
  ASSERT_FALSE(panel().activeInHierarchy());

  opener().Open();
  std::vector<float> expected = Tenths(0, 10);
  expected.push_back(1);  // nothing after the last step
  EXPECT_EQ(Widths(11), expected);

  opener().Close();
  expected = Tenths(10, 0);
  expected.push_back(-1);  // hidden on the twelfth frame
  EXPECT_EQ(Widths(11), expected);
  EXPECT_EQ(ModeText(mode().SelectedMode), "<none>");
}

TEST_F(ListPanelTest, ClosingLeavesTheModeAndPauseHoldsTheAnimation) {
  Boot();
  Steps(1);
  opener().Open();
  Steps(3);  // 0.3
  // With the time scale at 0 frames still run, but the width must not advance. The seven steps
  // after resuming cover just the remaining 0.7.
  runtime->SetTimeScale(0);
  Steps(5);
  EXPECT_FLOAT_EQ(panel().localScale().x, 0.3f);
  runtime->SetTimeScale(1);
  Steps(7);
  EXPECT_FLOAT_EQ(panel().localScale().x, 1);

  // Set after Open, because opening the list clears the mode.
  mode().SelectedMode = "GenerateLine";
  opener().Close();
  Steps(11);
  EXPECT_FALSE(panel().activeInHierarchy());
  EXPECT_EQ(ModeText(mode().SelectedMode), "GenerateLine");
}

// A close started while the panel is still opening always ends hidden.
TEST_F(ListPanelTest, CloseDuringOpenEndsHidden) {
  Boot();
  Steps(1);
  opener().Open();
  Steps(4);
  opener().Close();
  Steps(12);
  EXPECT_FALSE(panel().activeInHierarchy());
}

TEST_F(ListPanelTest, PlacingPutsTheKindUnderTheProjectAtTheViewCentreAndCloses) {
  // Off the origin, so that a part placed at the view's centre can't be mistaken for one left at a
  // default position.
  Boot([](Scene& s) { s.Find("Main Camera")->SetWorldPosition({3.5f, -2, -10}); });
  Steps(1);
  opener().Open();
  Steps(10);
  services->log->ClearCaptured();
  const size_t before = project().childCount();

  Tap("ToggleButton");  // the list's first entry

  ASSERT_EQ(project().childCount(), before + 1);
  Object* placed = project().children().back();
  EXPECT_EQ(placed->Get<ComponentName>()->CompoName, "ToggleButton");
  EXPECT_EQ(placed->WorldPosition(), (Vec3{3.5f, -2, 1}));
  EXPECT_TRUE(Logged("x =3.5y =-2z =-10")) << ::testing::PrintToString(LogLines());
  // A close starts from full width, so the panel is still at 1 here and hidden eleven steps later.
  EXPECT_FLOAT_EQ(panel().localScale().x, 1);
  Steps(11);
  EXPECT_FALSE(panel().activeInHierarchy());
  EXPECT_TRUE(mode().SelectedMode.isNone());
}

TEST_F(ListPanelTest, AnEntryWithoutTemplateDoesNothing) {
  Boot();
  Steps(1);
  opener().Open();
  Steps(10);
  services->log->ClearCaptured();
  const size_t before = project().childCount();
  // Counting the whole scene also catches a stray object created outside the project.
  const size_t objects = scene().objectCount();

  Tap(kEntryWithoutTemplate);
  // Long enough for a close to have finished, so a panel still shown means none was started.
  Steps(12);

  EXPECT_EQ(project().childCount(), before);
  EXPECT_EQ(scene().objectCount(), objects);
  EXPECT_TRUE(LogLines().empty()) << ::testing::PrintToString(LogLines());
  EXPECT_TRUE(panel().activeInHierarchy());
  EXPECT_FLOAT_EQ(panel().localScale().x, 1);
}

// A placement that meets a missing scene object stops there with "Error"; what
// it did before stays done.
class PlacementFailureTest : public RuntimeFixture {};

// The first three flags choose which objects the scene gets; the last three say how far the
// placement comes.
struct PlacementFailure {
  const char* what;
  bool camera, project, listPanel;
  bool placedAnywhere;  // the template was instantiated
  bool placedUnderProject;
  bool panelCloses;
};

TEST_F(PlacementFailureTest, StopsAtTheMissingObject) {
  const PlacementFailure cases[] = {
      {"no camera", false, true, true, false, false, false},
      {"no project", true, false, true, true, false, false},
      {"no list panel", true, true, false, true, true, false},
      {"all present", true, true, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeRuntime(services->view());
    services->log->ClearCaptured();
    runtime->RegisterScene("Placement", [&c](Scene& s) {
      if (c.camera) s.CreateObject("Main Camera")->SetWorldPosition({1, 2, -10});
      if (c.project) s.CreateObject("Demo")->SetTag("Project");
      // The opener and its panel exist in every case; only the name differs, so the panel's state
      // can still be checked when the lookup by name fails.
      Object* holder = s.CreateObject(c.listPanel ? "ListPanel" : "SomethingElse");
      Object* panel = s.CreateObject("Panel", holder);
      holder->Add<ComponentListOpener>()->ComponentListPanel = panel;
      s.CreateObject("Entry")->Add<GenerateComponent>()->Component =
          Template("Part", [](Scene& sc) { return sc.CreateObject("Part"); });
    });
    runtime->LoadSceneNow(0);
    Steps(1);
    scene().Find("Entry")->Get<GenerateComponent>()->Clicked();
    Steps(12);

    Object* part = scene().Find("Part");
    EXPECT_EQ(part != nullptr, c.placedAnywhere);
    if (part) {
      EXPECT_EQ(part->parent() != nullptr, c.placedUnderProject);
      if (c.placedUnderProject) {
        EXPECT_EQ(part->WorldPosition(), (Vec3{1, 2, 1}));
      }
    }
    EXPECT_EQ(Logged("Error"), !c.panelCloses);
    // The camera position is logged before the later lookups, so the line also appears in the
    // cases that then fail on the project or the list panel.
    EXPECT_EQ(Logged("x =1y =2z =-10"), c.camera);
    EXPECT_EQ(scene().Find("Panel")->activeSelf(), !c.panelCloses);
  }
}

// The table holds both sides of the switch to exponents: 0.0001 stays plain and 0.00001 becomes
// 1E-05. One third needs eight digits to read back as the same float.
TEST(FloatText, ShortestRoundTripDigits) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {3.5f, "3.5"},        {-2, "-2"},         {0, "0"},          {0.1f, "0.1"},
      {17.7778f, "17.7778"}, {-24.7222f, "-24.7222"}, {100000, "100000"}, {16777216, "16777216"},
      {0.0001f, "0.0001"},  {0.00001f, "1E-05"}, {1e15f, "1E+15"},  {1.5e20f, "1.5E+20"},
      {-10, "-10"},         {1.0f / 3, "0.33333334"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatText(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace tvx::testing
