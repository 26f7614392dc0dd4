// Saving and loading through the workspace scene: round trips, the loader's
// failure stops, and a stored project that no failure may cost.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/drawing.h"
#include "simulation/switches.h"
#include "storage/workspace_fixture.h"
#include "wiring/destroy_component.h"
#include "wiring/line.h"
#include "wiring/line_generator_v2.h"

namespace tvx::testing {
namespace {

// Toggle → AND.A, High → AND.B, AND.Y → NOT.A and → Monitor.In; NOT.Y → AND2.A.
void BuildSampleCircuit(StorageWorkspace& w) {
  Object* toggle = w.Place("ToggleButton", -8, 2);
  Object* high = w.Place("HighConstant", -8, -2);
  Object* gate = w.Place("AND", 123.456789f, 0.5f);
  Object* inverter = w.Place("NOT", 4, -1e-5f);
  Object* monitor = w.Place("OneBitMonitor", 8, 3);
  Object* gate2 = w.Place("AND", 8, -3);
  w.Connect(toggle, "Out", gate, "A");
  w.Connect(gate, "B", high, "Out");  // input first: handed over to the output
  w.Connect(gate, "Y", inverter, "A");
  w.Connect(gate, "Y", monitor, "In");
  w.Connect(inverter, "Y", gate2, "A");
  w.SetMode(EditorModeValue::None());
}

std::vector<std::string> ChildNames(Object* project) {
  std::vector<std::string> names;
  for (Object* c : project->children()) names.push_back(c->name());
  return names;
}

// The output pin object feeding an input pin hole, as "component/pin", or "".
std::string SourceOf(Object* inputHole) {
  if (inputHole == nullptr) return "(no such pin)";
  Object* source = inputHole->Get<Connectedto>()->Soucepin.get();
  return source != nullptr ? source->parent()->name() + "/" + source->name() : "";
}

TEST(ProjectRoundTrip, PressedCircuitSavesLoadsAndSavesTheSame) {
  StorageWorkspace w;
  w.OpenNew("Circuit");
  BuildSampleCircuit(w);
  ASSERT_TRUE(w.saver().Save());
  const std::string first = *w.ReadProject("Circuit");
  const SavedCircuit saved = SavedCircuit::Of(first);
  EXPECT_EQ(saved.document.components.size(), 6u);
  EXPECT_EQ(saved.wires, (std::vector<std::string>{"0/Out->2/A", "1/Out->2/B", "2/Y->3/A", "2/Y->4/In", "3/Y->5/A"}));
  EXPECT_EQ(saved.document.components[2].x, 123.4568f);  // 7 significant digits

  // A fresh workspace opening that file, then saving it again.
  StorageWorkspace again;
  again.WriteProject("Circuit", first);
  again.OpenProjectNamed("Circuit");
  EXPECT_FALSE(again.loader().loadFailed) << again.loader().loadFailure;
  EXPECT_EQ(ChildNames(again.project()), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
  EXPECT_TRUE(again.Mode().Is("null"));
  EXPECT_EQ(again.prefs().GetString(kOpeningPathKey, "unset"), "");
  EXPECT_EQ(SourceOf(again.PinHole("2", "B")), "1/Out");
  EXPECT_EQ(SourceOf(again.PinHole("5", "A")), "3/Y");
  ASSERT_TRUE(again.saver().Save());
  const SavedCircuit resaved = SavedCircuit::Of(*again.ReadProject("Circuit"));
  EXPECT_EQ(resaved.wires, saved.wires);
  ASSERT_EQ(resaved.document.components.size(), saved.document.components.size());
  for (size_t i = 0; i < saved.document.components.size(); ++i) {
    EXPECT_EQ(resaved.document.components[i].type, saved.document.components[i].type) << i;
    EXPECT_EQ(resaved.document.components[i].x, saved.document.components[i].x) << i;
    EXPECT_EQ(resaved.document.components[i].y, saved.document.components[i].y) << i;
  }

  // The reloaded wires carry levels: the toggle switched on drives AND (with the
  // constant high) and the monitor high, the inverter low.
  again.scene().Find("0")->Get<ToggleButton>()->Press();
  again.Frames(6);
  EXPECT_TRUE(again.PinHole("4", "In")->Get<PinState>()->pinState);
  EXPECT_FALSE(again.PinHole("5", "A")->Get<PinState>()->pinState);
}

TEST(ProjectSave, LogLinesInOrder) {
  StorageWorkspace w;
  w.OpenNew("Two");
  Object* a = w.Place("HighConstant");
  Object* b = w.Place("NOT");
  a->SetName("0");
  b->SetName("1");
  w.Connect(a, "Out", b, "A");
  w.ClearLog();
  ASSERT_TRUE(w.saver().Save());
  EXPECT_EQ(w.log(), (std::vector<std::string>{"0", "1", "Component Count = 2", "Node Count = 1", "OK"}));
}

// A copy of a project made by hand as a backup ("Adder copy" holding the name
// "Adder") is opened and saved: the save goes into the copy, never into the
// file whose name the copy carries inside.
TEST(ProjectSave, GoesIntoTheOpenedFileWhateverNameItHolds) {
  StorageWorkspace w;
  const std::string original = ProjectText([] {
    ProjectDocument d;
    d.name = "Adder";
    d.components = {{"XOR", 0, 0, 0}, {"AND", 0, 4, 0}};
    return d;
  }());
  w.WriteProject("Adder", original);
  w.WriteProject("Adder copy", original);
  w.OpenProjectNamed("Adder copy");
  EXPECT_EQ(w.project()->name(), "Adder");
  w.Place("NOT");
  ASSERT_TRUE(w.saver().Save()) << w.saver().saveFailure;
  EXPECT_EQ(*w.ReadProject("Adder"), original);
  const SavedCircuit copy = SavedCircuit::Of(*w.ReadProject("Adder copy"));
  EXPECT_EQ(copy.document.name, "Adder");
  EXPECT_EQ(copy.document.components.size(), 3u);
  EXPECT_TRUE(w.saver().saveNotice.empty());

  // An empty workspace writes the 30 lines of the empty layout, again into its file.
  StorageWorkspace empty;
  empty.WriteProject("Stored", ProjectText([] {
                       ProjectDocument d;
                       d.name = "Other";
                       return d;
                     }()));
  empty.OpenProjectNamed("Stored");
  ASSERT_TRUE(empty.saver().Save());
  const std::string text = *empty.ReadProject("Stored");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 30);
  EXPECT_FALSE(empty.ReadProject("Other").has_value());
}

TEST(ProjectSave, DeletedComponentShiftsLaterIndicesConsistently) {
  StorageWorkspace w;
  w.OpenNew("Shift");
  Object* spare = w.Place("OR");
  Object* source = w.Place("HighConstant");
  Object* sink = w.Place("NOT");
  w.Connect(source, "Out", sink, "A");
  w.Connect(source, "Out", w.Place("Buffer"), "A");
  spare->Destroy();
  w.Frames(1);
  ASSERT_TRUE(w.saver().Save());
  EXPECT_EQ(SavedCircuit::Of(*w.ReadProject("Shift")).wires,
            (std::vector<std::string>{"0/Out->1/A", "0/Out->2/A"}));
}

// Saving keeps its gathered lists from one save to the next. A second save after
// the circuit shrank must write only what is there now: the same bytes as a
// workspace that never saw the larger circuit.
TEST(ProjectSave, SecondSaveAfterTheCircuitShrankHoldsNothingOfTheFirst) {
  StorageWorkspace w;
  w.OpenNew("Shrink");
  BuildSampleCircuit(w);
  ASSERT_TRUE(w.saver().Save());
  // The AND gate in the middle goes, as a press in Delete mode removes it: with the
  // four wires at it.
  w.SetMode("Delete");
  w.scene().FindPath("2")->Get<DestroyComponent>()->Press();
  w.Frames(1);
  ASSERT_TRUE(w.saver().Save());
  const std::string second = *w.ReadProject("Shrink");
  EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), 30 + 14 * 5 + 12 * 1);
  EXPECT_EQ(SavedCircuit::Of(second).wires, (std::vector<std::string>{"2/Y->4/A"}));
  StorageWorkspace fresh;
  fresh.WriteProject("Shrink", second);
  fresh.OpenProjectNamed("Shrink");
  ASSERT_TRUE(fresh.saver().Save());
  EXPECT_EQ(*fresh.ReadProject("Shrink"), second);
}

