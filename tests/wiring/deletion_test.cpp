// Removing wires and components in "Delete" mode, and the records left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wiring_bench.h"

namespace tvx::testing {
namespace {

using Lines = std::vector<std::string>;

// Checks the connection invariants for every wire leaving `output`: wire k is
// named "Line"+k, its input's Connectedto holds (o, k), and the input's component
// has exactly one arriving entry (C, o, k) for it.
void ExpectConsistent(WiringBench& bench, const std::string& output) {
  LineGeneratorV2& gen = bench.Generator(output);
  Object* pin = bench.Pin(output);
  for (size_t k = 0; k < gen.Targets.size(); ++k) {
    Object* wire = gen.Targets[k].get();
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wire->name(), "Line" + std::to_string(k));
    Object* input = wire->Get<Line>()->TargetPos.get();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->Get<Connectedto>()->Soucepin.get(), pin);
    EXPECT_EQ(input->Get<Connectedto>()->position, static_cast<int>(k));
    EXPECT_EQ(input->Get<PinSpecification>()->isInputConnectedAnyOutput, "Yes");
    const ConnectorObject& arriving = *input->parent()->parent()->Get<ConnectorObject>();
    ASSERT_EQ(arriving.Connector.size(), arriving.ConnectorPos.size());
    ASSERT_EQ(arriving.Connector.size(), arriving.ConnectorChild.size());
    int entries = 0;
    for (size_t j = 0; j < arriving.ConnectorPos.size(); ++j) {
      if (arriving.ConnectorChild[j].get() != pin || arriving.ConnectorPos[j] != static_cast<int>(k)) continue;
      ++entries;
      EXPECT_EQ(arriving.Connector[j].get(), pin->parent());
    }
    EXPECT_EQ(entries, 1) << output << " wire " << k;
  }
}

void ExpectFree(WiringBench& bench, const std::string& input) {
  EXPECT_FALSE(bench.Hole(input)->Get<PinState>()->pinState) << input;
  EXPECT_EQ(bench.Spec(input).isInputConnectedAnyOutput, "No") << input;
  EXPECT_EQ(bench.Link(input).Soucepin.get(), nullptr) << input;
  EXPECT_EQ(bench.Link(input).position, -1) << input;
}

std::vector<Object*> TargetsOf(LineGeneratorV2& gen) {
  std::vector<Object*> out;
  for (const ObjRef& w : gen.Targets) out.push_back(w->Get<Line>()->TargetPos.get());
  return out;
}

class FanOut : public ::testing::Test {
 protected:
  // 0/Y feeds 1/A (wire 0), 2/A (wire 1) and 3/A (wire 2); every input is high.
  FanOut() {
    bench.Add("0", "NOT");
    float y = 0;
    for (const char* c : {"1", "2", "3"}) bench.Add(c, "AND", {6, y += 4, 0});
    for (const char* in : {"1/A", "2/A", "3/A"}) {
      bench.Connect("0/Y", in);
      bench.Hole(in)->Get<PinState>()->pinState = true;
    }
    bench.SetMode("Delete");
    bench.ClearLogs();
  }
  WiringBench bench;
};

TEST_F(FanOut, TapOnTheOutputRemovesTheNewestWire) {
  bench.Tap("0/Y");
  EXPECT_EQ(bench.Logs(), (Lines{"Delete Mode Activated... Pin is  Output", "IndexPos0"}));
  ExpectFree(bench, "3/A");
  EXPECT_EQ(TargetsOf(bench.Generator("0/Y")), (std::vector<Object*>{bench.Hole("1/A"), bench.Hole("2/A")}));
  EXPECT_TRUE(bench.Arriving("3").Connector.empty());
  EXPECT_EQ(bench.Generator("0/Y").TargetVar, (std::vector<ObjRef>{bench.Component("1"), bench.Component("2")}));
  ExpectConsistent(bench, "0/Y");
  bench.Step();
  EXPECT_EQ(bench.scene().CountWithTag("Line"), 2u);

  // Repeated taps go on newest first, then find nothing to remove.
  bench.Tap("0/Y");
  bench.Tap("0/Y");
  bench.ClearLogs();
  bench.Tap("0/Y");
  EXPECT_EQ(bench.Logs(), (Lines{"Delete Mode Activated... Pin is  Output"}));
  ExpectFree(bench, "1/A");
}

