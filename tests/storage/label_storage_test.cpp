// Component labels through the project file: the builder gives each component
// the label of its section, the saver writes it back, and a label changes nothing
// else a load does.
#include <gtest/gtest.h>

#include "simulation/component_label.h"
#include "simulation/switches.h"
#include "storage/workspace_fixture.h"

namespace tvx {
namespace {

using testing::Project;
using testing::StorageWorkspace;

const std::vector<ComponentRecord> kLabelled = {
    {"ToggleButton", 0, 0, 0, "A"},
    {"ToggleButton", 0, 4, 0, "B"},
    {"AND", 6, 2, 0, ""},
    {"OneBitMonitor", 12, 2, 0, "A and B"}};
const std::vector<WireRecord> kWires = {{"0", "Out", "2", "A"}, {"1", "Out", "2", "B"}, {"2", "Y", "3", "In"}};

std::vector<ComponentRecord> Unlabelled(std::vector<ComponentRecord> c) {
  for (ComponentRecord& r : c) r.label.clear();
  return c;
}

TEST(ComponentLabels, LoadGivesEachComponentItsLabelAndSaveWritesTheSameFile) {
  StorageWorkspace w;
  const std::string text = Project("Gate", kLabelled, kWires);
  w.WriteProject("Gate", text);
  w.OpenProjectNamed("Gate");
  ASSERT_FALSE(w.loader().loadFailed) << w.loader().loadFailure;
  EXPECT_EQ(LabelOf(*w.scene().Find("0")), "A");
  EXPECT_EQ(LabelOf(*w.scene().Find("1")), "B");
  EXPECT_EQ(LabelOf(*w.scene().Find("2")), "");
  EXPECT_EQ(w.scene().Find("2")->Get<ComponentLabel>(), nullptr);  // no record without a label
  EXPECT_EQ(LabelOf(*w.scene().Find("3")), "A and B");
  ASSERT_TRUE(w.saver().Save()) << w.saver().saveFailure;
  EXPECT_EQ(*w.ReadProject("Gate"), text);

  // A label given in the workspace is saved with its component; taken away, the
  // file is the unlabelled one.
  SetLabel(*w.scene().Find("2"), "Gate");
  SetLabel(*w.scene().Find("3"), "");
  ASSERT_TRUE(w.saver().Save());
  std::vector<ComponentRecord> expected = kLabelled;
  expected[2].label = "Gate";
  expected[3].label = "";
  EXPECT_EQ(*w.ReadProject("Gate"), Project("Gate", expected, kWires));
}

TEST(ComponentLabels, LabelsChangeNeitherTheCircuitNorTheLog) {
  StorageWorkspace labelled, plain;
  const std::string labelledText = Project("Gate", kLabelled, kWires);
  const std::string plainText = Project("Gate", Unlabelled(kLabelled), kWires);
  labelled.WriteProject("Gate", labelledText);
  plain.WriteProject("Gate", plainText);
  labelled.OpenProjectNamed("Gate");
  plain.OpenProjectNamed("Gate");
  for (StorageWorkspace* w : {&labelled, &plain}) {
    w->Frames(3);
    w->scene().Find("0")->Get<ToggleButton>()->Press();
    w->scene().Find("1")->Get<ToggleButton>()->Press();
    w->Frames(5);
  }
  // The differences in the log are the file's path and the file text the load
  // logs first; everything after them is the same.
  std::vector<std::string> a = labelled.log(), b = plain.log();
  ASSERT_GT(a.size(), 2u);
  ASSERT_GT(b.size(), 2u);
  EXPECT_NE(a[1].find("<LABEL> A and B </LABEL>"), std::string::npos);
  a.erase(a.begin(), a.begin() + 2);
  b.erase(b.begin(), b.begin() + 2);
  EXPECT_EQ(a, b);
  for (const char* component : {"2", "3"})
    for (const char* pin : {"Y", "In"}) {
      Object* a = labelled.PinHole(component, pin);
      Object* b = plain.PinHole(component, pin);
      ASSERT_EQ(a == nullptr, b == nullptr);
      if (a != nullptr) {
        EXPECT_EQ(a->Get<PinState>()->pinState, b->Get<PinState>()->pinState) << component << pin;
      }
    }
  EXPECT_TRUE(labelled.PinHole("3", "In")->Get<PinState>()->pinState);
  ASSERT_TRUE(labelled.saver().Save());
  ASSERT_TRUE(plain.saver().Save());
  const auto l = testing::SavedCircuit::Of(*labelled.ReadProject("Gate"));
  const auto p = testing::SavedCircuit::Of(*plain.ReadProject("Gate"));
  EXPECT_EQ(l.wires, p.wires);
  ASSERT_EQ(l.document.components.size(), p.document.components.size());
}

}  // namespace
}  // namespace tvx
