// The gates and the transport run their lists compiled while the wiring stands;
// every change to what the records were made from must show in the next frame
// exactly as it would behaviour by behaviour.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "simulation/gates.h"
#include "simulation/pin_levels.h"
#include "simulation/switches.h"
#include "support/workspace_fixture.h"
#include "wiring/destroy_component.h"
#include "wiring/editor_mode.h"
#include "wiring/line_generator_v2.h"

namespace tvx {
namespace {

using testing::Workspace;

TEST(PinLevels, ASlotHandedOutAgainStartsLowAndSlotZeroStaysLow) {
  const uint32_t slot = PinLevels::Acquire();
  PinLevels::Set(slot, true);
  PinLevels::Set(PinLevels::kSink, true);
  PinLevels::Release(slot);
  const uint32_t again = PinLevels::Acquire();
  EXPECT_EQ(again, slot);
  EXPECT_FALSE(PinLevels::Get(again));
  EXPECT_EQ(PinLevels::shown()[again], PinLevels::kNotShown);
  EXPECT_FALSE(PinLevels::Get(PinLevels::kLow));
  PinLevels::Release(again);
}

// toggle → NOT "a" → NOT "b", run long enough for both passes to be compiled;
// then one edit, and the chain must follow it from the next frames on.
struct Chain {
  Workspace ws;
  Object* toggle = ws.Place("ToggleButton");
  Object* a = ws.Place("NOT", {5, 0, 0});
  Object* b = ws.Place("NOT", {10, 0, 0});
  Chain() {
    EXPECT_NE(ws.Wire(toggle, "Out", a, "A"), nullptr);
    EXPECT_NE(ws.Wire(a, "Y", b, "A"), nullptr);
    ws.Step(4);
  }
  void Press() { toggle->Get<ToggleButton>()->Press(); }
};

struct EditCase {
  const char* name;
  std::function<void(Chain&)> edit;
  // b's output after the edit, three frames on, with the toggle low and then high.
  bool lowThen, highThen;
};

TEST(CompiledPasses, FollowEveryEditFromTheNextFrame) {
  const EditCase cases[] = {
      {"no edit", [](Chain&) {}, false, true},
      {"the first NOT disabled", [](Chain& c) { c.a->Get<NotGate>()->enabled = false; }, false, false},
      {"the first NOT's object made inactive", [](Chain& c) { c.a->SetActive(false); }, false, false},
      {"the wire into b removed",
       [](Chain& c) { Workspace::Pin(c.a, "Y")->Get<LineGeneratorV2>()->DeleteLineToDestroyComponent(0); }, true, true},
      {"the first NOT deleted",
       [](Chain& c) {
         c.ws.mode().SelectedMode = "Delete";
         c.a->Get<DestroyComponent>()->Press();
         c.ws.mode().SelectedMode = EditorModeValue::None();
       },
       true, true},
  };
  for (const EditCase& k : cases) {
    SCOPED_TRACE(k.name);
    Chain c;
    ASSERT_FALSE(c.ws.Level(c.b, "Y"));  // low in, high after a, low after b
    k.edit(c);
    c.ws.Step(3);
    EXPECT_EQ(c.ws.Level(c.b, "Y"), k.lowThen);
    c.Press();
    c.ws.Step(3);
    EXPECT_EQ(c.ws.Level(c.b, "Y"), k.highThen);
  }
}

TEST(CompiledPasses, AComponentPlacedAfterADeletionStartsLowAndIsNotDrivenByTheGoneOne) {
  Chain c;
  c.Press();
  c.ws.Step(3);
  ASSERT_TRUE(c.ws.Level(c.b, "Y"));
  c.ws.mode().SelectedMode = "Delete";
  c.b->Get<DestroyComponent>()->Press();
  c.ws.mode().SelectedMode = EditorModeValue::None();
  c.ws.Step();
  // The new buffer's pin holes may take the freed level slots.
  Object* fresh = c.ws.Place("Buffer", {10, 0, 0});
  c.ws.Step(3);
  EXPECT_FALSE(c.ws.Level(fresh, "A"));
  EXPECT_FALSE(c.ws.Level(fresh, "Y"));
  ASSERT_NE(c.ws.Wire(c.a, "Y", fresh, "A"), nullptr);
  c.ws.Step(3);
  EXPECT_FALSE(c.ws.Level(fresh, "Y"));  // a's output: the toggle is high
  c.Press();
  c.ws.Step(3);
  EXPECT_TRUE(c.ws.Level(fresh, "Y"));
}

}  // namespace
}  // namespace tvx
