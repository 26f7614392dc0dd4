// Undo and redo leave the workspace as a load of the same file would build it:
// the saved bytes, and the objects behind them (part names, child order, the
// wire list, each output's wires and their names, what arrives at each part,
// the levels once settled), while the parts an edit did not touch keep their
// objects wherever the edit can be undone without a rebuild.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "editing/editing_fixture.h"
#include "simulation/component_label.h"

namespace tvx::testing {
namespace {

class PutBackTest : public EditingTest {
 public:
  // A switch through three NOT gates into an AND with a second switch, a lamp
  // on the AND and a second lamp on the first switch (whose wire comes last in
  // the file, after the switch's wire to the first NOT).
  void Chain() {
    Object* s = Place("ToggleButton", -10, 0);
    Object* n1 = Place("NOT", -5, 0);
    Object* n2 = Place("NOT", 0, 0);
    Object* n3 = Place("NOT", 5, 0);
    Object* gate = Place("AND", 10, 0);
    Object* s2 = Place("ToggleButton", 10, -5);
    Object* lamp = Place("OneBitMonitor", 15, 0);
    Object* lamp2 = Place("OneBitMonitor", -10, 5);
    Wire(s, "Out", n1, "A");
    Wire(n1, "Y", n2, "A");
    Wire(n2, "Y", n3, "A");
    Wire(n3, "Y", gate, "A");
    Wire(s2, "Out", gate, "B");
    Wire(gate, "Y", lamp, "In");
    Wire(s, "Out", lamp2, "In");
  }