// A stored file and a workspace whose save must not replace it.
class SaveFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    w.OpenNew("Keep");
    BuildSampleCircuit(w);
    stored = "<TRONIVEX>\nthe stored project, byte for byte\n";
    w.WriteProject("Keep", stored);
    // As if the workspace had read this file: no later save takes it for a change
    // made elsewhere.
    w.saver().openedStamp = w.files().Stamp(w.ProjectPath("Keep"));
  }
  void ExpectStoredUntouched() {
    EXPECT_EQ(*w.ReadProject("Keep"), stored);
    std::vector<std::string> names;
    for (const FileEntry& f : w.files().ListFiles(ProjectsDirectory(w.dataDir()))) names.push_back(f.name);
    EXPECT_EQ(names, std::vector<std::string>{"Keep.tronivexprj"});  // no temporary file left behind
  }
  StorageWorkspace w;
  std::string stored;
};

TEST_F(SaveFailure, WriteFailingAtAnyLineOrCommitKeepsTheOldFile) {
  const int lines = 30 + 14 * 6 + 12 * 5;
  for (int n = 1; n <= lines; ++n) {
    w.faults().FailNthWrite(n);
    EXPECT_FALSE(w.saver().Save()) << "write " << n;
    ExpectStoredUntouched();
  }
  w.faults().ClearFaults();
  w.faults().FailCommits();
  EXPECT_FALSE(w.saver().Save());
  ExpectStoredUntouched();
  w.faults().ClearFaults();
  w.faults().FailBeginWrite();
  EXPECT_FALSE(w.saver().Save());
  ExpectStoredUntouched();
  w.faults().ClearFaults();
  EXPECT_TRUE(w.saver().Save());  // and with no fault it does replace the file
  EXPECT_NE(*w.ReadProject("Keep"), stored);
}