TEST_F(FanOut, TapOnTheInputOfWireZeroRenumbersTheRest) {
  bench.Tap("1/A");
  EXPECT_EQ(bench.Logs(), (Lines{"Pos1[i]0", "IndexPos = 0", "Delete Mode Activated... Pin is  Input"}));
  ExpectFree(bench, "1/A");
  LineGeneratorV2& gen = bench.Generator("0/Y");
  EXPECT_EQ(TargetsOf(gen), (std::vector<Object*>{bench.Hole("2/A"), bench.Hole("3/A")}));
  EXPECT_EQ(bench.Link("2/A").position, 0);
  EXPECT_EQ(bench.Link("3/A").position, 1);
  EXPECT_EQ(bench.Arriving("2").ConnectorPos, (std::vector<int>{0}));
  EXPECT_EQ(bench.Arriving("3").ConnectorPos, (std::vector<int>{1}));
  EXPECT_TRUE(bench.Arriving("1").ConnectorPos.empty());
  EXPECT_EQ(gen.TargetVar, (std::vector<ObjRef>{bench.Component("2"), bench.Component("3")}));
  ExpectConsistent(bench, "0/Y");
  // Still high: only the freed input drops.
  EXPECT_TRUE(bench.Hole("2/A")->Get<PinState>()->pinState);

  // The freed input takes a new wire, which gets the next free index.
  bench.ClearLogs();
  bench.Connect("0/Y", "1/A");
  EXPECT_EQ(bench.Logs(), (Lines{"1", "Connected!!"}));
  EXPECT_EQ(bench.Link("1/A").position, 2);
  ExpectConsistent(bench, "0/Y");
}

TEST_F(FanOut, EveryMatchingArrivingEntryIsLogged) {
  ConnectorObject& arriving = bench.Arriving("1");
  arriving.Connector.push_back(bench.Component("0"));
  arriving.ConnectorChild.push_back(bench.Pin("0/Y"));
  arriving.ConnectorPos.push_back(0);
  bench.Tap("1/A");
  EXPECT_EQ(bench.Logs(),
            (Lines{"Pos1[i]0", "Pos1[i]1", "IndexPos = 0", "Delete Mode Activated... Pin is  Input"}));
  ExpectFree(bench, "1/A");
}

TEST_F(FanOut, TapsThatRemoveNothing) {
  bench.Tap("1/B");  // an input without a wire
  EXPECT_TRUE(bench.Logs().empty());
  // Arriving lists that do not name the input's wire: nothing is removed.
  bench.Arriving("2").ConnectorPos[0] = 7;
  bench.Tap("2/A");
  EXPECT_TRUE(bench.Logs().empty());
  EXPECT_EQ(bench.Generator("0/Y").Targets.size(), 3u);
  // A press on a pin leaves the selection and the tints alone.
  EXPECT_TRUE(bench.selection().FromToObj.empty());
  EXPECT_EQ(bench.Hole("0/Y")->Get<Sprite>()->tint, colors::kWhite);
}

TEST_F(FanOut, RemovalFailuresAreLoggedAndContained) {
  LineGeneratorV2& gen = bench.Generator("0/Y");
  struct Case {
    int position;
    Lines log;
  };
  for (const Case& c : {Case{3, {"An error occured when deleting the line!!!"}},
                        Case{-1, {"An error occured when deleting the line!!!"}}}) {
    bench.ClearLogs();
    gen.DeleteLineToDestroyComponent(c.position);
    EXPECT_EQ(bench.Logs(), c.log) << c.position;
  }
  EXPECT_EQ(gen.Targets.size(), 3u);
  // Removals on an input return at once, silently.
  bench.ClearLogs();
  bench.Generator("1/A").DeleteLine();
  bench.Generator("1/A").DeleteLineToDestroyComponent(0);
  EXPECT_TRUE(bench.Logs().empty());
  // An arriving list without the wire's entry: the input is freed, then the
  // removal stops at the missing entry and says so.
  bench.Arriving("3").ConnectorChild[0] = nullptr;
  bench.ClearLogs();
  gen.DeleteLine();
  EXPECT_EQ(bench.Logs(), (Lines{"IndexPos-1", "An error occured when deleting the line!!!"}));
  EXPECT_EQ(bench.Spec("3/A").isInputConnectedAnyOutput, "No");
  EXPECT_EQ(gen.Targets.size(), 3u);
}