  struct Seen {
    std::string what, bytes, structure;
  };
  // The bytes and the structure now, once levels have settled. A save names the
  // parts by their sections, as a load does: what an undo restores is named so
  // already; what a redo makes is the edit's own result (a deletion by the
  // rules renames nothing), so its structure is read after the save.
  Seen Look(const std::string& what, bool namedAsLoaded = true) {
    ws.Frames(10);
    std::string structure = namedAsLoaded ? Structure() : std::string();
    std::string bytes = Saved();
    return {what, std::move(bytes), namedAsLoaded ? std::move(structure) : Structure()};
  }
  // Each seen state against a load of its bytes (this replaces the workspace).
  void ExpectEachAsLoaded(const std::vector<Seen>& seen) {
    for (const Seen& s : seen) {
      SCOPED_TRACE(s.what);
      ws.WriteProject(kName, s.bytes);
      ws.OpenProjectNamed(kName);
      ws.Frames(10);
      EXPECT_EQ(Structure(), s.structure);
      EXPECT_EQ(Saved(), s.bytes);
    }
  }
};

struct PutBackRow {
  const char* name;
  std::function<void(PutBackTest&)> edit;
  bool keepsObjects;  // undo and redo keep the untouched parts' objects (no rebuild)
};

void PrintTo(const PutBackRow& row, std::ostream* os) { *os << row.name; }

class UndoAsLoaded : public PutBackTest, public ::testing::WithParamInterface<PutBackRow> {};

TEST_P(UndoAsLoaded, UndoAndRedoLeaveWhatALoadOfTheirBytesBuilds) {
  Chain();
  const std::string before = Saved();
  const uint64_t untouched = Part(4)->id();  // the AND: no row deletes it
  GetParam().edit(*this);
  ws.Frames(2);
  const std::string after = Saved();
  ASSERT_NE(after, before) << "the edit changed nothing";
  std::vector<Seen> seen;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(history().Undo());
    seen.push_back(Look("undone, round " + std::to_string(round)));
    EXPECT_EQ(seen.back().bytes, before);
    EXPECT_TRUE(HistoryHoldsTheCircuit());
    EXPECT_EQ(Part(4)->id() == untouched, GetParam().keepsObjects) << "kept objects after the undo";
    ASSERT_TRUE(history().Redo());
    seen.push_back(Look("redone, round " + std::to_string(round), false));
    EXPECT_EQ(seen.back().bytes, after);
    EXPECT_TRUE(HistoryHoldsTheCircuit());
  }
  // An edit after them starts from the step they left.
  TapInDeleteMode(Part(0));
  EXPECT_TRUE(HistoryHoldsTheCircuit());
  ExpectEachAsLoaded(seen);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, UndoAsLoaded,
    ::testing::Values(
        PutBackRow{"MoveAPart",
                   [](PutBackTest& t) {
                     t.Part(2)->SetWorldPosition({1, 3, 0});
                     t.ws.Frames(1);
                   },
                   true},
        PutBackRow{"DeleteInTheMiddleWithWiresToBothSides", [](PutBackTest& t) { t.TapInDeleteMode(t.Part(2)); },
                   true},
        PutBackRow{"DeleteTheFirstPart", [](PutBackTest& t) { t.TapInDeleteMode(t.Part(0)); }, true},
        PutBackRow{"DeleteTheLastPart", [](PutBackTest& t) { t.TapInDeleteMode(t.Part(7)); }, true},
        PutBackRow{"DeleteSeveralParts",
                   [](PutBackTest& t) {
                     t.ws.SetMode("Edit");
                     t.selection().Set({t.Part(2), t.Part(5), t.Part(6)});
                     t.Key(Key::Delete);
                     t.ws.SetMode("null");
                   },
                   true},
        PutBackRow{"PasteThenUndo",
                   [](PutBackTest& t) {
                     t.ws.SetMode("Edit");
                     t.selection().Set({t.Part(1), t.Part(2)});
                     t.Key(Key::Copy);
                     t.Key(Key::Paste);
                     t.ws.SetMode("null");
                   },
                   true},
        PutBackRow{"RemoveAWireInTheMiddle", [](PutBackTest& t) { t.TapInDeleteMode(t.Part(3), "A"); }, true},
        PutBackRow{"Relabel",
                   [](PutBackTest& t) {
                     SetLabel(*t.Part(2), "middle");
                     t.ws.Frames(1);
                   },
                   true},
        // The switch's wire to the first NOT comes back before its kept wire to
        // the second lamp: a rebuild orders the switch's wires by the file, so
        // the undo rebuilds.
        PutBackRow{"DeleteAPartFedByAnOutputWithALaterWire", [](PutBackTest& t) { t.TapInDeleteMode(t.Part(1)); },
                   false}),
    [](const ::testing::TestParamInfo<PutBackRow>& info) { return std::string(info.param.name); });

// Putting a part back between the same two neighbours again and again keeps
// finding its place in the wire list (never falling back to a rebuild).
TEST_F(PutBackTest, ManyUndosOfOneDeletionKeepTheirPlace) {
  Chain();
  const uint64_t untouched = Part(4)->id();
  const std::string before = Saved();
  TapInDeleteMode(Part(2));
  const std::string after = Saved();
  for (int round = 0; round < 60; ++round) {
    ASSERT_TRUE(history().Undo());
    ws.Frames(1);
    ASSERT_EQ(Part(4)->id(), untouched) << "round " << round;
    ASSERT_TRUE(history().Redo());
    ws.Frames(1);
  }
  EXPECT_EQ(Saved(), after);
  ASSERT_TRUE(history().Undo());
  ws.Frames(1);
  EXPECT_EQ(Saved(), before);
  EXPECT_TRUE(HistoryHoldsTheCircuit());
  ExpectEachAsLoaded({Look("after the rounds")});
}

// After an earlier deletion the parts' names no longer follow their sections;
// a load names each by its section, and so does an undo that puts one back.
TEST_F(PutBackTest, APutBackPartAndItsNeighboursAreNamedAsALoadNamesThem) {
  Chain();
  Saved();  // names the parts by their sections
  TapInDeleteMode(Part(0));
  const uint64_t untouched = Part(3)->id();  // the AND
  ASSERT_EQ(Part(3)->name(), "4");
  TapInDeleteMode(Part(1));
  ASSERT_TRUE(history().Undo());
  const Seen undone = Look("undone");
  EXPECT_EQ(Part(3)->id(), untouched) << "put back, not rebuilt";
  EXPECT_EQ(Part(3)->name(), "3");
  EXPECT_TRUE(HistoryHoldsTheCircuit());
  ExpectEachAsLoaded({undone});
}

}  // namespace
}  // namespace tvx::testing
