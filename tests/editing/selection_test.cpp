// The selection of Edit mode through the input layer: presses, modifiers, the
// band, group drags and the part menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "editing/editing_fixture.h"
#include "platform/ui.h"

namespace tvx::testing {
namespace {

// Four parts in a row: 0 at x = -9, 1 at -3, 2 at 3, 3 at 9.
void Row(EditingTest& t) {
  // Parts stand six units apart, so the band edges used below at x = -6 and x = 0 fall midway
  // between neighbours. The expected indices rely on placing order being child order, which is how
  // Part(i) looks a part up.
  for (int i = 0; i < 4; ++i) t.Place("AND", -9.0f + 6.0f * static_cast<float>(i), 0);
}

// Reads the selection back as child indices in ascending order, whatever order the parts were
// picked in, so a row's expected list must be ascending too. Deleting a part shifts the indices
// after it.
std::vector<size_t> Selected(EditingTest& t) {
  std::vector<size_t> out;
  for (size_t i = 0; i < t.ws.project()->childCount(); ++i)
    if (t.selection().Contains(t.Part(i))) out.push_back(i);
  return out;
}

// One table row: the gestures run on a fresh Row of four parts already in Edit mode, and selected
// lists the child indices that must be chosen afterwards.
struct GestureRow {
  const char* name;
  std::function<void(EditingTest&)> gestures;
  std::vector<size_t> selected;
};
// GoogleTest finds this by argument lookup and prints the row's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const GestureRow& row, std::ostream* os) { *os << row.name; }

class SelectionGestures : public EditingTest, public ::testing::WithParamInterface<GestureRow> {};

TEST_P(SelectionGestures, SelectWhatTheRowSays) {
  Row(*this);
  ws.SetMode("Edit");
  ws.Frames(1);
  GetParam().gestures(*this);
  // No frame runs between the gestures and this read, so whatever the last gesture does must have
  // settled within its own frames.
  EXPECT_EQ(Selected(*this), GetParam().selected);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, SelectionGestures,
    ::testing::Values(
        GestureRow{"TapAPart", [](EditingTest& t) { t.Tap(t.ScreenOf(t.Part(1))); }, {1}},
        GestureRow{"TapAnotherPartReplaces",
                   [](EditingTest& t) {
                     t.Tap(t.ScreenOf(t.Part(1)));
                     t.Tap(t.ScreenOf(t.Part(3)));
                   },
                   {3}},
        GestureRow{"ShiftAdds",
                   [](EditingTest& t) {
                     t.Tap(t.ScreenOf(t.Part(0)));
                     t.Tap(t.ScreenOf(t.Part(2)), kModShift);
                   },
                   {0, 2}},
        GestureRow{"CtrlOnASelectedPartTakesItOut",
                   [](EditingTest& t) {
                     t.Key(Key::SelectAll);
                     // Selecting all first gives Ctrl something to take out: {0, 1, 2, 3} without
                     // 2 leaves {0, 1, 3}.
                     t.Tap(t.ScreenOf(t.Part(2)), kModCtrl);
                   },
                   {0, 1, 3}},
        GestureRow{"TapOnOneOfASelectionPicksItAlone",
                   [](EditingTest& t) {
                     t.Key(Key::SelectAll);
                     // The tap pushes no move between press and release, which tells it from the
                     // group drag that a press on a selected part can also begin.
                     t.Tap(t.ScreenOf(t.Part(2)));
                   },
                   {2}},
        GestureRow{"BandAroundTwo", [](EditingTest& t) { t.Gesture(t.Screen(-12, 5), t.Screen(0, -5)); }, {0, 1}},
        GestureRow{"ShiftBandAdds",
                   [](EditingTest& t) {
                     t.Tap(t.ScreenOf(t.Part(3)));
                     // This band spans x from -12 to -6 and so holds only part 0 at -9; part 3 can
                     // only come from the tap before it.
                     t.Gesture(t.Screen(-12, 5), t.Screen(-6, -5), kModShift);
                   },
                   {0, 3}},
        GestureRow{"TapOnTheEmptyCanvasClears",
                   [](EditingTest& t) {
                     t.Key(Key::SelectAll);
                     // The point lies ten units above the row, clear of the parts. Selecting all
                     // beforehand keeps the empty result from passing trivially.
                     t.Tap(t.Screen(0, 10));
                   },
                   {}},
        GestureRow{"NothingOutsideEditMode",
                   [](EditingTest& t) {
                     t.ws.SetMode("GenerateLine");
                     t.Tap(t.ScreenOf(t.Part(1)));
                     t.Gesture(t.Screen(-12, 5), t.Screen(12, -5));
                   },
                   {}},
        GestureRow{"LeavingEditModeClears",
                   [](EditingTest& t) {
                     t.Key(Key::SelectAll);
                     t.ws.SetMode("null");
                     t.ws.Frames(1);
                     // Coming back to Edit shows that the selection was dropped, not just hidden
                     // while the mode was off.
                     t.ws.SetMode("Edit");
                   },
                   {}}),
    [](const ::testing::TestParamInfo<GestureRow>& info) { return std::string(info.param.name); });

// A finger (touch 1) draws a band only after resting; sliding at once selects nothing.
TEST_F(EditingTest, AFingerDrawsABandOnlyAfterALongPress) {
  Row(*this);
  ws.SetMode("Edit");
  // The finger rests unmoved for restFrames, then slides in two steps; the finished band would
  // hold parts 0 and 1.
  const auto fingerBand = [&](int restFrames) {
    ws.runtime().PushTouchDown(1, Screen(-12, 5));
    ws.Frames(restFrames);
    ws.runtime().PushTouchMove(1, Screen(-6, 0));
    ws.Frames(1);
    ws.runtime().PushTouchMove(1, Screen(0, -5));
    ws.Frames(1);
    ws.runtime().PushTouchUp(1, Screen(0, -5));
    ws.Frames(2);
  };
  fingerBand(1);
  EXPECT_EQ(Selected(*this), std::vector<size_t>{});
  fingerBand(40);
  EXPECT_EQ(Selected(*this), (std::vector<size_t>{0, 1}));
}

TEST_F(EditingTest, DraggingASelectedPartMovesTheSelectionAndNothingElse) {
  Row(*this);
  ws.SetMode("Edit");
  Tap(ScreenOf(Part(0)));
  Tap(ScreenOf(Part(2)), kModShift);
  const Vec3 p0 = Part(0)->WorldPosition(), p1 = Part(1)->WorldPosition(), p2 = Part(2)->WorldPosition();
  // The drag starts on part 2, so part 0 must follow by the same offset of (2, 3).
  Gesture(ScreenOf(Part(2)), Screen(p2.x + 2, p2.y + 3), 0, 4);
  EXPECT_NEAR(Part(2)->WorldPosition().x - p2.x, 2, 1e-3);
  EXPECT_NEAR(Part(0)->WorldPosition().x - p0.x, 2, 1e-3);
  EXPECT_NEAR(Part(0)->WorldPosition().y - p0.y, 3, 1e-3);
  EXPECT_EQ(Part(1)->WorldPosition(), p1);
  // One drag, one step: one undo puts both back.
  Key(Key::Undo);
  // Compared exactly, unlike the drag above with its tolerance for the trip through screen pixels:
  // undo has to restore the very positions.
  EXPECT_EQ(Part(0)->WorldPosition(), p0);
  EXPECT_EQ(Part(2)->WorldPosition(), p2);
}

TEST_F(EditingTest, HoldingAPartOpensItsMenuWhoseDeleteRemovesIt) {
  Row(*this);
  ws.SetMode("Edit");
  ws.runtime().PushTouchDown(0, ScreenOf(Part(1)));
  ws.Frames(45);  // three quarters of a second, unmoved
  Object* menu = ws.scene().Find("PartMenuCanvas");
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->activeSelf());
  EXPECT_EQ(commands().menuPart(), Part(1));
  ws.runtime().PushTouchUp(0, ScreenOf(Part(1)));
  ws.Frames(1);
  EXPECT_TRUE(menu->activeSelf()) << "lifting the finger keeps the menu";