// One output feeding two inputs of one component: removing either wire leaves
// exactly the other one listed, with its right index.
TEST(TwoInputsOfOneComponent, RemovingEitherWireKeepsTheOther) {
  struct Case {
    const char* tapped;
    const char* remaining;
    Lines log;
  };
  for (const Case& c : {Case{"1/A", "1/B", {"Pos1[i]0", "IndexPos = 0", "Delete Mode Activated... Pin is  Input"}},
                        Case{"1/B", "1/A", {"Pos1[i]1", "IndexPos = 0", "Delete Mode Activated... Pin is  Input"}}}) {
    WiringBench bench;
    bench.Add("0", "NOT");
    bench.Add("1", "AND", {6, 0, 0});
    bench.Connect("0/Y", "1/A");
    bench.Connect("0/Y", "1/B");
    EXPECT_EQ(bench.Generator("0/Y").TargetVar, (std::vector<ObjRef>{bench.Component("1")}));
    bench.SetMode("Delete");
    bench.ClearLogs();
    bench.Tap(c.tapped);
    EXPECT_EQ(bench.Logs(), c.log) << c.tapped;
    ExpectFree(bench, c.tapped);
    const ConnectorObject& arriving = bench.Arriving("1");
    EXPECT_EQ(arriving.ConnectorChild, (std::vector<ObjRef>{bench.Pin("0/Y")})) << c.tapped;
    EXPECT_EQ(arriving.Connector, (std::vector<ObjRef>{bench.Component("0")})) << c.tapped;
    EXPECT_EQ(arriving.ConnectorPos, (std::vector<int>{0})) << c.tapped;
    EXPECT_EQ(bench.Link(c.remaining).position, 0);
    ExpectConsistent(bench, "0/Y");
  }
}

// Arriving lists follow the child order of the inputs, whatever order the wires
// were made in.
TEST(ArrivingLists, RebuiltInPinOrder) {
  WiringBench bench;
  bench.Add("0", "NOT");
  bench.Add("1", "NOT", {0, 4, 0});
  bench.Add("2", "OneBitFullAdder", {6, 0, 0});  // inputs A, B, CarryIn in child order
  bench.Connect("1/Y", "2/CarryIn");
  bench.Connect("0/Y", "2/B");
  bench.Connect("0/Y", "2/A");
  bench.Connect("0/Y", "2/CarryIn");  // refused: taken
  bench.SetMode("Delete");
  bench.Tap("0/Y");  // removes 0/Y → 2/A; 2 is still fed by 0/Y, so its lists are rebuilt
  const ConnectorObject& arriving = bench.Arriving("2");
  EXPECT_EQ(arriving.ConnectorChild, (std::vector<ObjRef>{bench.Pin("0/Y"), bench.Pin("1/Y")}));
  EXPECT_EQ(arriving.ConnectorPos, (std::vector<int>{0, 0}));
  ExpectConsistent(bench, "0/Y");
  ExpectConsistent(bench, "1/Y");
}

class ComponentRemoval : public ::testing::Test {
 protected:
  WiringBench bench;
  void Press(const std::string& component) { bench.Component(component)->Get<DestroyComponent>()->Press(); }
};

TEST_F(ComponentRemoval, OnlyInDeleteMode) {
  bench.Add("0", "NOT");
  bench.Connect("0/Y", "0/A");
  for (EditorModeValue mode : {EditorModeValue("GenerateLine"), EditorModeValue("Edit"), EditorModeValue::None()}) {
    bench.SetMode(mode);
    Press("0");
  }
  bench.Step();
  ASSERT_NE(bench.Component("0"), nullptr);
  EXPECT_EQ(bench.Generator("0/Y").Targets.size(), 1u);
}

TEST_F(ComponentRemoval, AComponentFeedingItself) {
  bench.Add("0", "NOT");
  bench.Connect("0/Y", "0/A");
  bench.SetMode("Delete");
  bench.ClearLogs();
  Press("0");
  EXPECT_EQ(bench.Logs(), (Lines{"IndexPos = 0", "1"}));
  bench.Step();
  EXPECT_EQ(bench.Component("0"), nullptr);
  EXPECT_EQ(bench.scene().CountWithTag("Line"), 0u);
}

