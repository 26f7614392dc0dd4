// Capturing only what was touched since the last capture gives what capturing
// everything gives, whatever the edit, and falls back to everything where the
// list of touched objects cannot vouch for the rest.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "editing/compact_circuit.h"
#include "editing/editing_fixture.h"
#include "platform/watched.h"
#include "simulation/component_label.h"

namespace tvx::testing {
namespace {

// An edit and the number of frames to run before the captures are compared; a row that names no
// number gets one frame.
struct TouchRow {
  const char* name;
  std::function<void(EditingTest&)> edit;
  int frames = 1;  // 0: captured while a destruction is still queued
};

void PrintTo(const TouchRow& row, std::ostream* os) { *os << row.name; }

class TouchedCapture : public EditingTest, public ::testing::WithParamInterface<TouchRow> {};

TEST_P(TouchedCapture, GivesWhatAFullCaptureGives) {
  PlaceGateAndLamps();
  CompactCircuit kept;
  CaptureMemo memo;
  // This full capture is the starting point: kept holds the circuit before the edit, and memo
  // carries what CaptureTouched needs to update it in place.
  ASSERT_TRUE(CaptureCompact(ws.scene(), kept, nullptr, nullptr, &memo));

  GetParam().edit(*this);
  ws.Frames(GetParam().frames);
  CompactCircuit whole;
  // The reference capture is given no memo, so it reads everything afresh and leaves the one
  // paired with kept alone.
  const bool captured = CaptureCompact(ws.scene(), whole);
  // The two results are compared with each other instead of demanding success, so a state that a
  // full capture turns down must be turned down here too.
  ASSERT_EQ(CaptureTouched(ws.scene(), kept, memo), captured);
  EXPECT_TRUE(kept == whole);
  // And again with nothing touched in between, from what the first one left.
  ws.Frames(1);
  // Either call may be evaluated first, which is harmless because they write to different
  // circuits. For the row with zero frames, the frame above is the first to run after Destroy.
  ASSERT_EQ(CaptureTouched(ws.scene(), kept, memo), CaptureCompact(ws.scene(), whole));
  EXPECT_TRUE(kept == whole);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, TouchedCapture,
    ::testing::Values(
        TouchRow{"NothingChanged", [](EditingTest&) {}},
        TouchRow{"APartMoved",
                 [](EditingTest& t) { t.Part(2)->SetWorldPosition(t.Part(2)->WorldPosition() + Vec3{3, 1, 0}); }},
        TouchRow{"APartRelabelled", [](EditingTest& t) { SetLabel(*t.Part(3), "lamp"); }},
        TouchRow{"TheMiddleWireOfAnOutputRemoved", [](EditingTest& t) { t.TapInDeleteMode(t.Part(2), "A"); }},
        TouchRow{"TheFirstPartDeletedSoEveryWireIsRenumbered",
                 [](EditingTest& t) { t.TapInDeleteMode(t.Part(0)); }},
        TouchRow{"ALastPartDeletedAndAnotherPlaced",
                 [](EditingTest& t) {
                   // Part 5 is the last child, so the XOR takes over its index and the part count
                   // ends as it began; only the content tells the two circuits apart.
                   t.TapInDeleteMode(t.Part(5));
                   t.Place("XOR", 3, 3);
                 }},
        TouchRow{"AWireMade", [](EditingTest& t) { t.Wire(t.Part(4), "Y", t.Part(5), "In"); }},
        TouchRow{"APartPlacedAndWired",
                 [](EditingTest& t) {
                   Object* c = t.Place("NOT", 9, 9);
                   // The output of part 2 already feeds the lamp, so this adds a second wire to
                   // it, ending at a part that the first capture never saw.
                   t.Wire(t.Part(2), "Y", c, "A");
                 }},
        TouchRow{"APartMovedToTheEndOfTheList",
                 [](EditingTest& t) { t.Part(1)->SetParent(t.ws.project(), true); }},
        TouchRow{"TheProjectMoved",
                 [](EditingTest& t) { t.ws.project()->SetWorldPosition(t.ws.project()->WorldPosition() + Vec3{1, 0, 0}); }},
        TouchRow{"MoreTouchesThanTheListHolds",
                 [](EditingTest& t) {
                   // The <= makes one write more than the limit: a limit of 8 would give 9.
                   // Cycling x through 0 to 6 makes each write differ from the one before.
                   for (size_t i = 0; i <= TouchedObjects::kLimit; ++i)
                     t.Part(1)->SetWorldPosition({static_cast<float>(i % 7), 0, 0});
                 }},
        TouchRow{"APartWaitingForItsDestruction", [](EditingTest& t) { t.Part(4)->Destroy(); }, 0}),
    [](const ::testing::TestParamInfo<TouchRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tvx::testing
