// Two taps on pins: which pairs make a wire, what the debug log says, and which
// records a connection fills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wiring_bench.h"

namespace tvx::testing {
namespace {

using Lines = std::vector<std::string>;

struct ConnectionCase {
  const char* name;
  bool inputAlreadyFed;  // before the taps: 1/Y → 1/A exists
  const char* first;
  const char* second;
  const char* output;  // the output the wire would leave ("" when none may be made)
  const char* input;
  bool made;
  Lines log;
};

class ConnectionOutcome : public ::testing::TestWithParam<ConnectionCase> {};

// Two taps, or one drag from the first pin released on the second: the same
// wire, the same records, the same log.
enum class Gesture { Taps, Drag };

void CheckOutcome(const ConnectionCase& c, Gesture gesture) {
  WiringBench bench;
  bench.Add("0", "AND");
  bench.Add("1", "AND", {6, 0, 0});
  if (c.inputAlreadyFed) bench.Connect("1/Y", "1/A");
  const size_t wiresBefore = bench.scene().CountWithTag("Line");
  bench.ClearLogs();

  if (gesture == Gesture::Taps)
    bench.Connect(c.first, c.second);
  else
    bench.DragConnect(c.first, c.second);

  EXPECT_EQ(bench.Logs(), c.log);
  EXPECT_EQ(bench.scene().CountWithTag("Line"), wiresBefore + (c.made ? 1 : 0));
  // Every outcome ends with both pins white and the selection empty.
  EXPECT_EQ(bench.Hole(c.first)->Get<Sprite>()->tint, colors::kWhite);
  EXPECT_EQ(bench.Hole(c.second)->Get<Sprite>()->tint, colors::kWhite);
  EXPECT_TRUE(bench.selection().FromToObj.empty());
  EXPECT_TRUE(bench.selection().StatusID.empty());
  if (c.inputAlreadyFed) {  // the existing wire is untouched
    EXPECT_EQ(bench.Generator("1/Y").Targets.size(), 1u);
    EXPECT_EQ(bench.Link("1/A").Soucepin.get(), bench.Pin("1/Y"));
  }
  if (!c.made) return;

  // Records of the new wire: output O (pin o, component C) → input I (component D).
  const std::string out = c.output, in = c.input;
  const std::string C = out.substr(0, 1), D = in.substr(0, 1);
  LineGeneratorV2& gen = bench.Generator(out);
  ASSERT_EQ(gen.Targets.size(), 1u);
  Object* wire = gen.Targets[0].get();
  ASSERT_NE(wire, nullptr);
  EXPECT_EQ(wire->name(), "Line0");
  EXPECT_EQ(wire->tag(), "Line");
  EXPECT_EQ(wire->parent(), bench.Hole(out));
  EXPECT_EQ(wire->Get<Line>()->TargetPos.get(), bench.Hole(in));
  EXPECT_EQ(gen.TargetVar, (std::vector<ObjRef>{bench.Component(D)}));
  EXPECT_EQ(bench.Spec(in).isInputConnectedAnyOutput, "Yes");
  EXPECT_EQ(bench.Link(in).Soucepin.get(), bench.Pin(out));
  EXPECT_EQ(bench.Link(in).position, 0);
  const ConnectorObject& arriving = bench.Arriving(D);
  ASSERT_FALSE(arriving.Connector.empty());
  EXPECT_EQ(arriving.Connector.back().get(), bench.Component(C));
  EXPECT_EQ(arriving.ConnectorChild.back().get(), bench.Pin(out));
  EXPECT_EQ(arriving.ConnectorPos.back(), 0);
  EXPECT_EQ(arriving.Connector.size(), arriving.ConnectorPos.size());
  EXPECT_EQ(arriving.Connector.size(), arriving.ConnectorChild.size());
  // The level is not written by the connection itself.
  EXPECT_FALSE(bench.Hole(in)->Get<PinState>()->pinState);
}

TEST_P(ConnectionOutcome, WireLogAndRecords) { CheckOutcome(GetParam(), Gesture::Taps); }

class ConnectionOutcomeByDrag : public ::testing::TestWithParam<ConnectionCase> {};

TEST_P(ConnectionOutcomeByDrag, SameAsByTaps) { CheckOutcome(GetParam(), Gesture::Drag); }

const ConnectionCase kConnectionCases[] = {
        ConnectionCase{"OutputThenInput", false, "0/Y", "1/A", "0/Y", "1/A", true, {"1", "Connected!!"}},
        ConnectionCase{"InputThenOutput", false, "1/A", "0/Y", "0/Y", "1/A", true,
                       {"1", "Connected by Second Pin!!", "Connection will be provided by second pin"}},
        ConnectionCase{"OutputIntoOwnComponent", false, "0/Y", "0/B", "0/Y", "0/B", true, {"0", "Connected!!"}},
        ConnectionCase{"TakenInputAfterOutput", true, "0/Y", "1/A", "", "", false, {"pin is connected an output pin"}},
        ConnectionCase{"TakenInputBeforeOutput", true, "1/A", "0/Y", "", "", false,
                       {"First Pin is connected an output pin", "Connection will be provided by second pin"}},
        ConnectionCase{"TwoOutputs", false, "0/Y", "1/Y", "", "", false,
                       {"An output pin could not be connected an other output pin!!!"}},
        ConnectionCase{"OneOutputTwice", false, "0/Y", "0/Y", "", "", false,
                       {"An output pin could not be connected an other output pin!!!"}},
        ConnectionCase{"OneInputTwice", false, "1/A", "1/A", "", "", false, {"SamePin!!!"}},
        ConnectionCase{"TwoInputs", false, "1/A", "0/B", "", "", false, {"INPUT pins could not be connected directly!!"}}};

std::string CaseName(const ::testing::TestParamInfo<ConnectionCase>& i) { return i.param.name; }

// A drag back to its own pin keeps the pin selected, as a tap does: only pairs of
// two pins are dragged.
std::vector<ConnectionCase> TwoPinCases() {
  std::vector<ConnectionCase> cases;
  for (const ConnectionCase& c : kConnectionCases)
    if (std::string(c.first) != c.second) cases.push_back(c);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Pairs, ConnectionOutcome, ::testing::ValuesIn(kConnectionCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Pairs, ConnectionOutcomeByDrag, ::testing::ValuesIn(TwoPinCases()), CaseName);

class ConnectionTest : public ::testing::Test {
 protected:
  ConnectionTest() {
    bench.Add("0", "AND");
    bench.Add("1", "AND", {6, 0, 0});
    bench.Add("2", "AND", {6, 6, 0});
  }
  WiringBench bench;
};

TEST_F(ConnectionTest, FirstTapTurnsThePinBlueAndWaitsForTheSecond) {
  bench.SetMode("GenerateLine");
  bench.Tap("0/Y");
  EXPECT_EQ(bench.Hole("0/Y")->Get<Sprite>()->tint, colors::kBlue);
  EXPECT_EQ(bench.selection().FromToObj, (std::vector<ObjRef>{bench.Hole("0/Y")}));
  EXPECT_EQ(bench.selection().StatusID, (std::vector<std::string>{"OUTPUT"}));
  // A tint that is neither white nor blue is left as it is, but the pin is selected.
  bench.Hole("1/A")->Get<Sprite>()->tint = colors::kRed;
  bench.Tap("1/A");
  EXPECT_EQ(bench.Hole("1/A")->Get<Sprite>()->tint, colors::kWhite);  // reset by the attempt
  EXPECT_EQ(bench.scene().CountWithTag("Line"), 1u);
}

TEST_F(ConnectionTest, WiresFromOneOutputGetIncreasingIndexes) {
  bench.Connect("0/Y", "1/A");
  bench.Connect("1/B", "0/Y");  // handed over: same records as output first
  bench.Connect("0/Y", "2/A");
  LineGeneratorV2& gen = bench.Generator("0/Y");
  ASSERT_EQ(gen.Targets.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(gen.Targets[k]->name(), "Line" + std::to_string(k));
  EXPECT_EQ(bench.Link("1/A").position, 0);
  EXPECT_EQ(bench.Link("1/B").position, 1);
  EXPECT_EQ(bench.Link("2/A").position, 2);
  // Component 1 is fed twice but listed once, in order of first appearance.
  EXPECT_EQ(gen.TargetVar, (std::vector<ObjRef>{bench.Component("1"), bench.Component("2")}));
  EXPECT_EQ(bench.Arriving("1").ConnectorPos, (std::vector<int>{0, 1}));
  EXPECT_EQ(bench.Arriving("2").ConnectorPos, (std::vector<int>{2}));
}

TEST_F(ConnectionTest, PressesOutsideWiringModesChangeNothing) {
  for (EditorModeValue mode : {EditorModeValue("Edit"), EditorModeValue("Zoom"), EditorModeValue("null"),
                               EditorModeValue::None(), EditorModeValue("generateline")}) {
    bench.SetMode(mode);
    bench.Tap("0/Y");
    bench.Tap("1/A");
    EXPECT_TRUE(bench.selection().FromToObj.empty());
    EXPECT_EQ(bench.Hole("0/Y")->Get<Sprite>()->tint, colors::kWhite);
  }
  EXPECT_EQ(bench.scene().CountWithTag("Line"), 0u);
  EXPECT_TRUE(bench.Logs().empty());
}

TEST_F(ConnectionTest, SelectionSurvivesAModeChange) {
  bench.SetMode("GenerateLine");
  bench.Tap("0/Y");
  bench.SetMode("Edit");
  bench.Tap("1/A");  // ignored
  EXPECT_EQ(bench.Hole("0/Y")->Get<Sprite>()->tint, colors::kBlue);
  bench.SetMode("GenerateLine");
  bench.Tap("2/A");
  EXPECT_EQ(bench.Link("2/A").Soucepin.get(), bench.Pin("0/Y"));
  EXPECT_EQ(bench.Spec("1/A").isInputConnectedAnyOutput, "Null");
}

TEST_F(ConnectionTest, AttemptOutsideGenerateLineLeavesTheSelection) {
  SelectedPins& sel = bench.selection();
  sel.FromToObj = {bench.Hole("0/Y"), bench.Hole("1/A")};
  sel.StatusID = {"OUTPUT", "INPUT", "Waiting"};
  bench.SetMode("Delete");
  bench.Hole("0/Y")->SendMessage("GenerateLine");
  EXPECT_EQ(sel.StatusID.size(), 3u);
  EXPECT_EQ(bench.scene().CountWithTag("Line"), 0u);
}

TEST_F(ConnectionTest, UnknownStatusPairDoesNothing) {
  bench.Spec("1/A").Status = "BIDIR";
  bench.Connect("0/Y", "1/A");
  EXPECT_EQ(bench.scene().CountWithTag("Line"), 0u);
  EXPECT_TRUE(bench.Logs().empty());
  EXPECT_EQ(bench.selection().StatusID, (std::vector<std::string>{"OUTPUT", "BIDIR", "Waiting"}));
}

// A failure inside the attempt keeps what was done before it and empties the
// selection, so the next two taps make a wire again.
TEST_F(ConnectionTest, FailedAttemptEmptiesTheSelection) {
  bench.AddHandBuilt("3", {"A"}, {}, {0, 9, 0}, /*withArrivingLists=*/false);
  bench.Connect("0/Y", "3/A");
  EXPECT_EQ(bench.Logs(), (Lines{"3"}));  // failed at its arriving lists, after the name
  EXPECT_EQ(bench.Generator("0/Y").Targets.size(), 1u);
  EXPECT_EQ(bench.Spec("3/A").isInputConnectedAnyOutput, "Yes");
  EXPECT_TRUE(bench.selection().StatusID.empty());

  bench.ClearLogs();
  bench.Connect("0/Y", "1/A");
  EXPECT_EQ(bench.Logs(), (Lines{"1", "Connected!!"}));
  EXPECT_EQ(bench.Link("1/A").position, 1);
}

TEST_F(ConnectionTest, FirstSelectedPinDestroyedBeforeTheSecondTap) {
  bench.SetMode("GenerateLine");
  bench.Tap("2/Y");
  bench.Component("2")->Destroy();
  bench.Step();
  bench.Tap("1/A");
  EXPECT_TRUE(bench.selection().StatusID.empty());
  EXPECT_EQ(bench.scene().CountWithTag("Line"), 0u);
  bench.Connect("0/Y", "1/A");
  EXPECT_EQ(bench.scene().CountWithTag("Line"), 1u);
}

}  // namespace
}  // namespace tvx::testing