  Object* del = ws.scene().Find("PartMenu.Delete");
  ASSERT_NE(del, nullptr);
  // The rectangle is read while the menu is open, and its centre is tapped so that the delete goes
  // through the input layer like a user's.
  const Rect r = ScreenRectOf(del, ws.runtime());
  const Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
  Tap(at);
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_EQ(ws.project()->childCount(), 3u);
  Key(Key::Undo);
  EXPECT_EQ(ws.project()->childCount(), 4u);
}

TEST_F(EditingTest, ARightClickOpensTheMenuOfThePartUnderThePointer) {
  Row(*this);
  // The key event carries no position, so the hover point set here decides which part the menu is
  // for.
  ws.runtime().SetHover(ScreenOf(Part(3)));
  Key(Key::Menu);
  EXPECT_EQ(commands().menuPart(), Part(3));
  // Beside the part, on the screen.
  const Rect menu = ScreenRectOf(ws.scene().Find("PartMenu"), ws.runtime());
  const Vec2 part = ScreenOf(Part(3));
  // The menu's corner at (x, y + h) is what must sit within 60 pixels of the part on both axes.
  EXPECT_NEAR(menu.x, part.x, 60);
  EXPECT_NEAR(menu.y + menu.h, part.y, 60);
  // A press elsewhere closes it.
  Tap(Screen(0, 10));
  EXPECT_EQ(commands().menuPart(), nullptr);
}

}  // namespace
}  // namespace tvx::testing
