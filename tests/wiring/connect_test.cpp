// Connect, the connection attempt the loaders call per wire, against the two taps
// a user makes: the same circuit built both ways must end in the same wires,
// records, tints, sprites, selection and debug log.
#include "wiring/connect.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "wiring/line_maker_v2.h"
#include "wiring_bench.h"

namespace tvx::testing {
namespace {

using Lines = std::vector<std::string>;

// Builds the path from names, leaving out the topmost ancestor. Two benches hold different
// objects, so their snapshots can be compared only by path and not by pointer. A null object
// becomes "-".
std::string PathOf(const Object* o) {
  if (o == nullptr) return "-";
  std::string path = o->name();
  for (const Object* p = o->parent(); p != nullptr && p->parent() != nullptr; p = p->parent())
    path = p->name() + "/" + path;
  return path;
}

// Keeps the list's order and puts a space before each path, so a changed order shows as a
// difference and an empty list adds nothing.
std::string Names(const std::vector<ObjRef>& list) {
  std::string s;
  for (const ObjRef& o : list) s += " " + PathOf(o.get());
  return s;
}

// Everything a connection writes, as text, for every pin hole and component.
Lines Snapshot(WiringBench& bench) {
  Lines s;
  Object* project = bench.scene().FindWithTag("Project");
  for (Object* component : project->children()) {
    // A component may lack the arriving lists, as the hand-built "3" does; it then simply gets no
    // line here, but its pin holes are still recorded below.
    if (const auto* arriving = component->Get<ConnectorObject>()) {
      std::ostringstream line;
      line << "arriving " << component->name() << ":" << Names(arriving->Connector) << " |"
           << Names(arriving->ConnectorChild) << " |";
      for (int k : arriving->ConnectorPos) line << " " << k;
      s.push_back(line.str());
    }
    for (Object* pin : component->children()) {
      Object* hole = pin->FindChild("PinHole");
      // Children of a component that have no PinHole are not pins and are passed over.
      if (hole == nullptr) continue;
      // Each hole is expected to carry all the components read here; they are dereferenced without
      // a check.
      const Sprite& sprite = *hole->Get<Sprite>();
      const LineGeneratorV2& gen = *hole->Get<LineGeneratorV2>();
      const Connectedto& link = *hole->Get<Connectedto>();
      std::ostringstream line;
      line << PathOf(hole) << " tint " << sprite.tint.r << sprite.tint.g << sprite.tint.b << sprite.tint.a << " sprite "
           << sprite.id.value() << " fed " << hole->Get<PinSpecification>()->isInputConnectedAnyOutput << " from "
           << PathOf(link.Soucepin.get()) << " #" << link.position << " targets" << Names(gen.Targets) << " ends"
           << Names(gen.TargetVar) << " second " << gen.isThisSecond;
      s.push_back(line.str());
    }
  }
  // Wires are listed in the order the scene returns them, so both ways of connecting must also
  // create them in the same order.
  for (Object* wire : bench.scene().FindAllWithTag("Line"))
    s.push_back("wire " + PathOf(wire) + " -> " + PathOf(wire->Get<Line>()->TargetPos.get()));
  const SelectedPins& selection = bench.selection();
  // The pending selection is part of the snapshot, because a pin left selected would change what
  // the next tap does.
  s.push_back("selected" + Names(selection.FromToObj));
  std::string statuses = "statuses";
  for (const std::string& t : selection.StatusID) statuses += " " + t;
  s.push_back(statuses);
  return s;
}

// One connection attempt. The pins are written "component/pin", and log is the complete list of
// expected lines in order, not just a part of it.
struct PairCase {
  const char* name;
  bool inputAlreadyFed;  // before: 1/Y → 1/A, made by taps
  const char* first;
  const char* second;
  ConnectOutcome outcome;
  Lines log;
};

// Two catalogue ANDs, and optionally a hand-built component "3" without arriving
// lists (a connection into it fails half way).
void Build(WiringBench& bench, bool inputAlreadyFed) {
  bench.Add("0", "AND");
  bench.Add("1", "AND", {6, 0, 0});
  bench.AddHandBuilt("3", {"A"}, {}, {0, 9, 0}, /*withArrivingLists=*/false);
  // This tap connection logs lines of its own, which is why the logs are cleared last. Without
  // that, they would show up in the expected log of the attempt.
  if (inputAlreadyFed) bench.Connect("1/Y", "1/A");
  // Puts every bench in the same mode, whether or not the setup tapped a wire.
  bench.SetMode("null");
  bench.ClearLogs();
}

class ConnectAgainstTaps : public ::testing::TestWithParam<PairCase> {};

// Builds two equal benches, makes the attempt by taps on one and by Connect on the other, then
// compares logs at once and snapshots after one frame on each.
TEST_P(ConnectAgainstTaps, SameWiresRecordsTintsSelectionAndLog) {
  const PairCase& c = GetParam();
  WiringBench tapped;
  Build(tapped, c.inputAlreadyFed);
  WiringBench connected;
  Build(connected, c.inputAlreadyFed);

  // As the loaders ran wires before: two presses in wiring mode, then the
  // maker's check once more.
  tapped.Connect(c.first, c.second);
  tapped.controller()->Get<LineMakerV2>()->GenerateLine();
  connected.SetMode("GenerateLine");
  const ConnectResult result = Connect(connected.scene(), connected.Hole(c.first), connected.Hole(c.second));

  EXPECT_EQ(result.outcome, c.outcome);
  // The literal log is checked as well as the tapped one, so a change that alters both ways alike
  // still fails.
  EXPECT_EQ(connected.Logs(), c.log);
  EXPECT_EQ(connected.Logs(), tapped.Logs());
  if (result.connected()) {
    ASSERT_NE(result.wire, nullptr);
    // The returned wire must be the newest one: its parent holds the generator, and the last entry
    // of that generator's Targets is the wire itself.
    EXPECT_EQ(result.wire->parent()->Get<LineGeneratorV2>()->Targets.back().get(), result.wire);
  } else {
    // This holds for Failed too, even in the case where a wire was already made and stays in the
    // scene.
    EXPECT_EQ(result.wire, nullptr);
  }
  tapped.Step();
  connected.Step();
  EXPECT_EQ(Snapshot(connected), Snapshot(tapped));
}

// The log's first line on a connection is the name of the input's component: "0/Y" to "1/A" logs
// "1", "1/Y" to "0/B" logs "0". When the input comes first, the outcome is ConnectedBySecondPin
// and a hand-over line follows; that line also appears when the first input is already taken. The
// case names become test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ConnectAgainstTaps,
    ::testing::Values(
        PairCase{"OutputThenInput", false, "0/Y", "1/A", ConnectOutcome::Connected, {"1", "Connected!!"}},
        PairCase{"SecondWireOfAnOutput", true, "1/Y", "0/B", ConnectOutcome::Connected, {"0", "Connected!!"}},
        PairCase{"OutputIntoOwnComponent", false, "0/Y", "0/A", ConnectOutcome::Connected, {"0", "Connected!!"}},
        PairCase{"InputThenOutputHandsOver",
                 false,
                 "1/A",
                 "0/Y",
                 ConnectOutcome::ConnectedBySecondPin,
                 {"1", "Connected by Second Pin!!", "Connection will be provided by second pin"}},
        PairCase{"OutputThenTakenInput", true, "0/Y", "1/A", ConnectOutcome::InputTaken,
                 {"pin is connected an output pin"}},
        PairCase{"TakenInputThenOutput",
                 true,
                 "1/A",
                 "0/Y",
                 ConnectOutcome::FirstInputTaken,
                 {"First Pin is connected an output pin", "Connection will be provided by second pin"}},
        PairCase{"TwoOutputs", false, "0/Y", "1/Y", ConnectOutcome::TwoOutputs,
                 {"An output pin could not be connected an other output pin!!!"}},
        PairCase{"OneOutputTwice", false, "0/Y", "0/Y", ConnectOutcome::TwoOutputs,
                 {"An output pin could not be connected an other output pin!!!"}},
        PairCase{"OneInputTwice", false, "1/A", "1/A", ConnectOutcome::SamePin, {"SamePin!!!"}},
        PairCase{"TwoInputs", false, "1/A", "0/B", ConnectOutcome::TwoInputs,
                 {"INPUT pins could not be connected directly!!"}},
        // Fails at the input component's arriving lists, after logging its name;
        // the wire made before the failure stays and the selection is emptied.
        PairCase{"IntoComponentWithoutArrivingLists", false, "0/Y", "3/A", ConnectOutcome::Failed, {"3"}},
        PairCase{"HandedOverIntoComponentWithoutArrivingLists",
                 false,
                 "3/A",
                 "0/Y",
                 ConnectOutcome::Failed,
                 {"3", "Connection will be provided by second pin"}}),
    [](const ::testing::TestParamInfo<PairCase>& i) { return std::string(i.param.name); });

TEST(Connect, ChainOfPairsMatchesTapsWireForWire) {
  // Several outputs feeding several inputs, with refusals in between: indexes,
  // names and arriving lists must follow the same order both ways.
  const std::vector<std::pair<const char*, const char*>> pairs = {
      {"0/Y", "1/A"}, {"1/B", "0/Y"}, {"0/Y", "1/A"}, {"1/Y", "0/A"}, {"0/B", "1/Y"}, {"0/Y", "0/B"}, {"1/Y", "1/Y"}};
  WiringBench tapped;
  Build(tapped, false);
  WiringBench connected;
  Build(connected, false);
  // The pairs run on the same two benches without a reset, so anything a refused pair leaves
  // behind would affect the pairs after it.
  for (const auto& [a, b] : pairs) {
    tapped.Connect(a, b);
    // The mode is not set for this bench, which stays as Build left it; Connect must give the same
    // circuit without the wiring mode.
    Connect(connected.scene(), connected.Hole(a), connected.Hole(b));
  }
  EXPECT_EQ(connected.Logs(), tapped.Logs());
  tapped.Step();
  connected.Step();
  EXPECT_EQ(Snapshot(connected), Snapshot(tapped));
  // Of the seven pairs, four connect. 0/Y feeds 1/A and, by hand-over, 1/B; 1/Y feeds 0/A and, by
  // hand-over, 0/B. The third and sixth pairs meet a taken input and the last one joins an output
  // to itself, which leaves two targets for each output.
  EXPECT_EQ(connected.Generator("0/Y").Targets.size(), 2u);
  EXPECT_EQ(connected.Generator("1/Y").Targets.size(), 2u);
}

TEST(Connect, GonePinFailsAndEmptiesTheSelection) {
  WiringBench bench;
  Build(bench, false);
  // A pending first pin is planted by hand, as otherwise the checks for an empty selection could
  // pass without Connect clearing anything.
  bench.selection().FromToObj = {bench.Hole("0/Y")};
  bench.selection().StatusID = {"OUTPUT"};
  // Either pin may be the null one, second here and first in the next call. Both must fail before
  // a wire is made or a line is logged.
  EXPECT_EQ(Connect(bench.scene(), bench.Hole("0/Y"), nullptr).outcome, ConnectOutcome::Failed);
  EXPECT_EQ(Connect(bench.scene(), nullptr, bench.Hole("1/A")).outcome, ConnectOutcome::Failed);
  EXPECT_TRUE(bench.selection().FromToObj.empty());
  EXPECT_TRUE(bench.selection().StatusID.empty());
  EXPECT_EQ(bench.scene().CountWithTag("Line"), 0u);
  EXPECT_TRUE(bench.Logs().empty());
}

TEST(Connect, UnknownStatusPairChangesNothing) {
  WiringBench bench;
  Build(bench, false);
  // With this status the pair is neither output with input nor two of a kind, so none of the
  // connection rules applies.
  bench.Spec("1/A").Status = "BIDIR";
  // Taken after the status is changed and compared with no frame in between, so any difference can
  // come only from Connect. It covers the selection too, which NoRule must leave as it was.
  const Lines before = Snapshot(bench);
  EXPECT_EQ(Connect(bench.scene(), bench.Hole("0/Y"), bench.Hole("1/A")).outcome, ConnectOutcome::NoRule);
  EXPECT_EQ(Snapshot(bench), before);
  EXPECT_TRUE(bench.Logs().empty());
}

}  // namespace
}  // namespace tvx::testing
