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
#include "wiring/line.h"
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

// Connecting never lets two wires into one input, but a wire's target can still
// be written so. Then the transport cannot take its levels in any order: the
// pin hole later in the list must win, as it does behaviour by behaviour.
TEST(CompiledPasses, TwoWiresIntoOneInputFeedItInListOrder) {
  auto run = [](bool uncompiled) {
    Workspace ws;
    Object* first = ws.Place("ToggleButton");
    Object* second = ws.Place("ToggleButton", {0, 3, 0});
    Object* a = ws.Place("NOT", {5, 0, 0});
    Object* b = ws.Place("NOT", {5, 3, 0});
    EXPECT_NE(ws.Wire(first, "Out", a, "A"), nullptr);
    Object* wire = ws.Wire(second, "Out", b, "A");
    EXPECT_NE(wire, nullptr);
    ws.Step(4);
    wire->Get<Line>()->TargetPos = ObjRef(Workspace::Pin(a, "A"));
    std::string trace;
    for (int frame = 0; frame < 12; ++frame) {
      if (frame % 4 == 1) first->Get<ToggleButton>()->Press();
      if (frame % 3 == 2) second->Get<ToggleButton>()->Press();
      if (uncompiled) WatchedEdits::Note();
      ws.Step();
      // first's output, second's, a's input and a's output
      for (bool level : {Workspace::Level(first, "Out"), Workspace::Level(second, "Out"), Workspace::Level(a, "A"),
                         Workspace::Level(a, "Y")})
        trace += level ? '1' : '0';
    }
    return trace;
  };
  const std::string compiled = run(false);
  EXPECT_EQ(compiled, run(true));
  int apart = 0;
  for (size_t f = 0; f + 4 <= compiled.size(); f += 4) {
    if (compiled[f] == compiled[f + 1]) continue;
    ++apart;
    EXPECT_EQ(compiled[f + 2], compiled[f + 1]) << "frame " << f / 4 << ": a's input should follow the second toggle";
  }
  EXPECT_GT(apart, 0) << "the toggles never differed";
}

}  // namespace
}  // namespace tvx
