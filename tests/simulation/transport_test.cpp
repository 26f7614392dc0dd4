// The transport pass: levels along wires and wire colours, for both generations.
#include <gtest/gtest.h>

#include <vector>

#include "platform/drawing.h"
#include "wiring/send_pin_state.h"
#include "simulation/switches.h"
#include "support/workspace_fixture.h"
#include "wiring/first_generation.h"

namespace tvx {
namespace {

using testing::Workspace;

Polyline& Drawing(Object* wire) { return *wire->Get<Polyline>(); }

TEST(Transport, OneOutputFeedsAllItsWiresAndColoursThemTogether) {
  Workspace ws;
  Object* t = ws.Place("ToggleButton");
  std::vector<Object*> gates, wires;
  for (int i = 0; i < 3; ++i) {
    gates.push_back(ws.Place("Buffer", {5, 4.0f * static_cast<float>(i), 0}));
    wires.push_back(ws.Wire(t, "Out", gates.back(), "A"));
    ASSERT_NE(wires.back(), nullptr);
  }
  ws.Step();
  for (Object* w : wires) {
    EXPECT_EQ(Drawing(w).startColor, colors::kWhite);
    EXPECT_EQ(Drawing(w).endColor, colors::kWhite);
  }
  t->Get<ToggleButton>()->Press();
  ws.Step();
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(ws.Level(gates[i], "A")) << i;
    EXPECT_EQ(Drawing(wires[i]).startColor, colors::kGreen) << i;
    EXPECT_EQ(Drawing(wires[i]).endColor, colors::kGreen) << i;
  }
  t->Get<ToggleButton>()->Press();
  ws.Step();
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(ws.Level(gates[i], "A")) << i;
    EXPECT_EQ(Drawing(wires[i]).startColor, colors::kWhite) << i;
  }
}

// A wire made while the output is high keeps its template colours until the first
// pass after it exists, which also overwrites the input's level.
TEST(Transport, NewWireTakesLevelAndColourAtTheFirstPass) {
  Workspace ws;
  Object* high = ws.Place("HighConstant");
  Object* g = ws.Place("Buffer", {5, 0, 0});
  ws.Step();
  ws.SetLevel(g, "A", false);
  Object* wire = ws.Wire(high, "Out", g, "A");
  ASSERT_NE(wire, nullptr);
  const Color before = Drawing(wire).startColor;
  EXPECT_NE(before, colors::kGreen);
  EXPECT_FALSE(ws.Level(g, "A"));
  ws.Step();
  EXPECT_TRUE(ws.Level(g, "A"));
  EXPECT_EQ(Drawing(wire).startColor, colors::kGreen);
  EXPECT_EQ(Drawing(wire).endColor, colors::kGreen);

  // A second wire from the same output, whose level has not changed: coloured too.
  Object* g2 = ws.Place("Buffer", {5, 6, 0});
  Object* second = ws.Wire(high, "Out", g2, "A");
  ASSERT_NE(second, nullptr);
  ws.Step();
  EXPECT_EQ(Drawing(second).startColor, colors::kGreen);
  EXPECT_EQ(Drawing(second).endColor, colors::kGreen);
}

TEST(Transport, InverterFedBackToItselfKeepsToggling) {
  Workspace ws;
  Object* n = ws.Place("NOT");
  ASSERT_NE(ws.Wire(n, "Y", n, "A"), nullptr);
  int changes = 0;
  bool last = ws.Level(n, "Y");
  for (int f = 0; f < 30; ++f) {
    ws.Step();
    changes += ws.Level(n, "Y") != last ? 1 : 0;
    last = ws.Level(n, "Y");
  }
  EXPECT_GE(changes, 15);  // at least every second frame, at most once per frame by construction
}

