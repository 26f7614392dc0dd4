// Copy, cut, paste and duplicate: the clipboard holds project-file text, a paste
// adds the parts with their wires as one step, and text that is not a fragment
// changes nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "editing/clipboard_fragment.h"
#include "editing/editing_fixture.h"
#include "platform/ui.h"
#include "platform/ui_notice.h"
#include "simulation/component_label.h"
#include "workspace/label_editor.h"

namespace tvx::testing {
namespace {

// A switch feeding a NOT feeding a lamp.
void Chain(EditingTest& t) {
  Object* s = t.Place("ToggleButton", -6, 0);
  Object* n = t.Place("NOT", 0, 0);
  Object* l = t.Place("OneBitMonitor", 6, 0);
  t.Wire(s, "Out", n, "A");
  t.Wire(n, "Y", l, "In");
}

TEST_F(EditingTest, ACopyIsProjectTextThatPastesIntoAnotherProjectWithItsWires) {
  Chain(*this);
  ws.SetMode("Edit");
  Tap(ScreenOf(Part(1)));
  Tap(ScreenOf(Part(2)), kModShift);
  Key(Key::Copy);

  // The clipboard reads as a project file: the two parts and the one wire between them.
  const ProjectReadResult copied = ReadProjectText(clipboard().Text());
  ASSERT_TRUE(copied.ok()) << copied.failure;
  ASSERT_EQ(copied.document.components.size(), 2u);
  EXPECT_EQ(copied.document.components[0].type, "NOT");
  EXPECT_EQ(copied.document.components[1].type, "OneBitMonitor");
  ASSERT_EQ(copied.document.wires.size(), 1u);
  EXPECT_EQ(copied.document.wires[0].from, "0");
  EXPECT_EQ(copied.document.wires[0].target, "1");

  // Another project, with a part of its own, takes the paste after it.
  ws.OpenNew("Other");
  ws.Frames(2);
  Place("AND", 0, 5);
  Key(Key::Paste);
  EXPECT_EQ(ws.Mode(), "Edit") << "a paste shows its parts selected";
  EXPECT_EQ(selection().items().size(), 2u);
  ASSERT_TRUE(ws.saver().Save());
  const ProjectReadResult saved = ReadProjectText(ws.ReadProject("Other").value_or(""));
  ASSERT_TRUE(saved.ok());
  ASSERT_EQ(saved.document.components.size(), 3u);
  EXPECT_EQ(saved.document.components[1].type, "NOT");
  EXPECT_FLOAT_EQ(saved.document.components[1].x, 0 + EditCommands::kPasteStep);
  EXPECT_FLOAT_EQ(saved.document.components[1].y, 0 - EditCommands::kPasteStep);
  ASSERT_EQ(saved.document.wires.size(), 1u);
  EXPECT_EQ(saved.document.wires[0].from, "1");
  EXPECT_EQ(saved.document.wires[0].target, "2");
  // The pasted wire works: the NOT drives the lamp high.
  ws.Frames(3);
  EXPECT_TRUE(ws.PinHole(ws.project()->child(2), "In")->Get<PinState>()->pinState);

  // A second paste of the same text lands one more step away.
  Key(Key::Paste);
  ASSERT_EQ(ws.project()->childCount(), 5u);
  EXPECT_FLOAT_EQ(ws.project()->child(3)->WorldPosition().x, 2 * EditCommands::kPasteStep);
}

TEST_F(EditingTest, PasteLandsUnderThePointerWhenItRestsOverTheCanvas) {
  Chain(*this);
  ws.SetMode("Edit");
  Key(Key::SelectAll);
  Key(Key::Copy);
  ws.runtime().SetHover(Screen(10, 8));
  Key(Key::Paste);
  ASSERT_EQ(ws.project()->childCount(), 6u);
  // The copy's middle (the NOT, between the switch and the lamp) is under the pointer.
  const Vec3 middle = ws.project()->child(4)->WorldPosition();
  EXPECT_NEAR(middle.x, 10, 1e-3);
  EXPECT_NEAR(middle.y, 8, 1e-3);
}

TEST_F(EditingTest, CutRemovesWithTheLogOfDeleteTapsAndDuplicateLeavesTheClipboard) {
  // The same deletion by taps in Delete mode, for its log lines.
  Chain(*this);
  ws.ClearLog();
  TapInDeleteMode(Part(1));
  const std::vector<std::string> tapped = ws.log();
  Key(Key::Undo);

  clipboard().SetText("kept");
  ws.SetMode("Edit");
  Tap(ScreenOf(Part(1)));
  Key(Key::Duplicate);
  EXPECT_EQ(clipboard().Text(), "kept");
  EXPECT_EQ(ws.project()->childCount(), 4u);
  Key(Key::Undo);

  Tap(ScreenOf(Part(1)));
  ws.ClearLog();
  Key(Key::Cut);
  EXPECT_EQ(ws.log(), tapped);
  EXPECT_EQ(ws.project()->childCount(), 2u);
  EXPECT_EQ(ReadProjectText(clipboard().Text()).document.components.size(), 1u);
}

struct HostileRow {
  const char* name;
  std::string text;
};
void PrintTo(const HostileRow& row, std::ostream* os) { *os << row.name; }

std::string Fragment(std::vector<ComponentRecord> parts, std::vector<WireRecord> wires) {
  ProjectDocument d;
  d.name = "x";
  d.components = std::move(parts);
  d.wires = std::move(wires);
  return ProjectText(d);
}

class HostileClipboard : public EditingTest, public ::testing::WithParamInterface<HostileRow> {};

TEST_P(HostileClipboard, ChangesNothingAndSaysSo) {
  Chain(*this);
  const std::string before = Circuit();
  const size_t steps = history().undoSteps();
  clipboard().SetText(GetParam().text);
  Key(Key::Paste);
  ws.Frames(2);
  EXPECT_EQ(Circuit(), before);
  EXPECT_EQ(history().undoSteps(), steps);
  EXPECT_FALSE(ShownNotice(ws.scene()).empty()) << "the refusal is shown";
}

const std::string kGood = Fragment({{"NOT", 0, 0, 0}, {"OneBitMonitor", 4, 0, 0}}, {{"0", "Y", "1", "In"}});

INSTANTIATE_TEST_SUITE_P(
    Texts, HostileClipboard,
    ::testing::Values(
        HostileRow{"Empty", ""}, HostileRow{"PlainWords", "a half adder, please"},
        HostileRow{"Truncated", kGood.substr(0, kGood.size() / 2)},
        HostileRow{"NoParts", Fragment({}, {})},
        HostileRow{"UnknownKind", Fragment({{"FluxCapacitor", 0, 0, 0}}, {})},
        HostileRow{"WireToAPartItDoesNotHold", Fragment({{"NOT", 0, 0, 0}}, {{"0", "Y", "7", "A"}})},
        HostileRow{"WireToAPinThatIsNotThere", Fragment({{"NOT", 0, 0, 0}, {"NOT", 3, 0, 0}}, {{"0", "Y", "1", "Q"}})},
        HostileRow{"TwoWiresIntoOneInput", Fragment({{"ToggleButton", 0, 0, 0}, {"ToggleButton", 0, 3, 0}, {"NOT", 4, 0, 0}},
                                                    {{"0", "Out", "2", "A"}, {"1", "Out", "2", "A"}})},
        HostileRow{"PositionOutOfReach", Fragment({{"NOT", 3e9f, 0, 0}}, {})},
        HostileRow{"HugeCounts", "<COMPONENTCOUNT>2147483647</COMPONENTCOUNT>" + kGood},
        HostileRow{"TooMuchText", kGood + std::string((16u << 20) + 1, ' ')}),
    [](const ::testing::TestParamInfo<HostileRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tvx::testing

namespace tvx::testing {
namespace {

TEST_F(EditingTest, LabelsAreStepsAndTravelWithTheirPartsThroughUndoAndPaste) {
  Object* a = Place("ToggleButton", -6, 0);
  Object* lamp = Place("OneBitMonitor", 6, 0);
  Wire(a, "Out", lamp, "In");
  const std::string unlabelled = Saved();

  // Named through the part menu's Label entry and its dialog.
  commands().OpenPartMenu(a, ScreenOf(a));
  ws.Frames(1);
  ASSERT_NE(ws.scene().Find("PartMenu.Label"), nullptr);
  const Rect entry = ScreenRectOf(ws.scene().Find("PartMenu.Label"), ws.runtime());
  Tap({entry.x + entry.w / 2, entry.y + entry.h / 2});
  LabelEditor* editor = FindLabelEditor(ws.scene());
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->isOpen());
  editor->Field->Get<UiText>()->text = "A";
  editor->Confirm();
  ws.Frames(2);
  EXPECT_EQ(LabelOf(*a), "A");
  const std::string labelled = Saved();
  ASSERT_NE(labelled, unlabelled);

  Key(Key::Undo);
  EXPECT_EQ(Saved(), unlabelled) << "a label edit is one step";
  Key(Key::Redo);
  EXPECT_EQ(Saved(), labelled);

  // Deleted and brought back: the label comes back too.
  TapInDeleteMode(Part(0));
  Key(Key::Undo);
  EXPECT_EQ(Saved(), labelled);

  // Copied and pasted: the copy carries it.
  ws.SetMode("Edit");
  Tap(ScreenOf(Part(0)));
  Key(Key::Duplicate);
  ASSERT_EQ(ws.project()->childCount(), 3u);
  EXPECT_EQ(LabelOf(*Part(2)), "A");
}

}  // namespace
}  // namespace tvx::testing