TEST_F(SaveFailure, ComponentWithoutTypeName) {
  w.scene().CreateObject("stray", w.project());
  EXPECT_FALSE(w.saver().Save());
  ExpectStoredUntouched();
}

TEST_F(SaveFailure, WireWhoseTargetIsGone) {
  w.scene().FindWithTag("Line")->Get<Line>()->TargetPos = nullptr;
  EXPECT_FALSE(w.saver().Save());
  EXPECT_TRUE(w.saver().TARGET.empty());
  ExpectStoredUntouched();
}

TEST_F(SaveFailure, WireNotUnderAComponent) {
  Object* loose = w.scene().CreateObject("Line9");
  loose->SetTag("Line");
  EXPECT_FALSE(w.saver().Save());
  ExpectStoredUntouched();
}

TEST(ProjectNames, RefusedNamesTouchNoFile) {
  for (const std::string& name :
       {std::string("a/b"), std::string("../Keep"), std::string(".."), std::string("."), std::string("x\\y"),
        std::string("nul\0byte", 8), std::string("/abs"), std::string("<CAMERA>"), std::string("a>b")}) {
    StorageWorkspace w;
    w.OpenNew("Scratch");
    const auto filesNow = [&] {
      std::vector<std::string> paths;
      for (const auto& e : std::filesystem::recursive_directory_iterator(w.dataDir()))
        if (e.is_regular_file()) paths.push_back(e.path().string());
      std::sort(paths.begin(), paths.end());
      return paths;
    };
    const std::vector<std::string> before = filesNow();
    w.saver().openedPath.clear();  // as an example's workspace: the name makes the file
    w.project()->SetName(name);
    w.Place("NOT");
    const int writesBefore = w.faults().WriteCalls();
    EXPECT_FALSE(w.saver().Save()) << name;
    EXPECT_EQ(w.faults().WriteCalls(), writesBefore) << name;
    EXPECT_EQ(filesNow(), before) << name;
    EXPECT_FALSE(IsAcceptableProjectName(name));
    EXPECT_FALSE(ProjectFilePath(w.dataDir(), name).has_value());
  }
  for (const std::string& name : {std::string(), std::string("Lamp"), std::string("  spaced  "), std::string("a.b"), std::string("..."),
                                   std::string("ünïcode")}) {
    EXPECT_TRUE(IsAcceptableProjectName(name)) << name;
    EXPECT_EQ(ProjectFilePath("/data", name), "/data/Projects/" + name + ".tronivexprj");
  }
}

