// The kind table from the outside: every row places, saves and loads as the
// project format stores it, and a row made in a test builds a working part
// without becoming a kind the shipped lookup knows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "components/component_templates.h"
#include "platform/drawing.h"
#include "simulation/component_names.h"
#include "simulation/gates.h"
#include "storage/workspace_fixture.h"
#include "wiring/wire_template.h"

namespace tvx::testing {
namespace {

// Every kind once, each input fed by one constant source: the file then names
// every kind and every input pin, and a reload must rebuild all of them.
TEST(KindRows, EveryKindPlacesSavesAndLoads) {
  StorageWorkspace w;
  w.OpenNew("Kinds");
  Object* source = w.Place("HighConstant", -20, 0);
  std::vector<std::string> types{"HighConstant"}, wires;
  float x = 0;
  for (const CatalogueEntry& row : Catalogue()) {
    SCOPED_TRACE(std::string(row.typeName));
    Object* c = w.Place(std::string(row.typeName), x, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(row.displayName.empty());
    EXPECT_EQ(DisplayName(row.typeName), row.displayName);
    EXPECT_EQ(c->Get<Sprite>()->id, row.typeName);  // the body's picture is looked up by type name
    EXPECT_EQ(c->Get<Sprite>()->size, row.body);
    EXPECT_GE(c->childCount(), row.inputPins.size() + row.outputPins.size());
    const std::string index = std::to_string(types.size());
    types.emplace_back(row.typeName);
    for (std::string_view pin : row.inputPins) {
      w.Connect(source, "Out", c, std::string(pin));
      wires.push_back("0/Out->" + index + "/" + std::string(pin));
    }
    x += 12;
  }
  w.SetMode(EditorModeValue::None());
  ASSERT_TRUE(w.saver().Save());
  const std::string text = *w.ReadProject("Kinds");
  const SavedCircuit saved = SavedCircuit::Of(text);
  std::vector<std::string> savedTypes;
  for (const auto& c : saved.document.components) savedTypes.push_back(c.type);
  EXPECT_EQ(savedTypes, types);
  std::sort(wires.begin(), wires.end());
  EXPECT_EQ(saved.wires, wires);

  StorageWorkspace again;
  again.WriteProject("Kinds", text);
  again.OpenProjectNamed("Kinds");
  EXPECT_FALSE(again.loader().loadFailed) << again.loader().loadFailure;
  EXPECT_FALSE(again.saver().loadIncomplete) << again.saver().loadIncompleteWhy;
  ASSERT_EQ(again.project()->childCount(), types.size());
  for (size_t i = 0; i < types.size(); ++i)
    EXPECT_EQ(again.project()->child(i)->Get<ComponentName>()->CompoName, types[i]) << i;
  ASSERT_TRUE(again.saver().Save());
  EXPECT_EQ(SavedCircuit::Of(*again.ReadProject("Kinds")).wires, wires);
}

// A kind row as a test makes one: its own type name and pins, an inverter for a
// behaviour, no template field (it is in no readers' set).
constexpr std::string_view kProbeIn[] = {"P"};
constexpr std::string_view kProbeOut[] = {"Q"};

void AttachProbe(Object* c, KindPins& pins) {
  auto* k = c->Add<NotGate>();
  k->Inputs = std::move(pins.inputs);
  k->Outputs = pins.outputs;
}

constexpr CatalogueEntry kProbeRow{"TestProbe", "TestProbeobj", nullptr, "Test probe", KindGroup::Blocks,
                                   kProbeIn,    kProbeOut,      {3, 2},  AttachProbe,  KindArt::Not};

TEST(KindRows, RowMadeInATestBuildsAWorkingPartThatSaves) {
  StorageWorkspace w;
  w.OpenNew("Probe");
  const Template probe = MakeComponentTemplate(kProbeRow, MakeWireTemplate());
  ASSERT_TRUE(static_cast<bool>(probe));
  EXPECT_EQ(probe.name(), "TestProbe");

  Object* high = w.Place("HighConstant", -6, 0);
  Object* part = probe.Instantiate(w.scene(), w.project(), /*worldPositionStays=*/false);
  part->SetWorldPosition({0, 0, 0});
  Object* lamp = w.Place("OneBitMonitor", 6, 0);
  EXPECT_EQ(part->name(), "TestProbe");
  EXPECT_EQ(part->Get<ComponentName>()->CompoName, "TestProbe");
  EXPECT_EQ(part->Get<Sprite>()->size, (Vec2{3, 2}));
  ASSERT_NE(w.PinHole(part, "P"), nullptr);
  ASSERT_NE(w.PinHole(part, "Q"), nullptr);
  EXPECT_EQ(part->Get<NotGate>()->Outputs, part->Get<ComponentOutputs>()->Outputs);

  w.Connect(high, "Out", part, "P");
  w.Connect(part, "Q", lamp, "In");
  w.SetMode(EditorModeValue::None());
  w.Frames(4);
  EXPECT_FALSE(w.PinHole(lamp, "In")->Get<PinState>()->pinState);  // high, inverted

  ASSERT_TRUE(w.saver().Save());
  const std::string text = *w.ReadProject("Probe");
  const SavedCircuit saved = SavedCircuit::Of(text);
  ASSERT_EQ(saved.document.components.size(), 3u);
  EXPECT_EQ(saved.document.components[1].type, "TestProbe");
  EXPECT_EQ(saved.wires, (std::vector<std::string>{"0/Out->1/P", "1/Q->2/In"}));

  // Loading goes through the shipped table only: the test's row stays out of it,
  // so the reader builds no part for it and says the file held more than it built.
  EXPECT_EQ(FindCatalogueEntry("TestProbe"), nullptr);
  StorageWorkspace again;
  again.WriteProject("Probe", text);
  again.OpenProjectNamed("Probe");
  EXPECT_EQ(again.project()->FindChild("1"), nullptr);
  EXPECT_TRUE(again.loader().loadFailed || again.saver().loadIncomplete);
}

}  // namespace
}  // namespace tvx::testing
