// The catalogue's rows, what each template builds, and the factory by type name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/drawing.h"
#include "simulation/clocks.h"
#include "simulation/decoder_displays.h"
#include "simulation/flip_flops.h"
#include "simulation/gates.h"
#include "simulation/mux_adder.h"
#include "wiring/send_pin_state_v2.h"
#include "simulation/switches.h"
#include "support/workspace_fixture.h"
#include "wiring/destroy_component.h"
#include "wiring/pin_sprite_controller.h"
#include "workspace/drag.h"

namespace tvx {
namespace {

using testing::Workspace;
using Names = std::vector<std::string>;

// The kind's behaviour on a component, and the pin hole lists it was handed.
struct KindProbe {
  // Tells whether the object carries this kind's behaviour. It has to hold before the two list
  // functions are called, because they dereference the behaviour unchecked.
  bool (*present)(Object*);
  std::vector<ObjRef> (*inputs)(Object*);
  std::vector<ObjRef> (*outputs)(Object*);  // output pin holes only (display images excluded)
};

// Builds the probe for a kind whose lists are named Inputs and Outputs. The lambdas capture
// nothing, K being fixed at compile time, so they convert to the plain function pointers of
// KindProbe.
template <class K>
KindProbe Probe() {
  return {[](Object* o) { return o->Get<K>() != nullptr; },
          [](Object* o) -> std::vector<ObjRef> {
            // A kind without an Inputs member gives an empty list. The discarded branch is not
            // instantiated, so the template still compiles for such a kind.
            if constexpr (requires(K k) { k.Inputs; }) return o->Get<K>()->Inputs;
            else return {};
          },
          [](Object* o) -> std::vector<ObjRef> {
            // This display has an Outputs member too, but it holds the seven segment images, which
            // must not be checked as pin holes.
            if constexpr (std::is_same_v<K, RedSevenSegmentDisplay>) return {};
            else return o->Get<K>()->Outputs;
          }};
}

// The matrix keeps its input holes in Input and its LEDs in Output, so it does not fit the member
// names Probe reads. It reports no output holes, since the LEDs are images.
KindProbe MatrixProbe() {
  return {[](Object* o) { return o->Get<Red8x8LedMatrixDisplay>() != nullptr; },
          [](Object* o) { return o->Get<Red8x8LedMatrixDisplay>()->Input; },
          [](Object*) { return std::vector<ObjRef>{}; }};
}

struct Row {
  // The placed object's name, its CompoName and its sprite id must all equal this text.
  const char* type;
  // Cannot be derived from the type: the endings vary between "obj" and "Obj", and 4X1MUX has
  // MUX4X1obj.
  const char* field;
  // The order counts. Position i is compared with the catalogue's pin list, with the component's
  // children and with the behaviour's own list.
  Names inputs, outputs;
  KindProbe kind;
};

// kSegs names the decoder's outputs and the display's inputs, and by index it also gives the
// sprite ids "Segment.a" to "Segment.g".
const Names kAB{"A", "B"}, kQ{"Q", "NotQ"}, kOut{"Out"}, kSegs{"a", "b", "c", "d", "e", "f", "g"};

// Every kind, with the template field and the pin names project files store.
const std::vector<Row>& Rows() {
  // Built on the first call, which comes from a test body, so the namespace-scope name lists
  // copied into it are already constructed.
  static const std::vector<Row> rows = {
      {"AND", "ANDobj", kAB, {"Y"}, Probe<AndGate>()},
      {"Buffer", "Bufferobj", {"A"}, {"Y"}, Probe<Buffer>()},
      {"Dff", "Dffobj", {"D", "Set", "Reset", "Clock"}, kQ, Probe<DFlipFliop>()},
      {"XNOR", "XNORobj", kAB, {"Y"}, Probe<EXNOR>()},
      {"JKff", "JKffobj", {"Set", "Reset", "Clock", "J", "K"}, kQ, Probe<JKFlipFlop>()},
      {"NAND", "NANDobj", kAB, {"Y"}, Probe<NAND>()},
      {"NOR", "NORobj", kAB, {"Y"}, Probe<NOR>()},
      {"NOT", "NOTobj", {"A"}, {"Y"}, Probe<NotGate>()},
      {"OneBitFullAdder", "Onebitfulladderobj", {"A", "B", "CarryIn"}, {"Sum", "CarryOut"}, Probe<OneBitFullAdder>()},
      {"OneBitMonitor", "Onebitmonitorobj", {"In"}, {}, Probe<OneBitMonitor>()},
      {"OR", "ORobj", kAB, {"Y"}, Probe<OrGate>()},
      {"PulseGen1Hz", "PulseGen1Hzobj", {}, kOut, Probe<PulseGen1Hz>()},
      {"SRff", "SRffobj", {"S", "R", "Clock"}, kQ, Probe<SRFlipFlop>()},
      {"ToggleButton", "ToggleButtonobj", {}, kOut, Probe<ToggleButton>()},
      {"XOR", "XORobj", kAB, {"Y"}, Probe<XOR>()},
      {"4X1MUX", "MUX4X1obj", {"D0", "D1", "D2", "D3", "S0", "S1"}, {"Y"}, Probe<MUX4X1>()},
      {"4X1DEMUX", "DEMUX4X1obj", {"D", "S0", "S1"}, {"Y0", "Y1", "Y2", "Y3"}, Probe<DEMUX4X1>()},
      {"BCDto7segmentDecoder", "Bcdtosevensegmentdecoderobj", {"B8", "B4", "B2", "B1"}, kSegs,
       Probe<BCDtoSevenSegDecoder>()},
      {"RedSevenSegmentDisplay", "RedSevenSegmentDisplayobj", kSegs, {}, Probe<RedSevenSegmentDisplay>()},
      {"Red8x8LedMatrixDisplay", "RedLedMatrixDisplayobj",
       {"R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7"}, {},
       MatrixProbe()},
      {"PulseGen0p2Hz", "PulseGen0p2Hzobj", {}, kOut, Probe<PulseGen0p2Hz>()},
      {"PulseGen0p5Hz", "PulseGen0p5Hzobj", {}, kOut, Probe<PulseGen0p5Hz>()},
      {"PulseGen2Hz", "PulseGen2Hzobj", {}, kOut, Probe<PulseGen2Hz>()},
      {"PulseGen5Hz", "PulseGen5Hzobj", {}, kOut, Probe<PulseGen5Hz>()},
      {"PulseGen10Hz", "PulseGen10Hzobj", {}, kOut, Probe<PulseGen10Hz>()},
      {"LowConstant", "LowConstantObj", {}, kOut, Probe<LowConstant>()},
      {"HighConstant", "HighConstantObj", {}, kOut, Probe<HighConstant>()},
      {"Tff", "TffObj", {"Set", "Reset", "Clock", "T"}, kQ, Probe<TFlipFlop>()},
  };
  return rows;
}

TEST(Catalogue, EveryRowHoldsItsFieldAndPins) {
  // The types in Rows() are all distinct, so equal sizes and a successful lookup for each row mean
  // that no catalogue entry goes unchecked. A new kind fails here until it gets a row.
  ASSERT_EQ(Catalogue().size(), Rows().size());
  for (const Row& row : Rows()) {
    const CatalogueEntry* e = FindCatalogueEntry(row.type);
    ASSERT_NE(e, nullptr) << row.type;
    EXPECT_EQ(e->fieldName, row.field) << row.type;
    EXPECT_EQ(Names(e->inputPins.begin(), e->inputPins.end()), row.inputs) << row.type;
    EXPECT_EQ(Names(e->outputPins.begin(), e->outputPins.end()), row.outputs) << row.type;
    EXPECT_NE(e->attach, nullptr) << row.type;  // a row without its behaviour would fail only when placed
  }
}

// One pin object and its pin hole, as every template builds them.
void ExpectPin(Object* component, size_t childIndex, const std::string& name, bool input, const ObjRef& listed) {
  const std::string where = component->name() + "/" + name;
  Object* pin = component->child(childIndex);
  // A fatal check returns from this helper only; the caller still goes on to the next pin.
  ASSERT_NE(pin, nullptr) << where;
  EXPECT_EQ(pin->name(), name) << where;
  ASSERT_NE(pin->Get<PinMargins>(), nullptr) << where;
  EXPECT_EQ(pin->Get<PinMargins>()->PinDirection, input ? "Left" : "Right") << where;
  Object* hole = pin->child(0);
  ASSERT_NE(hole, nullptr) << where;
  EXPECT_EQ(hole->name(), "PinHole") << where;
  // Compares identity, not names, because the behaviour finds its pins by index. For
  // OneBitFullAdder, entry 2 of the input list has to be the very hole under "CarryIn"; two
  // swapped entries would pass every other check here.
  EXPECT_TRUE(listed.get() == hole) << where << " is not at its index in the behaviour's list";
  ASSERT_NE(hole->Get<PinState>(), nullptr) << where;
  EXPECT_FALSE(hole->Get<PinState>()->pinState) << where;
  ASSERT_NE(hole->Get<PinSpecification>(), nullptr) << where;
  EXPECT_EQ(hole->Get<PinSpecification>()->Status, input ? "INPUT" : "OUTPUT") << where;
  // A fresh hole holds the four-letter text "Null", neither an empty string nor a null pointer.
  EXPECT_EQ(hole->Get<PinSpecification>()->isInputConnectedAnyOutput, "Null") << where;
  ASSERT_NE(hole->Get<Connectedto>(), nullptr) << where;
  EXPECT_EQ(hole->Get<Connectedto>()->position, -1) << where;
  ASSERT_NE(hole->Get<LineGeneratorV2>(), nullptr) << where;
  EXPECT_TRUE(static_cast<bool>(hole->Get<LineGeneratorV2>()->Line)) << where;
  // Checks both directions: an output hole without the sender fails, and so does an input hole
  // that has one.
  EXPECT_EQ(hole->Get<SendPinStateV2>() != nullptr, !input) << where;
  EXPECT_NE(hole->Get<PinClick>(), nullptr) << where;
  EXPECT_NE(hole->Get<PinSpriteController>(), nullptr) << where;
  ASSERT_NE(hole->Get<Sprite>(), nullptr) << where;
  EXPECT_EQ(hole->Get<Sprite>()->id, "Pin.Normal") << where;
  EXPECT_EQ(hole->Get<Sprite>()->tint, colors::kWhite) << where;
  EXPECT_EQ(hole->hitLayer, HitLayer::Pin) << where;
}

TEST(Catalogue, EveryTemplateBuildsItsKind) {
  Workspace ws;
  for (const Row& row : Rows()) {
    Object* c = ws.Place(row.type);
    ASSERT_NE(c, nullptr) << row.type;
    EXPECT_EQ(c->name(), row.type);
    ASSERT_NE(c->Get<ComponentName>(), nullptr) << row.type;
    EXPECT_EQ(c->Get<ComponentName>()->CompoName, row.type);
    ASSERT_NE(c->Get<Sprite>(), nullptr) << row.type;
    EXPECT_EQ(c->Get<Sprite>()->id, row.type);
    EXPECT_EQ(c->hitLayer, HitLayer::Body) << row.type;
    EXPECT_NE(c->Get<ConnectorObject>(), nullptr) << row.type;
    EXPECT_NE(c->Get<DestroyComponent>(), nullptr) << row.type;
    EXPECT_NE(c->Get<Drag>(), nullptr) << row.type;
    // Fatal, because the probe's list functions below would otherwise dereference a null
    // behaviour.
    ASSERT_TRUE(row.kind.present(c)) << row.type << " lacks its kind's behaviour";

    const std::vector<ObjRef> ins = row.kind.inputs(c);
    const std::vector<ObjRef> outs = row.kind.outputs(c);
    // The sizes must agree before the loops below index ins and outs by the row's positions.
    ASSERT_EQ(ins.size(), row.inputs.size()) << row.type;
    ASSERT_EQ(outs.size(), row.outputs.size()) << row.type;
    // One counter runs through inputs and then outputs, as the pins are the component's first
    // children in that order. For Dff the inputs are children 0 to 3, and Q and NotQ are 4 and 5.
    // Segment images and LEDs are children as well, so they have to come after the pins.
    size_t child = 0;
    for (size_t i = 0; i < row.inputs.size(); ++i) ExpectPin(c, child++, row.inputs[i], true, ins[i]);
    for (size_t i = 0; i < row.outputs.size(); ++i) ExpectPin(c, child++, row.outputs[i], false, outs[i]);
    ASSERT_NE(c->Get<ComponentOutputs>(), nullptr) << row.type;
    // Holds the same holes in the same order. On kinds without output pins, the displays included,
    // the record is still present but empty.
    EXPECT_EQ(c->Get<ComponentOutputs>()->Outputs, outs) << row.type;

    // Pins face outward from the body: inputs on its left edge, outputs on its right.
    const Vec3 body = c->WorldPosition();
    // Uses world positions because a hole hangs under its pin object, so its local position is not
    // relative to the body.
    for (const ObjRef& in : ins) EXPECT_LT(in->WorldPosition().x, body.x) << row.type;
    for (const ObjRef& out : outs) EXPECT_GT(out->WorldPosition().x, body.x) << row.type;
  }
}

TEST(Catalogue, DisplaysDriveTheirOwnImages) {
  Workspace ws;
  auto* seven = ws.Place("RedSevenSegmentDisplay")->Get<RedSevenSegmentDisplay>();
  ASSERT_EQ(seven->Outputs.size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    // The images hang directly under the display, without the pin object that stands between a
    // component and a hole.
    EXPECT_EQ(seven->Outputs[i]->parent(), seven->object());
    EXPECT_EQ(seven->Outputs[i]->Get<Sprite>()->id, "Segment." + kSegs[i]);
  }
  auto* matrix = ws.Place("Red8x8LedMatrixDisplay")->Get<Red8x8LedMatrixDisplay>();
  ASSERT_EQ(matrix->Output.size(), 64u);
  for (const ObjRef& led : matrix->Output) {
    EXPECT_EQ(led->parent(), matrix->object());
    EXPECT_EQ(led->Get<Sprite>()->id, "Led");
  }
  // LED (r, c) at index 8r + c: row 0 on top, column 0 on the left.
  EXPECT_GT(matrix->Output[0]->WorldPosition().y, matrix->Output[8]->WorldPosition().y);
  // Index 1 is row 0, column 1, and index 8 is row 1, column 0, so the two comparisons fix both
  // axes.
  EXPECT_LT(matrix->Output[0]->WorldPosition().x, matrix->Output[1]->WorldPosition().x);
}

TEST(ComponentFactory, MatchesTypeNamesExactly) {
  struct Case {
    const char* name;
    bool creates;
  };
  // The near misses differ only in letter case or one space: "BCDto7SegmentDecoder" is refused for
  // its capital S alone.
  const Case cases[] = {{"and", false},  {"AND ", false}, {" AND", false},   {"", false},
                        {"Not", false},  {"4x1MUX", false}, {"BCDto7SegmentDecoder", false},
                        {"AND", true},   {"4X1MUX", true},  {"BCDto7segmentDecoder", true}};
  for (const auto& c : cases) {
    // A new workspace for each case lets the list and the project start empty, so the expected
    // counts are plainly 0 or 1.
    Workspace ws;
    Object* made = GenerateCompo(ws.scene(), ws.templates(), ws.ComponentObj, c.name, 0, 0, 0);
    EXPECT_EQ(made != nullptr, c.creates) << '"' << c.name << '"';
    // A refused name must leave nothing behind, neither an entry in the list nor a child under the
    // project.
    EXPECT_EQ(ws.ComponentObj.size(), c.creates ? 1u : 0u) << '"' << c.name << '"';
    EXPECT_EQ(ws.scene().FindWithTag("Project")->childCount(), c.creates ? 1u : 0u) << '"' << c.name << '"';
  }
}

TEST(ComponentFactory, SkipsUnknownNamesAndKeepsOrder) {
  Workspace ws;
  // The unknown name leaves no gap or null entry: "OR" lands at index 1, not 2.
  for (const char* name : {"NOT", "UNKNOWN", "OR"}) GenerateCompo(ws.scene(), ws.templates(), ws.ComponentObj, name, 0, 0, 0);
  ASSERT_EQ(ws.ComponentObj.size(), 2u);
  EXPECT_EQ(ws.ComponentObj[0]->Get<ComponentName>()->CompoName, "NOT");
  EXPECT_EQ(ws.ComponentObj[1]->Get<ComponentName>()->CompoName, "OR");
  Object* project = ws.scene().FindWithTag("Project");
  ASSERT_EQ(project->childCount(), 2u);
  // The list and the project's children run in parallel, entry i and child i being the same
  // object.
  EXPECT_EQ(project->child(0), ws.ComponentObj[0].get());
  EXPECT_EQ(project->child(1), ws.ComponentObj[1].get());
}

TEST(ComponentFactory, PlacesAtTheWorldPositionWhereverTheProjectIs) {
  Workspace ws;
  Object* project = ws.scene().FindWithTag("Project");
  // Offset and scale make world and local coordinates differ. World (2, -3, 1) is local (-4, 0.5,
  // -2) under this project; written as a local position it would end up at world (14, -10, 4).
  project->SetLocalPosition({10, -4, 3});
  project->SetLocalScale({2, 2, 1});
  Object* c = GenerateCompo(ws.scene(), ws.templates(), ws.ComponentObj, "XOR", 2, -3, 1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->parent(), project);
  EXPECT_EQ(c->WorldPosition(), (Vec3{2, -3, 1}));
}

// Components are independent: each instance has its own pins and levels.
TEST(ComponentFactory, InstancesShareNothing) {
  Workspace ws;
  Object* a = ws.Place("NOT");
  Object* b = ws.Place("NOT", {0, 5, 0});
  // Only the first gate's input is raised. The second keeps its low input and so shows a high Y,
  // which a shared pin state would prevent.
  ws.SetLevel(a, "A", true);
  ws.Step();
  EXPECT_FALSE(ws.Level(a, "Y"));
  EXPECT_TRUE(ws.Level(b, "Y"));
  EXPECT_NE(ws.Pin(a, "A"), ws.Pin(b, "A"));
}

}  // namespace
}  // namespace tvx
