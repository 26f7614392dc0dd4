// The editor mode as the dock, the zoom buttons, the list panel and the loaders
// change it, and what the dock tints and the add button show, frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "workspace/component_list_opener.h"
#include "workspace/dock_manager.h"
#include "workspace/workspace_test_support.h"
#include "workspace/zoom.h"

namespace tvx::testing {
namespace {

class EditorModeTest : public WorkspaceFixture {
 public:  // reached from the lambdas of case tables
  // The dock tints as "BWW": Edit, GenerateLine, Delete; B blue, W white, ? other.
  std::string DockTints() {
    std::string out;
    for (const char* name : {"Edit", "GenerateLine", "Delete"}) {
      const Color c = Named(name).Get<UiImage>()->tint;
      out += c == colors::kBlue ? 'B' : c == colors::kWhite ? 'W' : '?';
    }
    return out;
  }
  bool AddButtonShown() { return Named("AddButton").activeInHierarchy(); }
  void Press(const char* dockButton) { Named(dockButton).Get<DockManager>()->SelectMode(); }
};

struct ModeStep {
  const char* what;
  std::function<void(EditorModeTest&)> act;  // between two frames
  EditorModeValue modeAfter;
  const char* tintsAtOnce;      // right after the action
  const char* tintsNextFrame;   // after one more frame
  bool addButtonNextFrame;
};

TEST_F(EditorModeTest, DockZoomListAndLoaderFollowTheModeRules) {
  Boot();
  Steps(1);
  ASSERT_TRUE(mode().SelectedMode.isNone());
  ASSERT_EQ(DockTints(), "WWW");
  ASSERT_FALSE(AddButtonShown());

  auto press = [](const char* b) { return [b](EditorModeTest& t) { t.Press(b); }; };
  const ModeStep steps[] = {
      {"Delete", press("Delete"), "Delete", "WWB", "WWB", false},
      {"Delete again clears", press("Delete"), EditorModeValue::None(), "WWW", "WWW", false},
      {"GenerateLine", press("GenerateLine"), "GenerateLine", "WBW", "WBW", false},
      {"Delete over GenerateLine", press("Delete"), "Delete", "WBB", "WWB", false},
      {"Edit shows the add button", press("Edit"), "Edit", "BWB", "BWW", true},
      {"zoom in Edit", [](EditorModeTest& t) { t.Named("Main Camera").Get<Zoom>()->ZoomIn(); }, "Zoom", "BWW",
       "WWW", false},
      {"Edit again", press("Edit"), "Edit", "BWW", "BWW", true},
      {"a loader writes GenerateLine", [](EditorModeTest& t) { t.mode().SelectedMode = "GenerateLine"; },
       "GenerateLine", "BWW", "WWW", false},
      {"a loader writes \"null\"", [](EditorModeTest& t) { t.mode().SelectedMode = "null"; }, "null", "WWW",
       "WWW", false},
      {"Edit", press("Edit"), "Edit", "BWW", "BWW", true},
      {"opening the list clears the mode",
       [](EditorModeTest& t) { t.Named("ListPanel").Get<ComponentListOpener>()->Open(); },
       EditorModeValue::None(), "BWW", "WWW", false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.act(*this);
    EXPECT_EQ(ModeText(mode().SelectedMode), ModeText(s.modeAfter));
    EXPECT_EQ(DockTints(), s.tintsAtOnce);
    Steps(1);
    EXPECT_EQ(DockTints(), s.tintsNextFrame);
    EXPECT_EQ(AddButtonShown(), s.addButtonNextFrame);
  }
}

// The same rules through real presses on the controls the scene lays out.
TEST_F(EditorModeTest, ControlsOnTheScreenAreBoundToTheirOperations) {
  Boot();
  Steps(1);
  Tap("Edit");
  EXPECT_EQ(ModeText(mode().SelectedMode), "Edit");
  EXPECT_EQ(DockTints(), "BWW");
  EXPECT_TRUE(AddButtonShown());

  const float size = camera().orthographicSize;
  Tap("ZoomIn");
  EXPECT_EQ(ModeText(mode().SelectedMode), "Zoom");
  EXPECT_FLOAT_EQ(camera().orthographicSize, size - 1);
  Tap("ZoomOut");
  EXPECT_FLOAT_EQ(camera().orthographicSize, size);
  Steps(1);
  EXPECT_FALSE(AddButtonShown());

  Tap("Edit");
  ASSERT_TRUE(AddButtonShown());
  Tap("AddButton");  // opens the list
  EXPECT_TRUE(mode().SelectedMode.isNone());
  EXPECT_TRUE(Named("ComponentListPanel").activeInHierarchy());
  Steps(10);
  EXPECT_FLOAT_EQ(Named("ComponentListPanel").localScale().x, 1);
  Tap("ListPanelClose");
  Steps(11);
  EXPECT_FALSE(Named("ComponentListPanel").activeInHierarchy());

  Tap("PauseButton");
  EXPECT_EQ(runtime->timeScale(), 0);
  Tap("ResumeButton");
  EXPECT_EQ(runtime->timeScale(), 1);
}

// Every control sits inside the 1920x1080 reference screen and a press on its
// centre reaches it (nothing else on the canvas covers it).
TEST_F(EditorModeTest, ControlsAreOnScreenAndNotCovered) {
  Boot([](Scene& s) { s.Find("Controller")->Get<ModeV2>()->SelectedMode = "Edit"; });
  Steps(1);
  Named("ListPanel").Get<ComponentListOpener>()->Open();
  Steps(11);
  for (const char* name : {"Edit", "GenerateLine", "Delete", "ZoomIn", "ZoomOut", "PauseButton", "ResumeButton",
                           "ListPanelClose", "ToggleButton"}) {
    SCOPED_TRACE(name);
    Rect r = ScreenRectOf(&Named(name), *runtime);
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.x + r.w, 1920);
    EXPECT_LE(r.y + r.h, 1080);
    EXPECT_EQ(runtime->HitTestUi({r.x + r.w / 2, r.y + r.h / 2}), &Named(name));
  }
}

}  // namespace
}  // namespace tvx::testing
