/*
 * Turns a constant table of component kinds into templates that build complete components, ready
 * for wiring. A table row ties a type name to a template field and to pin names, and ShapeOf adds
 * the body size and the step that attaches the behaviour. MakeComponentTemplates stores one
 * builder per row. When a builder runs, BuildComponent makes the body, then the pins, then passes
 * the pin holes to the kind's behaviour, and last adds the behaviours all kinds share.
 */
#include "simulation/catalogue.h"

#include <string>
#include <vector>

#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "simulation/clocks.h"
#include "simulation/decoder_displays.h"
#include "simulation/flip_flops.h"
#include "simulation/gates.h"
#include "simulation/mux_adder.h"
#include "simulation/pin_records.h"
#include "simulation/send_pin_state_v2.h"
#include "simulation/switches.h"
#include "wiring/destroy_component.h"
#include "wiring/line_generator_v2.h"
#include "wiring/pin_click.h"
#include "wiring/pin_sprite_controller.h"
#include "wiring/wire_template.h"
#include "workspace/drag.h"

namespace tvx {

namespace {

// ---- pin names, as project files store them ----
constexpr std::string_view kAB[] = {"A", "B"};
// In each of these lists a name's position is the pin's index in the behaviour's list and also its
// place in the column, counted from the top. Reordering a list therefore rewires the behaviour as
// well as moving the pins.
constexpr std::string_view kA[] = {"A"};
constexpr std::string_view kY[] = {"Y"};
constexpr std::string_view kOut[] = {"Out"};
constexpr std::string_view kIn[] = {"In"};
constexpr std::string_view kQ[] = {"Q", "NotQ"};
// The flip-flops do not share one input order: Clock is index 3 here but index 2 in the three
// lists below.
constexpr std::string_view kDff[] = {"D", "Set", "Reset", "Clock"};
constexpr std::string_view kJKff[] = {"Set", "Reset", "Clock", "J", "K"};
constexpr std::string_view kSRff[] = {"S", "R", "Clock"};
constexpr std::string_view kTff[] = {"Set", "Reset", "Clock", "T"};
constexpr std::string_view kAdderIn[] = {"A", "B", "CarryIn"};
constexpr std::string_view kAdderOut[] = {"Sum", "CarryOut"};
constexpr std::string_view kMuxIn[] = {"D0", "D1", "D2", "D3", "S0", "S1"};
constexpr std::string_view kDemuxIn[] = {"D", "S0", "S1"};
constexpr std::string_view kDemuxOut[] = {"Y0", "Y1", "Y2", "Y3"};
constexpr std::string_view kBcdIn[] = {"B8", "B4", "B2", "B1"};
// Serves as the decoder's outputs, the display's inputs and the names of the segment images, so
// index i means the same segment in all three.
constexpr std::string_view kSegments[] = {"a", "b", "c", "d", "e", "f", "g"};
constexpr std::string_view kMatrixIn[] = {"R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7",
                                          "C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7"};

// An empty list makes the pin loops run zero times, which is how sources get no inputs and
// displays no outputs.
constexpr std::span<const std::string_view> kNoPins{};

// The type name does more than identify a row: it selects the case in ShapeOf and becomes the
// body's sprite id and the component's CompoName. A new or renamed row needs a matching case
// there.
constexpr std::array<CatalogueEntry, kCatalogueSize> kCatalogue{{
    {"AND", "ANDobj", &ComponentTemplates::ANDobj, kAB, kY},
    {"Buffer", "Bufferobj", &ComponentTemplates::Bufferobj, kA, kY},
    {"Dff", "Dffobj", &ComponentTemplates::Dffobj, kDff, kQ},
    {"XNOR", "XNORobj", &ComponentTemplates::XNORobj, kAB, kY},
    {"JKff", "JKffobj", &ComponentTemplates::JKffobj, kJKff, kQ},
    {"NAND", "NANDobj", &ComponentTemplates::NANDobj, kAB, kY},
    {"NOR", "NORobj", &ComponentTemplates::NORobj, kAB, kY},
    {"NOT", "NOTobj", &ComponentTemplates::NOTobj, kA, kY},
    {"OneBitFullAdder", "Onebitfulladderobj", &ComponentTemplates::Onebitfulladderobj, kAdderIn, kAdderOut},
    {"OneBitMonitor", "Onebitmonitorobj", &ComponentTemplates::Onebitmonitorobj, kIn, kNoPins},
    {"OR", "ORobj", &ComponentTemplates::ORobj, kAB, kY},
    {"PulseGen1Hz", "PulseGen1Hzobj", &ComponentTemplates::PulseGen1Hzobj, kNoPins, kOut},
    {"SRff", "SRffobj", &ComponentTemplates::SRffobj, kSRff, kQ},
    {"ToggleButton", "ToggleButtonobj", &ComponentTemplates::ToggleButtonobj, kNoPins, kOut},
    {"XOR", "XORobj", &ComponentTemplates::XORobj, kAB, kY},
    {"4X1MUX", "MUX4X1obj", &ComponentTemplates::MUX4X1obj, kMuxIn, kY},
    {"4X1DEMUX", "DEMUX4X1obj", &ComponentTemplates::DEMUX4X1obj, kDemuxIn, kDemuxOut},
    {"BCDto7segmentDecoder", "Bcdtosevensegmentdecoderobj", &ComponentTemplates::Bcdtosevensegmentdecoderobj,
     kBcdIn, kSegments},
    {"RedSevenSegmentDisplay", "RedSevenSegmentDisplayobj", &ComponentTemplates::RedSevenSegmentDisplayobj,
     kSegments, kNoPins},
    {"Red8x8LedMatrixDisplay", "RedLedMatrixDisplayobj", &ComponentTemplates::RedLedMatrixDisplayobj, kMatrixIn,
     kNoPins},
    {"PulseGen0p2Hz", "PulseGen0p2Hzobj", &ComponentTemplates::PulseGen0p2Hzobj, kNoPins, kOut},
    {"PulseGen0p5Hz", "PulseGen0p5Hzobj", &ComponentTemplates::PulseGen0p5Hzobj, kNoPins, kOut},
    {"PulseGen2Hz", "PulseGen2Hzobj", &ComponentTemplates::PulseGen2Hzobj, kNoPins, kOut},
    {"PulseGen5Hz", "PulseGen5Hzobj", &ComponentTemplates::PulseGen5Hzobj, kNoPins, kOut},
    {"PulseGen10Hz", "PulseGen10Hzobj", &ComponentTemplates::PulseGen10Hzobj, kNoPins, kOut},
    {"LowConstant", "LowConstantObj", &ComponentTemplates::LowConstantObj, kNoPins, kOut},
    {"HighConstant", "HighConstantObj", &ComponentTemplates::HighConstantObj, kNoPins, kOut},
    {"Tff", "TffObj", &ComponentTemplates::TffObj, kTff, kQ},
}};

// ---- building one component ----

constexpr float kPinPitch = 1.0f;     // world units between neighbouring pins
// With pins 1 apart, hit boxes 0.7 wide leave 0.3 between neighbours, so they do not overlap.
constexpr float kPinHoleHalf = 0.35f;  // hit box half size of a pin hole
constexpr Color kUnlitSegment{0.22f, 0.22f, 0.22f, 1};

// Holds the pin holes, not the pin objects that are their parents. It lives only while one
// component is being built.
struct Pins {
  std::vector<ObjRef> inputs;   // pin holes, in index order
  std::vector<ObjRef> outputs;  // likewise
};

// Hands the kind's behaviour its pin lists (and builds any images it drives). The
// input list may be taken; the output list must stay (ComponentOutputs gets it).
using AttachKind = void (*)(Object* component, Pins& pins);

// A value-initialised shape has a zero body and a null attach step; ShapeOf returns that for a
// name it does not know.
struct KindShape {
  Vec2 body;  // sprite size in world units
  AttachKind attach;
};

// Fits any behaviour with an Outputs list. The requires test drops the input line for a kind that
// has no Inputs member, so one template covers both sorts. Inputs can be moved because nothing
// reads them afterwards, while outputs are copied because BuildComponent still needs them.
template <class K>
void AttachLists(Object* c, Pins& p) {
  K* k = c->Add<K>();
  if constexpr (requires { k->Inputs; }) k->Inputs = std::move(p.inputs);
  k->Outputs = p.outputs;
}

// Segment images of a digit drawn right of the input column: a top, b upper right,
// c lower right, d bottom, e lower left, f upper left, g middle.
void AttachSevenSegment(Object* c, Pins& p) {
  struct Seg {
    Vec3 at;
    Vec2 size;
  };
  constexpr Vec2 kH{1.8f, 0.35f}, kV{0.35f, 1.8f};
  // Listed in the order of kSegments, since the loop pairs the two by index. Gaps are even: an
  // upright covers 0.3 to 2.1 in height, the middle bar ends at 0.175 and the top bar begins at
  // 2.225, which leaves 0.125 at either end.
  const Seg segs[7] = {{{0.5f, 2.4f, 0}, kH},  {{1.5f, 1.2f, 0}, kV},   {{1.5f, -1.2f, 0}, kV}, {{0.5f, -2.4f, 0}, kH},
                       {{-0.5f, -1.2f, 0}, kV}, {{-0.5f, 1.2f, 0}, kV}, {{0.5f, 0, 0}, kH}};
  std::vector<ObjRef> images;
  for (size_t i = 0; i < 7; ++i) {
    std::string id = "Segment." + std::string(kSegments[i]);
    Object* img = c->scene().CreateObject(id, c);
    img->SetLocalPosition(segs[i].at);
    Sprite* s = img->Add<Sprite>();
    s->id = id;
    s->size = segs[i].size;
    s->tint = kUnlitSegment;
    s->sortingOrder = 1;
    images.push_back(img);
  }
  // Here Outputs takes the segment images, not pins. The kind has no output pins, so p.outputs
  // stays empty for ComponentOutputs.
  auto* d = c->Add<RedSevenSegmentDisplay>();
  d->color = kUnlitSegment;
  d->Inputs = p.inputs;
  d->Outputs = std::move(images);
}

// 64 LEDs in an 8x8 grid right of the input column, row 0 at the top.
void AttachLedMatrix(Object* c, Pins& p) {
  std::vector<ObjRef> leds;
  leds.reserve(64);
  for (int r = 0; r < 8; ++r)
    for (int col = 0; col < 8; ++col) {
      // LEDs are numbered row by row, and the list has the same order: row 2, column 3 is Led19,
      // at x 0.25 and y 1.5.
      Object* led = c->scene().CreateObject("Led" + std::to_string(8 * r + col), c);
      // Columns run from -2.75 to 4.25. With LEDs 0.8 wide the grid covers -3.15 to 4.65, inside a
      // body that reaches from -5 to 5 and well clear of the pins on its left edge.
      led->SetLocalPosition({-2.75f + static_cast<float>(col), 3.5f - static_cast<float>(r), 0});
      Sprite* s = led->Add<Sprite>();
      s->id = "Led";
      s->size = {0.8f, 0.8f};
      s->tint = colors::kBlack;
      s->sortingOrder = 1;
      leds.push_back(led);
    }
  // This behaviour's lists are called Input and Output, so AttachLists does not fit it. Inputs 0
  // to 7 are R0 to R7, and 8 to 15 are C0 to C7.
  auto* m = c->Add<Red8x8LedMatrixDisplay>();
  m->Input = p.inputs;
  m->Output = std::move(leds);
}

// Bodies are one unit taller than their longer pin column, so pins one unit apart
// keep at least half a unit of body above and below them.
constexpr Vec2 kGate{3, 3}, kSmallGate{3, 2}, kSource{2, 2}, kClockSource{3, 2};

// Matches the whole name exactly. Heights follow the longer pin column: the multiplexer's 6 inputs
// give 7, the decoder's 7 outputs give 8 and the matrix's 16 inputs give 17. Adding a pin to a
// kind means raising its height here too.
KindShape ShapeOf(std::string_view type) {
  if (type == "AND") return {kGate, AttachLists<AndGate>};
  if (type == "Buffer") return {kSmallGate, AttachLists<Buffer>};
  if (type == "Dff") return {{4, 5}, AttachLists<DFlipFliop>};
  if (type == "XNOR") return {kGate, AttachLists<EXNOR>};
  if (type == "JKff") return {{4, 6}, AttachLists<JKFlipFlop>};
  if (type == "NAND") return {kGate, AttachLists<NAND>};
  if (type == "NOR") return {kGate, AttachLists<NOR>};
  if (type == "NOT") return {kSmallGate, AttachLists<NotGate>};
  if (type == "OneBitFullAdder") return {{4, 4}, AttachLists<OneBitFullAdder>};
  if (type == "OneBitMonitor") return {kSource, AttachLists<OneBitMonitor>};
  if (type == "OR") return {kGate, AttachLists<OrGate>};
  if (type == "PulseGen1Hz") return {kClockSource, AttachLists<PulseGen1Hz>};
  if (type == "SRff") return {{4, 4}, AttachLists<SRFlipFlop>};
  if (type == "ToggleButton") return {kSource, AttachLists<ToggleButton>};
  if (type == "XOR") return {kGate, AttachLists<XOR>};
  if (type == "4X1MUX") return {{4, 7}, AttachLists<MUX4X1>};
  if (type == "4X1DEMUX") return {{4, 5}, AttachLists<DEMUX4X1>};
  if (type == "BCDto7segmentDecoder") return {{4, 8}, AttachLists<BCDtoSevenSegDecoder>};
  if (type == "RedSevenSegmentDisplay") return {{5, 8}, AttachSevenSegment};
  if (type == "Red8x8LedMatrixDisplay") return {{10, 17}, AttachLedMatrix};
  if (type == "PulseGen0p2Hz") return {kClockSource, AttachLists<PulseGen0p2Hz>};
  if (type == "PulseGen0p5Hz") return {kClockSource, AttachLists<PulseGen0p5Hz>};
  if (type == "PulseGen2Hz") return {kClockSource, AttachLists<PulseGen2Hz>};
  if (type == "PulseGen5Hz") return {kClockSource, AttachLists<PulseGen5Hz>};
  if (type == "PulseGen10Hz") return {kClockSource, AttachLists<PulseGen10Hz>};
  if (type == "LowConstant") return {kSource, AttachLists<LowConstant>};
  if (type == "HighConstant") return {kSource, AttachLists<HighConstant>};
  if (type == "Tff") return {{4, 5}, AttachLists<TFlipFlop>};
  // BuildComponent calls the attach step without a null check, so each type name in the table must
  // be matched above.
  return {};
}

// A pin object with its pin hole. Only output pin holes carry the transport pass:
// wires always leave from outputs, so an input's pass would find no wires anyway.
Object* MakePin(Scene& s, Object* component, std::string_view name, bool input, Vec3 at, const Template& wire) {
  Object* pin = s.CreateObject(std::string(name), component);
  pin->SetLocalPosition(at);
  pin->ReserveBehaviours(1);
  pin->Add<PinMargins>()->PinDirection = input ? "Left" : "Right";

  Object* hole = s.CreateObject("PinHole", pin);
  // Matches the behaviours added below: seven on every hole, and SendPinStateV2 as the eighth on
  // outputs. Keep the numbers in step when adding one.
  hole->ReserveBehaviours(input ? 7 : 8);
  hole->Add<PinState>();
  hole->Add<PinSpecification>()->Status = input ? "INPUT" : "OUTPUT";
  hole->Add<Connectedto>();
  hole->Add<LineGeneratorV2>()->Line = wire;
  if (!input) hole->Add<SendPinStateV2>();
  hole->Add<PinClick>();
  hole->Add<PinSpriteController>();
  Sprite* sprite = hole->Add<Sprite>();
  sprite->id = "Pin.Normal";
  sprite->tint = colors::kWhite;
  // Sprites take a full size and hit boxes a half size, hence the doubling here; the picture and
  // the clickable area then coincide.
  sprite->size = {2 * kPinHoleHalf, 2 * kPinHoleHalf};
  sprite->sortingOrder = 2;
  hole->SetHitBox(HitLayer::Pin, {kPinHoleHalf, kPinHoleHalf});
  // Callers get the hole rather than the pin, because the hole carries the PinState and the wiring
  // behaviours.
  return hole;
}

// A column of pins one unit apart, centred on the body's middle, index 0 on top.
float PinY(size_t index, size_t count) {
  // Three pins land at 1, 0 and -1, two at 0.5 and -0.5, and a single one at 0. The count becomes
  // a float before 1 is subtracted, so the arithmetic is signed.
  return (static_cast<float>(count) - 1) * 0.5f * kPinPitch - static_cast<float>(index) * kPinPitch;
}

// The component object is created with its final name (the type name, or the
// section number a loader gives it), so the scene indexes it once.
Object* BuildComponent(Scene& s, const CatalogueEntry& entry, const KindShape& shape, const Template& wire,
                       std::string name) {
  Object* c = s.CreateObject(std::move(name));
  // Seven in all: the sprite, the kind's own behaviour and the five added after it.
  c->ReserveBehaviours(7);
  c->ReserveChildren(entry.inputPins.size() + entry.outputPins.size());
  Sprite* body = c->Add<Sprite>();
  body->id = std::string(entry.typeName);
  body->size = shape.body;
  c->SetHitBox(HitLayer::Body, {shape.body.x * 0.5f, shape.body.y * 0.5f});

  Pins pins;
  pins.inputs.reserve(entry.inputPins.size());
  pins.outputs.reserve(entry.outputPins.size());
  // Pins are centred on the body's side edges: a gate 3 wide has its inputs at x -1.5 and its
  // output at 1.5.
  const float left = -shape.body.x * 0.5f, right = shape.body.x * 0.5f;
  for (size_t i = 0; i < entry.inputPins.size(); ++i)
    pins.inputs.push_back(MakePin(s, c, entry.inputPins[i], true, {left, PinY(i, entry.inputPins.size()), 0}, wire));
  for (size_t i = 0; i < entry.outputPins.size(); ++i)
    pins.outputs.push_back(
        MakePin(s, c, entry.outputPins[i], false, {right, PinY(i, entry.outputPins.size()), 0}, wire));

  // Runs after both pin loops, so the behaviour receives complete lists, and before the outputs
  // are moved into ComponentOutputs below, which would leave it an empty list.
  shape.attach(c, pins);
  c->Add<ComponentName>()->CompoName = entry.typeName;
  // One entry per input wire at most: room for them all, so wiring does not grow
  // the lists one step at a time.
  ConnectorObject* arriving = c->Add<ConnectorObject>();
  arriving->Connector.reserve(entry.inputPins.size());
  arriving->ConnectorChild.reserve(entry.inputPins.size());
  arriving->ConnectorPos.reserve(entry.inputPins.size());
  c->Add<ComponentOutputs>()->Outputs = std::move(pins.outputs);
  c->Add<DestroyComponent>();
  c->Add<Drag>();
  return c;
}

}  // namespace

const std::array<CatalogueEntry, kCatalogueSize>& Catalogue() { return kCatalogue; }

// The pointer leads into the constant table, so it stays valid for the whole run and the caller
// does not own it.
const CatalogueEntry* FindCatalogueEntry(std::string_view typeName) {
  for (const CatalogueEntry& e : kCatalogue)
    if (e.typeName == typeName) return &e;
  return nullptr;
}

// Nothing is built here except the templates; components appear when a stored builder is run with
// a scene and a name.
ComponentTemplates MakeComponentTemplates() {
  ComponentTemplates t;
  // One wire template is made for all kinds; each builder keeps a copy and passes it to every pin
  // hole it makes.
  const Template wire = MakeWireTemplate();
  for (const CatalogueEntry& e : kCatalogue) {
    const KindShape shape = ShapeOf(e.typeName);
    // The builders outlive this function, so they capture a pointer to the static row, while the
    // shape and the wire template are captured by value.
    const CatalogueEntry* entry = &e;
    // The row's member pointer picks the field to fill, so two rows naming the same field would
    // leave only the later template.
    t.*e.field = Template(std::string(e.typeName),
                          Template::NamedBuild([entry, shape, wire](Scene& s, std::string name) {
                            return BuildComponent(s, *entry, shape, wire, std::move(name));
                          }));
  }
  return t;
}

}  // namespace tvx