// The pass follows its Targets list as it changes: after a wire is taken out of the
// list, index 0 is another wire, and the input it no longer feeds keeps its last
// level.
TEST(Transport, FollowsTheTargetsListWhenWiresGo) {
  Workspace ws;
  Object* t = ws.Place("ToggleButton");
  Object* first = ws.Place("Buffer", {5, 0, 0});
  Object* second = ws.Place("Buffer", {5, 4, 0});
  Object* w0 = ws.Wire(t, "Out", first, "A");
  ASSERT_NE(w0, nullptr);
  ASSERT_NE(ws.Wire(t, "Out", second, "A"), nullptr);
  t->Get<ToggleButton>()->Press();
  ws.Step();
  auto& targets = ws.Pin(t, "Out")->Get<LineGeneratorV2>()->Targets.Edit();
  targets.erase(targets.begin());
  w0->Destroy();
  t->Get<ToggleButton>()->Press();
  ws.Step(2);
  EXPECT_TRUE(ws.Level(first, "A"));
  EXPECT_FALSE(ws.Level(second, "A"));
}

// Faulty records (a wire or its end destroyed behind the wiring code's back) are
// skipped; the other wires of the same output keep working.
TEST(Transport, SkipsWiresWhoseObjectsAreGone) {
  Workspace ws;
  Object* t = ws.Place("ToggleButton");
  Object* lost = ws.Place("Buffer", {5, 0, 0});
  Object* cut = ws.Place("Buffer", {5, 4, 0});
  Object* kept = ws.Place("Buffer", {5, 8, 0});
  ASSERT_NE(ws.Wire(t, "Out", lost, "A"), nullptr);
  Object* cutWire = ws.Wire(t, "Out", cut, "A");
  ASSERT_NE(cutWire, nullptr);
  ASSERT_NE(ws.Wire(t, "Out", kept, "A"), nullptr);
  ws.Step();
  lost->Destroy();     // the wire still names its pin hole
  cutWire->Destroy();  // still listed in Targets
  ws.Step();
  t->Get<ToggleButton>()->Press();
  ws.Step();
  EXPECT_TRUE(ws.Level(kept, "A"));
  EXPECT_FALSE(ws.Level(cut, "A"));
}

// First generation: a pin hole whose LineGenerator lists its targets, drawn by its
// own polyline.
struct FirstGenPins {
  Object* source;
  std::vector<Object*> targets;
};

FirstGenPins BuildFirstGeneration(Workspace& ws, int targetCount) {
  auto hole = [&](const char* name) {
    Object* pin = ws.scene().CreateObject(name);
    Object* h = ws.scene().CreateObject("PinHole", pin);
    h->Add<PinState>();
    return h;
  };
  FirstGenPins p{hole("Out"), {}};
  Polyline* own = p.source->Add<Polyline>();
  own->startColor = own->endColor = colors::kBlue;
  p.source->Add<LineGenerator>();
  p.source->Add<SendPinState>();
  for (int i = 0; i < targetCount; ++i) p.targets.push_back(hole("In"));
  return p;
}

TEST(FirstGenerationTransport, CopiesToEveryTargetAndColoursItsOwnPolyline) {
  Workspace ws;
  FirstGenPins p = BuildFirstGeneration(ws, 2);
  auto* gen = p.source->Get<LineGenerator>();
  auto* own = p.source->Get<Polyline>();
  auto* level = p.source->Get<PinState>();
  level->pinState = true;
  ws.Step();
  EXPECT_EQ(own->startColor, colors::kBlue);  // no targets: nothing copied, nothing recoloured
  EXPECT_FALSE(p.targets[0]->Get<PinState>()->pinState);

  for (Object* t : p.targets) gen->TargetPos.push_back(t);
  ws.Step();
  for (Object* t : p.targets) EXPECT_TRUE(t->Get<PinState>()->pinState);
  EXPECT_EQ(own->startColor, colors::kGreen);
  EXPECT_EQ(own->endColor, colors::kGreen);

  level->pinState = false;
  p.targets[0]->Destroy();  // a gone target is skipped
  ws.Step(2);
  EXPECT_FALSE(p.targets[1]->Get<PinState>()->pinState);
  EXPECT_EQ(own->startColor, colors::kWhite);
}

}  // namespace
}  // namespace tvx