TEST_F(ComponentRemoval, WiresOnBothSides) {
  bench.Add("0", "NOT");
  bench.Add("1", "NOT", {6, 0, 0});
  bench.Add("2", "AND", {12, 0, 0});
  bench.Add("3", "AND", {12, 6, 0});
  bench.Connect("0/Y", "2/A");  // 0/Y wire 0
  bench.Connect("0/Y", "1/A");  // 0/Y wire 1: goes with component 1
  bench.Connect("0/Y", "3/A");  // 0/Y wire 2, becomes wire 1
  bench.Connect("1/Y", "3/B");
  bench.Connect("1/Y", "2/B");
  for (const char* in : {"2/B", "3/B"}) bench.Hole(in)->Get<PinState>()->pinState = true;
  bench.SetMode("Delete");
  bench.ClearLogs();

  Press("1");

  EXPECT_EQ(bench.Logs(), (Lines{"IndexPos = 0", "2", "IndexPos1", "IndexPos1"}));
  ExpectFree(bench, "2/B");
  ExpectFree(bench, "3/B");
  EXPECT_EQ(TargetsOf(bench.Generator("0/Y")), (std::vector<Object*>{bench.Hole("2/A"), bench.Hole("3/A")}));
  ExpectConsistent(bench, "0/Y");
  EXPECT_EQ(bench.Arriving("2").ConnectorPos, (std::vector<int>{0}));
  EXPECT_EQ(bench.Arriving("3").ConnectorPos, (std::vector<int>{1}));
  bench.Step();
  EXPECT_EQ(bench.Component("1"), nullptr);
  EXPECT_EQ(bench.scene().CountWithTag("Line"), 2u);
}

TEST_F(ComponentRemoval, AFailureOutsideTheRemovalsKeepsTheComponent) {
  bench.Add("0", "NOT");
  bench.Add("1", "NOT", {6, 0, 0});
  bench.Connect("0/Y", "1/A");
  // The source pin object has lost its pin hole name: the press ends there.
  bench.Hole("0/Y")->SetName("Hole");
  bench.SetMode("Delete");
  Press("1");
  bench.Step();
  EXPECT_NE(bench.Component("1"), nullptr);
  EXPECT_EQ(bench.Link("1/A").position, 0);
}

// With the real transport: a freed input reads low from then on, and the gate
// behind it follows.
TEST(RemovalWithTransport, TheFreedInputDropsAndTheGateFollows) {
  WiringBench bench;
  bench.Add("0", "HighConstant");
  bench.Add("1", "NOT", {6, 0, 0});
  bench.Connect("0/Out", "1/A");
  bench.Step(3);
  ASSERT_TRUE(bench.Hole("1/A")->Get<PinState>()->pinState);
  ASSERT_FALSE(bench.Hole("1/Y")->Get<PinState>()->pinState);
  EXPECT_EQ(bench.Generator("0/Out").Targets[0]->Get<Polyline>()->startColor, colors::kGreen);
  bench.SetMode("Delete");
  bench.Tap("1/A");
  bench.Step(2);
  EXPECT_FALSE(bench.Hole("1/A")->Get<PinState>()->pinState);
  EXPECT_TRUE(bench.Hole("1/Y")->Get<PinState>()->pinState);
  EXPECT_EQ(bench.scene().CountWithTag("Line"), 0u);
}

// The first generation keeps wires only as target entries.
TEST(FirstGenerationRemoval, NewestTargetFirstAndAnErrorWhenNoneIsLeft) {
  WiringBench bench(Generation::First);
  bench.AddHandBuilt("0", {}, {"Y"});
  bench.AddHandBuilt("1", {"A", "B"}, {}, {4, 0, 0});
  bench.Connect("0/Y", "1/A");
  bench.Connect("0/Y", "1/B");
  bench.Hole("1/B")->Get<PinState>()->pinState = true;
  bench.SetMode("Delete");
  bench.ClearLogs();
  bench.Tap("1/A");  // inputs only log
  bench.Tap("0/Y");
  EXPECT_EQ(bench.Logs(), (Lines{"Delete Mode Activated... Pin is  Input", "Delete Mode Activated... Pin is  Output"}));
  LineGenerator& gen = *bench.Hole("0/Y")->Get<LineGenerator>();
  EXPECT_EQ(gen.TargetPos, (std::vector<ObjRef>{bench.Hole("1/A")}));
  EXPECT_EQ(bench.Spec("1/B").isInputConnectedAnyOutput, "No");
  EXPECT_FALSE(bench.Hole("1/B")->Get<PinState>()->pinState);
  bench.Tap("0/Y");
  bench.ClearLogs();
  bench.Tap("0/Y");
  EXPECT_EQ(bench.Logs(),
            (Lines{"Delete Mode Activated... Pin is  Output", "An error occured when deleting the line!!!"}));
}

}  // namespace
}  // namespace tvx::testing
