// The kind table: one row per component kind, in component list order, with the
// attach steps of the kinds whose behaviour needs more than its pin lists.
#include <iterator>
#include <string>

#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "simulation/catalogue.h"
#include "simulation/clocks.h"
#include "simulation/decoder_displays.h"
#include "simulation/flip_flops.h"
#include "simulation/gates.h"
#include "simulation/mux_adder.h"
#include "simulation/switches.h"

namespace tvx {

namespace {

// ---- pin names, as project files store them ----
constexpr std::string_view kAB[] = {"A", "B"};
constexpr std::string_view kA[] = {"A"};
constexpr std::string_view kY[] = {"Y"};
constexpr std::string_view kOut[] = {"Out"};
constexpr std::string_view kIn[] = {"In"};
constexpr std::string_view kQ[] = {"Q", "NotQ"};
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
constexpr std::string_view kSegments[] = {"a", "b", "c", "d", "e", "f", "g"};
constexpr std::string_view kMatrixIn[] = {"R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7",
                                          "C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7"};

constexpr std::span<const std::string_view> kNoPins{};

// ---- attach steps ----

constexpr Color kUnlitSegment{0.22f, 0.22f, 0.22f, 1};

template <class K>
void AttachLists(Object* c, KindPins& p) {
  K* k = c->Add<K>();
  if constexpr (requires { k->Inputs; }) k->Inputs = std::move(p.inputs);
  k->Outputs = p.outputs;
}

// Segment images of a digit drawn right of the input column: a top, b upper right,
// c lower right, d bottom, e lower left, f upper left, g middle.
void AttachSevenSegment(Object* c, KindPins& p) {
  struct Seg {
    Vec3 at;
    Vec2 size;
  };
  constexpr Vec2 kH{1.8f, 0.35f}, kV{0.35f, 1.8f};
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
  auto* d = c->Add<RedSevenSegmentDisplay>();
  d->color = kUnlitSegment;
  d->Inputs = p.inputs;
  d->Outputs = std::move(images);
}

// 64 LEDs in an 8x8 grid right of the input column, row 0 at the top, each row
// level with its row input (R0..R7 are the upper half of the column).
void AttachLedMatrix(Object* c, KindPins& p) {
  std::vector<ObjRef> leds;
  leds.reserve(64);
  for (int r = 0; r < 8; ++r)
    for (int col = 0; col < 8; ++col) {
      Object* led = c->scene().CreateObject("Led" + std::to_string(8 * r + col), c);
      led->SetLocalPosition({-2.75f + static_cast<float>(col), 7.5f - static_cast<float>(r), 0});
      Sprite* s = led->Add<Sprite>();
      s->id = "Led";
      s->size = {0.8f, 0.8f};
      s->tint = colors::kBlack;
      s->sortingOrder = 1;
      leds.push_back(led);
    }
  auto* m = c->Add<Red8x8LedMatrixDisplay>();
  m->Input = p.inputs;
  m->Output = std::move(leds);
}

// ---- the table ----

// Bodies are one unit taller than their longer pin column, so pins one unit apart
// keep at least half a unit of body above and below them.
constexpr Vec2 kGate{3, 3}, kSmallGate{3, 2}, kSource{2, 2}, kClockSource{3, 2};

using T = ComponentTemplates;
using G = KindGroup;
using A = KindArt;

constexpr CatalogueEntry kKinds[] = {
    // type name, template field, display name, group, inputs, outputs, body, attach step, picture
    {"ToggleButton", "ToggleButtonobj", &T::ToggleButtonobj, "Toggle switch", G::Sources, kNoPins, kOut, kSource,
     AttachLists<ToggleButton>, A::Toggle},
    {"HighConstant", "HighConstantObj", &T::HighConstantObj, "Constant 1", G::Sources, kNoPins, kOut, kSource,
     AttachLists<HighConstant>, A::HighConstant},
    {"LowConstant", "LowConstantObj", &T::LowConstantObj, "Constant 0", G::Sources, kNoPins, kOut, kSource,
     AttachLists<LowConstant>, A::LowConstant},
    {"PulseGen0p2Hz", "PulseGen0p2Hzobj", &T::PulseGen0p2Hzobj, "Pulse 0.2 Hz", G::Sources, kNoPins, kOut,
     kClockSource, AttachLists<PulseGen0p2Hz>, A::PulseGen},
    {"PulseGen0p5Hz", "PulseGen0p5Hzobj", &T::PulseGen0p5Hzobj, "Pulse 0.5 Hz", G::Sources, kNoPins, kOut,
     kClockSource, AttachLists<PulseGen0p5Hz>, A::PulseGen},
    {"PulseGen1Hz", "PulseGen1Hzobj", &T::PulseGen1Hzobj, "Pulse 1 Hz", G::Sources, kNoPins, kOut, kClockSource,
     AttachLists<PulseGen1Hz>, A::PulseGen},
    {"PulseGen2Hz", "PulseGen2Hzobj", &T::PulseGen2Hzobj, "Pulse 2 Hz", G::Sources, kNoPins, kOut, kClockSource,
     AttachLists<PulseGen2Hz>, A::PulseGen},
    {"PulseGen5Hz", "PulseGen5Hzobj", &T::PulseGen5Hzobj, "Pulse 5 Hz", G::Sources, kNoPins, kOut, kClockSource,
     AttachLists<PulseGen5Hz>, A::PulseGen},
    {"PulseGen10Hz", "PulseGen10Hzobj", &T::PulseGen10Hzobj, "Pulse 10 Hz", G::Sources, kNoPins, kOut, kClockSource,
     AttachLists<PulseGen10Hz>, A::PulseGen},
    {"AND", "ANDobj", &T::ANDobj, "AND gate", G::Gates, kAB, kY, kGate, AttachLists<AndGate>, A::And},
    {"OR", "ORobj", &T::ORobj, "OR gate", G::Gates, kAB, kY, kGate, AttachLists<OrGate>, A::Or},
    {"NOT", "NOTobj", &T::NOTobj, "NOT gate", G::Gates, kA, kY, kSmallGate, AttachLists<NotGate>, A::Not},
    {"NAND", "NANDobj", &T::NANDobj, "NAND gate", G::Gates, kAB, kY, kGate, AttachLists<NAND>, A::Nand},
    {"NOR", "NORobj", &T::NORobj, "NOR gate", G::Gates, kAB, kY, kGate, AttachLists<NOR>, A::Nor},
    {"XOR", "XORobj", &T::XORobj, "XOR gate", G::Gates, kAB, kY, kGate, AttachLists<XOR>, A::Xor},
    {"XNOR", "XNORobj", &T::XNORobj, "XNOR gate", G::Gates, kAB, kY, kGate, AttachLists<EXNOR>, A::Xnor},
    {"Buffer", "Bufferobj", &T::Bufferobj, "Buffer", G::Gates, kA, kY, kSmallGate, AttachLists<Buffer>, A::Buffer},
    {"Dff", "Dffobj", &T::Dffobj, "D flip-flop", G::Storage, kDff, kQ, {4, 5}, AttachLists<DFlipFliop>, A::Dff},
    {"SRff", "SRffobj", &T::SRffobj, "SR flip-flop", G::Storage, kSRff, kQ, {4, 4}, AttachLists<SRFlipFlop>,
     A::SRff},
    {"JKff", "JKffobj", &T::JKffobj, "JK flip-flop", G::Storage, kJKff, kQ, {4, 6}, AttachLists<JKFlipFlop>,
     A::JKff},
    {"Tff", "TffObj", &T::TffObj, "T flip-flop", G::Storage, kTff, kQ, {4, 5}, AttachLists<TFlipFlop>, A::Tff},
    {"OneBitFullAdder", "Onebitfulladderobj", &T::Onebitfulladderobj, "Full adder", G::Blocks, kAdderIn, kAdderOut,
     {4, 4}, AttachLists<OneBitFullAdder>, A::FullAdder},
    {"4X1MUX", "MUX4X1obj", &T::MUX4X1obj, "4:1 multiplexer", G::Blocks, kMuxIn, kY, {4, 7}, AttachLists<MUX4X1>,
     A::Mux},
    {"4X1DEMUX", "DEMUX4X1obj", &T::DEMUX4X1obj, "1:4 demultiplexer", G::Blocks, kDemuxIn, kDemuxOut, {4, 5},
     AttachLists<DEMUX4X1>, A::Demux},
    {"BCDto7segmentDecoder", "Bcdtosevensegmentdecoderobj", &T::Bcdtosevensegmentdecoderobj, "BCD decoder",
     G::Blocks, kBcdIn, kSegments, {4, 8}, AttachLists<BCDtoSevenSegDecoder>, A::Decoder},
    {"OneBitMonitor", "Onebitmonitorobj", &T::Onebitmonitorobj, "Lamp", G::Outputs, kIn, kNoPins, kSource,
     AttachLists<OneBitMonitor>, A::Monitor},
    {"RedSevenSegmentDisplay", "RedSevenSegmentDisplayobj", &T::RedSevenSegmentDisplayobj, "7-segment display",
     G::Outputs, kSegments, kNoPins, {5, 8}, AttachSevenSegment, A::SevenSegment},
    {"Red8x8LedMatrixDisplay", "RedLedMatrixDisplayobj", &T::RedLedMatrixDisplayobj, "8x8 LED matrix", G::Outputs,
     kMatrixIn, kNoPins, {10, 17}, AttachLedMatrix, A::LedMatrix},
};

// Each template field belongs to exactly one row: as many rows as fields (the
// struct holds nothing but templates), and no field twice.
static_assert(sizeof(ComponentTemplates) == std::size(kKinds) * sizeof(Template),
              "one kind row per ComponentTemplates field");
constexpr bool EachFieldAndTypeNameOnce() {
  for (size_t i = 0; i < std::size(kKinds); ++i)
    for (size_t j = i + 1; j < std::size(kKinds); ++j)
      if (kKinds[i].field == kKinds[j].field || kKinds[i].typeName == kKinds[j].typeName) return false;
  for (const CatalogueEntry& row : kKinds)
    if (row.field == nullptr) return false;
  return true;
}
static_assert(EachFieldAndTypeNameOnce(), "a template field or type name in two kind rows");

// The component list shows each group in one piece.
constexpr bool GroupsTogether() {
  for (size_t i = 1; i < std::size(kKinds); ++i)
    if (kKinds[i].group < kKinds[i - 1].group) return false;
  return true;
}
static_assert(GroupsTogether(), "kind rows out of their list group");

}  // namespace

std::span<const CatalogueEntry> Catalogue() { return kKinds; }

const CatalogueEntry* FindCatalogueEntry(std::string_view typeName) {
  for (const CatalogueEntry& e : Catalogue())
    if (e.typeName == typeName) return &e;
  return nullptr;
}

}  // namespace tvx