// ---- loading ----

std::string Fixture(const std::vector<ComponentRecord>& components, const std::vector<WireRecord>& wires) {
  ProjectDocument d;
  d.name = "Fixture";
  d.cameraX = 3;
  d.cameraY = -4;
  d.cameraZ = -10;
  d.cameraSize = 9.5f;
  d.components = components;
  d.wires = wires;
  return ProjectText(d);
}

TEST(ProjectLoad, TemplateLoadsEmptyWithTrimmedName) {
  StorageWorkspace w;
  ProjectDocument d;
  d.name = "  Lamp  ";
  w.WriteProject("Lamp", ProjectText(d));
  w.OpenProjectNamed("Lamp");
  EXPECT_EQ(w.project()->name(), "Lamp");
  EXPECT_EQ(w.project()->childCount(), 0u);
  Object* camera = w.scene().Find("Main Camera");
  EXPECT_EQ(camera->WorldPosition(), (Vec3{0, 0, 0}));
  EXPECT_EQ(camera->Get<Camera>()->orthographicSize, 15);
  EXPECT_TRUE(w.Mode().Is("null"));
  const std::vector<std::string>& log = w.log();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0], w.ProjectPath("Lamp"));
  EXPECT_EQ(log[2], "Lamp");
}

TEST(ProjectLoad, UnknownTypeNameLeavesAGapNotAShift) {
  StorageWorkspace w;
  w.WriteProject("Gap", Fixture({{"NOT", 0, 0, 0}, {"Gizmo", 1, 0, 0}, {"OR", 2, 0, 0}, {"ToggleButton", 3, 0, 0}},
                                {{"3", "Out", "2", "A"}, {"2", "Y", "0", "A"}}));
  w.OpenProjectNamed("Gap");
  EXPECT_FALSE(w.loader().loadFailed) << w.loader().loadFailure;
  EXPECT_EQ(ChildNames(w.project()), (std::vector<std::string>{"0", "2", "3"}));
  EXPECT_EQ(SourceOf(w.PinHole("2", "A")), "3/Out");
  EXPECT_EQ(SourceOf(w.PinHole("0", "A")), "2/Y");
  // The file holds a part this version cannot show: it is never saved over, and
  // leaving does not try.
  EXPECT_TRUE(w.saver().loadIncomplete);
  EXPECT_EQ(w.saver().loadIncompleteWhy, "1 part of an unknown kind (\"Gizmo\")");
  const std::string stored = *w.ReadProject("Gap");
  EXPECT_FALSE(w.saver().Save());
  EXPECT_TRUE(w.saver().SaveBeforeLeaving());
  EXPECT_EQ(*w.ReadProject("Gap"), stored);
  // A copy is the safe way to keep what loaded: numbered by child order, with the
  // wires on the same parts. From then on the copy is the workspace's file.
  ASSERT_TRUE(w.saver().SaveAsCopy()) << w.saver().saveFailure;
  EXPECT_EQ(w.project()->name(), "Fixture (2)");
  const SavedCircuit saved = SavedCircuit::Of(*w.ReadProject("Fixture (2)"));
  EXPECT_EQ(saved.document.name, "Fixture (2)");
  EXPECT_EQ(saved.wires, (std::vector<std::string>{"1/Y->0/A", "2/Out->1/A"}));
  w.Place("NOT");
  ASSERT_TRUE(w.saver().Save());
  EXPECT_EQ(SavedCircuit::Of(*w.ReadProject("Fixture (2)")).document.components.size(), 4u);
  EXPECT_EQ(*w.ReadProject("Gap"), stored);
}

