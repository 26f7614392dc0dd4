// Undo and redo: every edit a user can make is one step, and undoing it gives
// back the file bytes of before, redoing it those of after.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "editing/editing_fixture.h"
#include "simulation/component_label.h"
#include "storage/autosave.h"

namespace tvx::testing {
namespace {

using Edit = std::function<void(EditingTest&)>;

// Two switches, an AND gate and a lamp, wired by taps; the first switch also
// feeds a NOT (so one output has two wires, the second of which is in the middle
// of the file's wire list).
void HalfCircuit(EditingTest& t) {
  // The order of placing fixes the numbers the tests use with Part(n): 0 and 1 are the switches, 2
  // the gate, 3 the wired lamp, 4 the NOT and 5 the spare lamp. Reordering these lines changes
  // what the rows below edit.
  Object* a = t.Place("ToggleButton", -8, 2);
  Object* b = t.Place("ToggleButton", -8, -2);
  Object* gate = t.Place("AND", 0, 0);
  Object* lamp = t.Place("OneBitMonitor", 6, 0);
  Object* inverter = t.Place("NOT", 0, -5);
  t.Place("OneBitMonitor", 6, -5);  // not wired yet
  t.Wire(a, "Out", gate, "A");
  t.Wire(a, "Out", inverter, "A");
  t.Wire(b, "Out", gate, "B");
  t.Wire(gate, "Y", lamp, "In");
}

// The name becomes the test's suffix, so it must be unique and made of letters and digits. The
// edit must change the saved text and amount to one step.
struct EditRow {
  const char* name;
  Edit edit;
};

// gtest finds this by argument lookup and prints the name instead of the raw bytes of the row.
void PrintTo(const EditRow& row, std::ostream* os) { *os << row.name; }

class UndoRedoBytes : public EditingTest, public ::testing::WithParamInterface<EditRow> {};

TEST_P(UndoRedoBytes, UndoGivesTheBytesOfBeforeAndRedoThoseOfAfter) {
  HalfCircuit(*this);
  const std::string before = Saved();
  // Building the circuit makes steps of its own, so the edit is counted from here and not from
  // zero.
  const size_t steps = history().undoSteps();
  GetParam().edit(*this);
  ws.Frames(2);
  const std::string after = Saved();
  // Without a real difference the byte comparisons after undo and redo would pass whatever the
  // history did.
  ASSERT_NE(after, before) << "the edit changed nothing";
  EXPECT_EQ(history().undoSteps(), steps + 1) << "an edit is one step";
  EXPECT_TRUE(HistoryHoldsTheCircuit());

  Key(Key::Undo);
  EXPECT_EQ(Saved(), before);
  EXPECT_TRUE(HistoryHoldsTheCircuit());
  EXPECT_TRUE(history().CanRedo());
  Key(Key::Redo);
  EXPECT_EQ(Saved(), after);
  EXPECT_TRUE(HistoryHoldsTheCircuit());
  // And once more through the buttons' operations.
  ASSERT_TRUE(history().Undo());
  ws.Frames(1);
  EXPECT_EQ(Saved(), before);
  ASSERT_TRUE(history().Redo());
  ws.Frames(1);
  EXPECT_EQ(Saved(), after);
  // An edit after the undo and redo starts from the step they left.
  TapInDeleteMode(Part(0));
  // Part(0) exists after every row, since none removes more than two of the six parts.
  ws.Frames(1);
  EXPECT_TRUE(HistoryHoldsTheCircuit());
}

INSTANTIATE_TEST_SUITE_P(
    Edits, UndoRedoBytes,
    ::testing::Values(
        EditRow{"PlaceAPart", [](EditingTest& t) { t.Place("XOR", 3, 6); }},
        EditRow{"DragAPart",  // several moves, one step
                [](EditingTest& t) { t.Gesture(t.ScreenOf(t.Part(2)), t.Screen(2, 3), 0, 5); }},
        EditRow{"WireTwoPins", [](EditingTest& t) { t.Wire(t.Part(4), "Y", t.Part(5), "In"); }},
        EditRow{"UnwireTheMiddleWireOfAnOutput",
                [](EditingTest& t) { t.TapInDeleteMode(t.Part(2), "A"); }},
        EditRow{"DeleteAPartWithItsWires", [](EditingTest& t) { t.TapInDeleteMode(t.Part(2)); }},
        EditRow{"DeleteTheFirstPart", [](EditingTest& t) { t.TapInDeleteMode(t.Part(0)); }},
        EditRow{"DeleteASelectionWithTheKey",
                [](EditingTest& t) {
                  // All four wires touch part 0 or part 2, and the one from switch to gate touches
                  // both, so undo has to restore it once, not twice.
                  t.ws.SetMode("Edit");
                  t.Tap(t.ScreenOf(t.Part(0)));
                  t.Tap(t.ScreenOf(t.Part(2)), kModShift);
                  t.Key(Key::Delete);
                }},
        EditRow{"DragASelection",
                [](EditingTest& t) {
                  t.ws.SetMode("Edit");
                  t.Key(Key::SelectAll);
                  t.Gesture(t.ScreenOf(t.Part(3)), t.Screen(9, 4));
                }},
        EditRow{"DuplicateASelection",
                [](EditingTest& t) {
                  t.ws.SetMode("Edit");
                  // Gate and lamp share one wire, while the switches' wires into the gate come
                  // from outside the selection.
                  t.Tap(t.ScreenOf(t.Part(2)));
                  t.Tap(t.ScreenOf(t.Part(3)), kModCtrl);
                  t.Key(Key::Duplicate);
                }},
        EditRow{"CutASelection",
                [](EditingTest& t) {
                  t.ws.SetMode("Edit");
                  t.Tap(t.ScreenOf(t.Part(1)));
                  t.Key(Key::Cut);
                }},
        EditRow{"PasteWhatWasCopied",
                [](EditingTest& t) {
                  t.ws.SetMode("Edit");
                  // Copying must add no step, or the count would be two after the paste.
                  t.Key(Key::SelectAll);
                  t.Key(Key::Copy);
                  t.Key(Key::Paste);
                }}),
    [](const ::testing::TestParamInfo<EditRow>& info) { return std::string(info.param.name); });

// Frames that change nothing let the history's next capture start from them; a
// part marked for deletion but not yet gone changes nothing the signature sees,
// and a capture made before it goes must still leave it out.
TEST_F(EditingTest, AnIdleFrameDoesNotHideAPartMarkedForDeletion) {
  PlaceGateAndLamps();
  ws.Frames(3);
  Object* lone = Part(5);  // the lamp left free: no wire, so no watched write on removal
  ASSERT_TRUE(lone->Get<DestroyComponent>()->RemoveWithWires());
  history().Update();  // as the frame would, before the part goes at its end
  EXPECT_TRUE(CopyCutFromTheHistoryIsTheWholeCapturesCut());
  ws.Frames(2);  // it goes at the end of the first; the second records the step
  EXPECT_TRUE(HistoryHoldsTheCircuit());
  EXPECT_TRUE(CopyCutFromTheHistoryIsTheWholeCapturesCut());
}

// Random edit scripts over random circuits: undoing everything gives back the
// circuit of each earlier step, redoing everything the later ones.
TEST_F(EditingTest, RandomEditScriptsUndoAndRedoStepByStep) {
  const char* kinds[] = {"ToggleButton", "AND", "OR", "NOT", "XOR", "Dff", "OneBitMonitor", "4X1MUX",
                         "OneBitFullAdder", "PulseGen1Hz", "JKff", "BCDto7segmentDecoder"};
  for (uint32_t seed = 0; seed < 300; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ws.OpenNew(kName);
    ws.Frames(2);
    std::mt19937 rng(seed);
    std::mt19937 relabel(seed + 7919);  // apart, so that the scripts above stay as they were
    const auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    const auto randomPin = [&](Object* part, const char* status) -> std::string {
      std::vector<std::string> pins;
      for (size_t i = 0; i < part->childCount(); ++i) {
        Object* hole = part->child(i)->FindChild("PinHole");
        if (hole != nullptr && hole->Get<PinSpecification>() && hole->Get<PinSpecification>()->Status == status)
          pins.push_back(part->child(i)->name());
      }
      return pins.empty() ? std::string() : pins[pick(pins.size())];
    };
    std::vector<std::string> states{Circuit()};
    for (int op = 0; op < 10; ++op) {
      const size_t parts = ws.project()->childCount();
      switch (parts < 2 ? 0 : pick(7)) {
        case 0:
          Place(kinds[pick(std::size(kinds))], static_cast<float>(pick(30)) - 15, static_cast<float>(pick(20)) - 10);
          break;
        case 1: {
          Object* p = Part(pick(parts));
          p->SetWorldPosition(p->WorldPosition() + Vec3{1.5f, -0.5f, 0});
          ws.Frames(1);
          break;
        }
        case 2:
        case 3: {
          Object* from = Part(pick(parts));
          Object* to = Part(pick(parts));
          const std::string out = randomPin(from, "OUTPUT"), in = randomPin(to, "INPUT");
          if (!out.empty() && !in.empty()) Wire(from, out, to, in);
          break;
        }
        case 4: {
          Object* p = Part(pick(parts));
          const std::string in = randomPin(p, "INPUT");
          if (!in.empty()) TapInDeleteMode(p, in);
          break;
        }
        case 5:
          TapInDeleteMode(Part(pick(parts)));
          break;
        case 6: {
          ws.SetMode("Edit");
          selection().Set({Part(pick(parts)), Part(pick(parts))});
          commands().Duplicate();
          ws.SetMode("null");
          ws.Frames(1);
          break;
        }
      }
      ws.Frames(1);
      ASSERT_TRUE(HistoryHoldsTheCircuit()) << "after edit " << op;
      ASSERT_TRUE(WiresInFileOrder()) << "after edit " << op;
      ASSERT_TRUE(CopyCutFromTheHistoryIsTheWholeCapturesCut()) << "after edit " << op;
      const std::string now = Circuit();
      if (now != states.back()) states.push_back(now);
      if (relabel() % 5 == 0 && ws.project()->childCount() > 0) {
        const size_t n = ws.project()->childCount();
        SetLabel(*Part(relabel() % n), relabel() % 3 == 0 ? std::string() : "L" + std::to_string(relabel() % 4));
        ws.Frames(1);
        ASSERT_TRUE(HistoryHoldsTheCircuit()) << "after relabelling, edit " << op;
        const std::string relabelled = Circuit();
        if (relabelled != states.back()) states.push_back(relabelled);
      }
    }
    ASSERT_EQ(history().undoSteps(), states.size() - 1);
    for (size_t k = states.size() - 1; k-- > 0;) {
      ASSERT_TRUE(history().Undo());
      ws.Frames(1);
      ASSERT_EQ(Circuit(), states[k]) << "after undoing to step " << k;
      ASSERT_TRUE(HistoryHoldsTheCircuit()) << "after undoing to step " << k;
      ASSERT_TRUE(WiresInFileOrder()) << "after undoing to step " << k;
      ASSERT_TRUE(CopyCutFromTheHistoryIsTheWholeCapturesCut()) << "after undoing to step " << k;
    }
    EXPECT_FALSE(history().Undo());
    for (size_t k = 1; k < states.size(); ++k) {
      ASSERT_TRUE(history().Redo());
      ws.Frames(1);
      ASSERT_EQ(Circuit(), states[k]) << "after redoing to step " << k;
      ASSERT_TRUE(HistoryHoldsTheCircuit()) << "after redoing to step " << k;
      ASSERT_TRUE(WiresInFileOrder()) << "after redoing to step " << k;
    }
    // What the history compares is what a save writes.
    ASSERT_EQ(Saved(), states.back());
  }
}

TEST_F(EditingTest, TapsThatChangeNothingMakeNoStep) {
  HalfCircuit(*this);
  const size_t steps = history().undoSteps();
  Wire(Part(0), "Out", Part(2), "A");  // the input has a wire: refused
  Wire(Part(2), "Y", Part(4), "Y");    // two outputs
  TapInDeleteMode(Part(5), "In");     // no wire to remove
  Tap(ScreenOf(Part(0)));             // flips the switch: a level, not an edit
  EXPECT_EQ(history().undoSteps(), steps);
}

TEST_F(EditingTest, ANewEditDropsTheRedoStepsAndALoadStartsAFreshHistory) {
  HalfCircuit(*this);
  Place("OR", 4, 8);
  Key(Key::Undo);
  EXPECT_TRUE(history().CanRedo());
  Place("NOR", 4, 8);
  EXPECT_FALSE(history().CanRedo());

  // Called for the save it makes, so that the project opened next holds this circuit.
  Saved();
  ws.OpenProjectNamed(kName);
  ws.Frames(2);
  EXPECT_FALSE(history().CanUndo()) << "the loaded circuit is where the history begins";
  EXPECT_FALSE(history().CanRedo());
}

TEST_F(EditingTest, HistoryIsBoundedOldestStepsFirst) {
  Object* part = Place("AND", 0, 0);
  // Consecutive positions differ: i = 49 gives (49, 0) and i = 50 gives (0, 1). Far more steps are
  // made than the bound allows, so the oldest must go.
  for (size_t i = 0; i < EditHistory::kMaxSteps + 20; ++i) {
    part->SetWorldPosition({static_cast<float>(i % 50), static_cast<float>(i / 50), 0});
    // A frame after each move makes it a step of its own; of several moves between two frames only
    // the last position would be seen.
    ws.Frames(1);
  }
  EXPECT_EQ(history().undoSteps(), EditHistory::kMaxSteps);
}

TEST_F(EditingTest, AnUndoneEditIsAutosavedAsUndone) {
  // Assigning the hook replaces what it held, so editing is added here along with autosave. It
  // must be set before OpenNew builds the scene.
  ws.alsoBuild = [this](Scene& s) {
    AddEditing(s, ws.templates());
    AddAutosave(s);
    // A short quiet time lets the autosave fall due within the ten frames run after each edit.
    s.Find(kAutosaveObjectName)->Get<ProjectAutosave>()->quietSeconds = 0.05;
  };
  ws.OpenNew(kName);
  ws.Frames(2);
  HalfCircuit(*this);
  ws.Frames(10);
  const std::string before = ws.ReadProject(kName).value_or("");
  TapInDeleteMode(Part(2));
  ws.Frames(10);
  ASSERT_NE(ws.ReadProject(kName).value_or(""), before) << "the deletion was autosaved";
  // The file now holds the deletion, so it can match the earlier text again only if the undo is
  // itself autosaved.
  Key(Key::Undo);
  ws.Frames(10);
  EXPECT_EQ(ws.ReadProject(kName).value_or(""), before);
}

TEST_F(EditingTest, UndoWaitsForAPressToEnd) {
  HalfCircuit(*this);
  const std::string before = Circuit();
  // The touch stays down across the next frames, so the first Undo meets a part already moved by
  // an unfinished drag.
  ws.runtime().PushTouchDown(0, ScreenOf(Part(2)));
  ws.Frames(1);
  ws.runtime().PushTouchMove(0, Screen(3, 3));
  ws.Frames(1);
  EXPECT_FALSE(history().Undo()) << "a drag under way is not undone";
  ws.runtime().PushTouchUp(0, Screen(3, 3));
  // Once released, the whole drag is one step, and a single Undo returns to the circuit before the
  // press.
  ws.Frames(2);
  ASSERT_TRUE(history().Undo());
  ws.Frames(1);
  EXPECT_EQ(Circuit(), before);
}

}  // namespace
}  // namespace tvx::testing