TEST(ProjectLoad, SecondWireIntoOneInputIsRefusedAndLoadingGoesOn) {
  StorageWorkspace w;
  w.WriteProject("Twice", Fixture({{"HighConstant", 0, 0, 0}, {"LowConstant", 0, 3, 0}, {"NOT", 4, 0, 0},
                                   {"Buffer", 8, 0, 0}},
                                  {{"0", "Out", "2", "A"}, {"1", "Out", "2", "A"}, {"2", "Y", "3", "A"}}));
  w.OpenProjectNamed("Twice");
  EXPECT_FALSE(w.loader().loadFailed) << w.loader().loadFailure;
  EXPECT_EQ(SourceOf(w.PinHole("2", "A")), "0/Out");
  EXPECT_EQ(SourceOf(w.PinHole("3", "A")), "2/Y");
  EXPECT_EQ(w.scene().CountWithTag("Line"), 2u);
  EXPECT_TRUE(w.Mode().Is("null"));
  EXPECT_EQ(w.saver().loadIncompleteWhy, "1 wire the connection rules refuse (entry 1)");
  EXPECT_EQ(w.log().back(), "The project was not fully loaded: 1 wire the connection rules refuse (entry 1)");
}

// Every connection rule reached from a file: the load makes and refuses exactly
// what a user's two taps on the same pairs make and refuse, with the same lines.
TEST(ProjectLoad, WireEntriesConnectAsTwoTapsDo) {
  const std::vector<ComponentRecord> components = {{"AND", 0, 0, 0}, {"AND", 6, 0, 0}, {"NOT", 0, 6, 0}};
  const std::vector<WireRecord> wires = {
      {"1", "A", "0", "Y"},  // input first: handed over to the output
      {"0", "Y", "1", "Y"},  // two outputs
      {"1", "B", "1", "B"},  // one input twice
      {"1", "B", "2", "A"},  // two inputs
      {"2", "Y", "1", "A"},  // a taken input after its output
      {"1", "A", "2", "Y"},  // a taken input before its output
      {"2", "Y", "1", "B"},
  };
  StorageWorkspace loaded;
  loaded.WriteProject("Rules", Fixture(components, wires));
  loaded.OpenProjectNamed("Rules");
  StorageWorkspace tapped;
  tapped.WriteProject("Rules", Fixture(components, {}));
  tapped.OpenProjectNamed("Rules");
  tapped.ClearLog();
  for (const WireRecord& w : wires)
    tapped.Connect(tapped.scene().Find(w.from), w.fromChild, tapped.scene().Find(w.target), w.targetChild);
  tapped.SetMode("null");

  EXPECT_FALSE(loaded.loader().loadFailed) << loaded.loader().loadFailure;
  EXPECT_TRUE(loaded.Mode().Is("null"));
  std::vector<std::string> expected = tapped.log();
  expected.push_back("The project was not fully loaded: 5 wires the connection rules refuse (entry 1, 2, 3, ...)");
  ASSERT_GE(loaded.log().size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(loaded.log().end() - static_cast<std::ptrdiff_t>(expected.size()),
                                     loaded.log().end()),
            expected);
  EXPECT_EQ(tapped.log().front(), "1");
  const auto records = [](StorageWorkspace& w) {
    std::vector<std::string> r;
    for (const char* pin : {"0/A", "0/B", "0/Y", "1/A", "1/B", "1/Y", "2/A", "2/Y"}) {
      Object* hole = w.scene().FindPath(std::string(pin) + "/PinHole");
      std::string line =
          std::string(pin) + " " + SourceOf(hole) + " #" + std::to_string(hole->Get<Connectedto>()->position);
      for (const ObjRef& wire : hole->Get<LineGeneratorV2>()->Targets) line += " " + wire->name();
      line += hole->Get<Sprite>()->tint == colors::kWhite ? " white" : " tinted";
      r.push_back(line);
    }
    for (const char* c : {"0", "1", "2"})
      for (int k : w.scene().Find(c)->Get<ConnectorObject>()->ConnectorPos)
        r.push_back(std::string(c) + " <- " + std::to_string(k));
    r.push_back("selected " + std::to_string(w.scene().Find("Controller")->Get<SelectedPins>()->StatusID.size()));
    return r;
  };
  EXPECT_EQ(records(loaded), records(tapped));
  EXPECT_EQ(loaded.scene().CountWithTag("Line"), 2u);
}

TEST(ProjectLoad, WireToAMissingPinStopsAtThatEntry) {
  StorageWorkspace w;
  const std::string text = Fixture({{"HighConstant", 0, 0, 0}, {"NOT", 4, 0, 0}, {"NOT", 8, 0, 0}},
                                   {{"0", "Out", "1", "A"}, {"1", "Y", "2", "Nope"}, {"1", "Y", "2", "A"}});
  w.WriteProject("Fixture", text);
  w.OpenProjectNamed("Fixture");
  EXPECT_TRUE(w.loader().loadFailed);
  EXPECT_EQ(w.scene().CountWithTag("Line"), 1u);  // the earlier entry's wire stays
  EXPECT_TRUE(w.Mode().Is("GenerateLine"));
  // The workspace holds less than the file: leaving does not save over it.
  EXPECT_FALSE(w.saver().Save());
  EXPECT_TRUE(w.saver().SaveBeforeLeaving());
  EXPECT_NE(w.log().back().find("without saving"), std::string::npos) << w.log().back();
  EXPECT_EQ(*w.ReadProject("Fixture"), text);
}

// A chain of NOT gates, long enough that its wires are made in several
// batches. Components and wires are created under their final names: the name
// index must know them by those names only, and a wire that fails in a later
// batch must stop the load exactly there, with its first pin still selected.
TEST(ProjectLoad, LongChainIsIndexedByFinalNamesAndStopsAtTheFailingEntry) {
  constexpr int kGates = 40;
  std::vector<ComponentRecord> components;
  std::vector<WireRecord> wires;
  for (int i = 0; i < kGates; ++i) components.push_back({"NOT", 4.0f * i, 0, 0});
  for (int i = 0; i + 1 < kGates; ++i) wires.push_back({std::to_string(i), "Y", std::to_string(i + 1), "A"});
  wires.push_back({"0", "Y", std::to_string(kGates - 1), "A"});  // a second wire from gate 0, refused: input taken
  {
    StorageWorkspace w;
    w.WriteProject("Chain", Fixture(components, wires));
    w.OpenProjectNamed("Chain");
    ASSERT_FALSE(w.loader().loadFailed) << w.loader().loadFailure;
    for (int i = 0; i < kGates; ++i) {
      EXPECT_EQ(w.scene().FindAllByName(std::to_string(i)), std::vector<Object*>{w.project()->child(i)}) << i;
      if (i > 0) {
        EXPECT_EQ(SourceOf(w.PinHole(std::to_string(i), "A")), std::to_string(i - 1) + "/Y") << i;
      }
    }
    EXPECT_TRUE(w.scene().FindAllByName("NOT").empty());
    EXPECT_TRUE(w.scene().FindAllByName("Line").empty());
    EXPECT_EQ(w.scene().FindAllByName("Line0").size(), static_cast<size_t>(kGates - 1));
    EXPECT_EQ(w.scene().CountWithTag("Line"), static_cast<size_t>(kGates - 1));
    // The log of the load, in order: per wire the input component, then the outcome.
    const std::vector<std::string>& log = w.log();
    const auto first = std::find(log.begin(), log.end(), "1");
    ASSERT_NE(first, log.end());
    for (int i = 1; i < kGates; ++i) {
      const size_t at = static_cast<size_t>(first - log.begin()) + 2 * static_cast<size_t>(i - 1);
      ASSERT_LT(at + 1, log.size());
      EXPECT_EQ(log[at], std::to_string(i));
      EXPECT_EQ(log[at + 1], "Connected!!");
    }
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "pin is connected an output pin");
    EXPECT_EQ(log.back(), "The project was not fully loaded: 1 wire the connection rules refuse (entry 39)");
  }
  {
    wires[25].targetChild = "Nope";  // a later batch: the first press of entry 25 succeeds
    StorageWorkspace w;
    w.WriteProject("Chain", Fixture(components, wires));
    w.OpenProjectNamed("Chain");
    EXPECT_TRUE(w.loader().loadFailed);
    EXPECT_EQ(w.scene().CountWithTag("Line"), 25u);
    const SelectedPins* selection = w.scene().Find("Controller")->Get<SelectedPins>();
    ASSERT_EQ(selection->FromToObj.size(), 1u);
    EXPECT_EQ(selection->FromToObj[0].get(), w.PinHole("25", "Y"));
    EXPECT_TRUE(w.Mode().Is("GenerateLine"));
  }
}

TEST(ProjectLoad, WireEndsResolveOnlyToThisLoadsComponents) {
  const struct {
    const char* name;
    WireRecord wire;
  } cases[] = {
      {"leading zero", {"00", "Out", "1", "A"}},
      {"signed", {"+0", "Out", "1", "A"}},
      {"out of range", {"7", "Out", "1", "A"}},
      {"another object", {"Controller", "Out", "1", "A"}},
      {"a path", {"0/Out/PinHole/..", "Out", "1", "A"}},
      {"pin path", {"0", "Out/PinHole", "1", "A"}},
  };
  for (const auto& c : cases) {
    StorageWorkspace w;
    w.WriteProject("Fixture", Fixture({{"HighConstant", 0, 0, 0}, {"NOT", 4, 0, 0}}, {c.wire}));
    w.OpenProjectNamed("Fixture");
    EXPECT_TRUE(w.loader().loadFailed) << c.name;
    EXPECT_EQ(w.scene().CountWithTag("Line"), 0u) << c.name;
  }
}

TEST(ProjectLoad, FailuresBeforeBuildingLeaveAnEmptyWorkspace) {
  const std::string good = Fixture({{"NOT", 0, 0, 0}}, {});
  const struct {
    const char* name;
    std::string openingPath;  // "" = nothing chosen; "MISSING" = a file that is not there
    std::string text;
    std::string projectName;  // the project object's name afterwards
  } cases[] = {
      {"nothing chosen", "", "", "Project"},
      {"no such file", "MISSING", "", "Project"},
      {"no name", "FILE", "<COMPONENTCOUNT>0</COMPONENTCOUNT>", "Project"},
      {"bad count", "FILE", "<PROJECTNAME>N</PROJECTNAME><COMPONENTCOUNT>x</COMPONENTCOUNT>", "Project"},
      {"missing section", "FILE", good.substr(0, good.find("<COMPONENT0>")) + "<NODE></NODE>", "Fixture"},
  };
  for (const auto& c : cases) {
    StorageWorkspace w;
    std::string path = c.openingPath;
    if (path == "MISSING") path = w.ProjectPath("Missing");
    if (path == "FILE") path = w.WriteProject("File", c.text);
    w.Open(path);
    EXPECT_TRUE(w.loader().loadFailed) << c.name;
    EXPECT_TRUE(w.saver().loadFailed) << c.name;
    EXPECT_EQ(w.project()->name(), c.projectName) << c.name;
    EXPECT_EQ(w.project()->childCount(), 0u) << c.name;
    EXPECT_EQ(w.scene().Find("Main Camera")->WorldPosition(), (Vec3{0, 0, -10})) << c.name;
    EXPECT_TRUE(w.Mode().Is("GenerateLine")) << c.name;
    EXPECT_EQ(w.prefs().GetString(kOpeningPathKey, "unset"), "") << c.name;
    EXPECT_FALSE(w.saver().Save()) << c.name;
    if (c.openingPath == "FILE") {
      EXPECT_EQ(*w.files().ReadText(path), c.text) << c.name;
    }
  }
}

TEST(ProjectLoad, DamagedFilesNeverCrashOrCostTheStoredFile) {
  const std::string full = Fixture({{"ToggleButton", 0, 0, 0}, {"AND", 4, 0, 0}, {"NOT", 8, 0, 0}},
                                   {{"0", "Out", "1", "A"}, {"1", "Y", "2", "A"}});
  std::vector<std::string> texts;
  for (size_t at = 0; at <= full.size(); at = full.find('\n', at) == std::string::npos ? full.size() + 1
                                                                                        : full.find('\n', at) + 1)
    texts.push_back(full.substr(0, at));
  std::string withTag = full;
  withTag.replace(withTag.find("Fixture"), 7, "A <CAMERA> B");
  texts.push_back(withTag);
  std::string closing = full;
  closing.replace(closing.find("Fixture"), 7, "</NODE><COMPONENT0>");
  texts.push_back(closing);
  for (const std::string& text : texts) {
    StorageWorkspace w;
    w.WriteProject("Fixture", text);
    w.OpenProjectNamed("Fixture");
    w.Frames(2);
    if (w.loader().loadFailed) {
      EXPECT_TRUE(w.saver().SaveBeforeLeaving());
      EXPECT_EQ(*w.ReadProject("Fixture"), text);
    } else {
      EXPECT_TRUE(w.Mode().Is("null"));
    }
  }
}

}  // namespace
}  // namespace tvx::testing
