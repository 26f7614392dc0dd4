/*
 * Turns a sprite id into a Kind and draws that kind into a screen rectangle. KindOf looks the id
 * up in a table built on first use from fixed ids and the simulation catalogue, then tries two
 * prefixes. Draw branches on the Kind and hands over to the gate, box, device or icon drawing.
 * Several of the predicates test ranges of the enum, so the order of its values carries meaning
 * here.
 */
#include "frontend/artwork.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_map>

#include "frontend/art_shapes.h"
#include "simulation/catalogue.h"

namespace tvx::art {

namespace {

// Together with std::equal_to<> this lets find take a string_view without building a std::string
// for each lookup.
struct IdHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The drawing of each body picture of the kind table, in KindArt order.
struct BodyArt {
  KindArt art;
  // The picture at rest for a component with two states: a toggle or monitor maps to its Off kind.
  Kind kind;
};
constexpr BodyArt kBodyArt[] = {
    {KindArt::And, Kind::And},
    {KindArt::Or, Kind::Or},
    {KindArt::Nand, Kind::Nand},
    {KindArt::Nor, Kind::Nor},
    {KindArt::Xor, Kind::Xor},
    {KindArt::Xnor, Kind::Xnor},
    {KindArt::Not, Kind::Not},
    {KindArt::Buffer, Kind::Buffer},
    {KindArt::Dff, Kind::Dff},
    {KindArt::JKff, Kind::JKff},
    {KindArt::SRff, Kind::SRff},
    {KindArt::Tff, Kind::Tff},
    {KindArt::FullAdder, Kind::FullAdder},
    {KindArt::Mux, Kind::Mux},
    {KindArt::Demux, Kind::Demux},
    {KindArt::Decoder, Kind::Decoder},
    {KindArt::SevenSegment, Kind::SevenSegment},
    {KindArt::LedMatrix, Kind::LedMatrix},
    {KindArt::Toggle, Kind::ToggleOff},
    {KindArt::Monitor, Kind::MonitorOff},
    {KindArt::PulseGen, Kind::PulseGen},
    {KindArt::LowConstant, Kind::LowConstant},
    {KindArt::HighConstant, Kind::HighConstant},
};
// KindTable indexes kBodyArt by the value of the KindArt, so a missing or swapped row would give a
// component another one's picture; the check stops the build instead.
constexpr bool EveryBodyArtInOrder() {
  if (std::size(kBodyArt) != kKindArtCount) return false;
  for (size_t i = 0; i < std::size(kBodyArt); ++i)
    if (static_cast<size_t>(kBodyArt[i].art) != i) return false;
  return true;
}
static_assert(EveryBodyArtInOrder(), "every KindArt needs its drawing, in KindArt order");

// Body sprite ids are the kinds' type names; the other ids are states and parts
// of components, pins and icons.
const std::unordered_map<std::string, Kind, IdHash, std::equal_to<>>& KindTable() {
  static const std::unordered_map<std::string, Kind, IdHash, std::equal_to<>> table = [] {
    std::unordered_map<std::string, Kind, IdHash, std::equal_to<>> t = {
        {"Led", Kind::Led},
        {"ToggleButton.On", Kind::ToggleOn},
        {"ToggleButton.Off", Kind::ToggleOff},
        {"OneBitMonitor.On", Kind::MonitorOn},
        {"OneBitMonitor.Off", Kind::MonitorOff},
        {"Pin.Normal", Kind::PinNormal},
        {"Pin.Connected", Kind::PinConnected},
        {"Pin.DeleteMode", Kind::PinDeleteMode},
        {"Dock.Edit", Kind::DockEdit},
        {"Dock.GenerateLine", Kind::DockGenerateLine},
        {"Dock.Delete", Kind::DockDelete},
        {"Icon.Home", Kind::IconHome},
        {"Icon.Pause", Kind::IconPause},
        {"Icon.Play", Kind::IconPlay},
        {"Icon.Plus", Kind::IconPlus},
        {"Icon.Minus", Kind::IconMinus},
        {"Icon.ZoomIn", Kind::IconZoomIn},
        {"Icon.ZoomOut", Kind::IconZoomOut},
        {"Icon.Fit", Kind::IconFit},
        {"Icon.Close", Kind::IconClose},
        {"Icon.Back", Kind::IconBack},
        {"Icon.Undo", Kind::IconUndo},
        {"Icon.Redo", Kind::IconRedo},
        {"Icon.Check", Kind::IconCheck},
        {"Icon.Trash", Kind::IconTrash},
        {"Icon.Folder", Kind::IconFolder},
        {"Icon.File", Kind::IconFile},
        {"Icon.Star", Kind::IconStar},
        {"Icon.Link", Kind::IconLink},
        {"Icon.Globe", Kind::IconGlobe},
        {"Icon.Shield", Kind::IconShield},
        {"Icon.NoNetwork", Kind::IconNoNetwork},
        {"Icon.Spinner", Kind::IconSpinner},
        {"Icon.Copy", Kind::IconCopy},
        {"Icon.Download", Kind::IconDownload},
        {"Icon.List", Kind::IconList},
        {"Icon.Logo", Kind::IconLogo},
    };
    // Catalogue names come last, and emplace leaves an existing key alone, so a fixed id above
    // wins over an equal type name.
    for (const CatalogueEntry& row : Catalogue())
      t.emplace(std::string(row.typeName), kBodyArt[static_cast<size_t>(row.art)].kind);
    return t;
  }();
  return table;
}

}  // namespace

// ---------------------------------------------------------------- public

Kind KindOf(std::string_view id) {
  const auto& table = KindTable();
  if (auto it = table.find(id); it != table.end()) return it->second;
  // Both prefixes are eight characters long, and the size test asks for something after them:
  // "PulseGen3Hz" matches here even without a catalogue row, while a bare "PulseGen" does not.
  if (id.size() > 8 && id.substr(0, 8) == "PulseGen") return Kind::PulseGen;
  if (id.size() > 8 && id.substr(0, 8) == "Segment.") return Kind::Segment;
  return Kind::Unknown;
}

// Range tests over the enum: a new kind placed between And and Buffer counts as a gate, one
// between Dff and Decoder as a box.
bool IsGate(Kind k) { return k >= Kind::And && k <= Kind::Buffer; }
bool IsBox(Kind k) { return k >= Kind::Dff && k <= Kind::Decoder; }
bool IsPin(Kind k) { return k == Kind::PinNormal || k == Kind::PinConnected || k == Kind::PinDeleteMode; }

bool IsComponentBody(Kind k) {
  // The range runs over toggles, monitors, pulse generators and constants; Segment and Led come
  // before it in the enum and so stay out.
  return IsGate(k) || IsBox(k) || k == Kind::SevenSegment || k == Kind::LedMatrix ||
         (k >= Kind::ToggleOn && k <= Kind::HighConstant);
}

bool ShowsPinLabels(Kind k) { return IsBox(k) || k == Kind::SevenSegment || k == Kind::LedMatrix; }

float NaturalAspect(Kind k) {
  if (IsGate(k)) return 1.35f;
  switch (k) {
    case Kind::Dff:
    case Kind::JKff:
    case Kind::SRff:
    case Kind::Tff:
      return 0.8f;
    case Kind::FullAdder:
      return 0.9f;
    case Kind::Mux:
    case Kind::Demux:
      return 0.75f;
    case Kind::Decoder:
      return 0.75f;
    case Kind::SevenSegment:
      return 0.72f;
    case Kind::ToggleOn:
    case Kind::ToggleOff:
      return 1.3f;
    case Kind::PulseGen:
      return 1.2f;
    default:
      return 1.0f;
  }
}

void FitAspect(ImVec2& min, ImVec2& max, float aspect) {
  float w = max.x - min.x, h = max.y - min.y;
  // An empty rectangle or a non-positive aspect leaves both corners as they were.
  if (w <= 0 || h <= 0 || aspect <= 0) return;
  ImVec2 m{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
  // Only the dimension that is too long shrinks: 200 x 100 at aspect 1.35 becomes 135 x 100, with
  // 32.5 cut from each side.
  if (w / h > aspect)
    w = h * aspect;
  else
    h = w / aspect;
  min = {m.x - w * 0.5f, m.y - h * 0.5f};
  max = {m.x + w * 0.5f, m.y + h * 0.5f};
}

Side SideOf(std::string_view d) {
  if (d == "Right") return Side::Right;
  if (d == "Up") return Side::Up;
  if (d == "Down") return Side::Down;
  // "Left", an empty text and unknown text all end up here.
  return Side::Left;
}

// Gates are drawn at a comfortable aspect inside their sprite rectangle.

void Draw(const Pen& pen, Kind k, std::string_view id, ImVec2 a, ImVec2 b, const Color& tint) {
  if (!pen.dl || b.x <= a.x || b.y <= a.y) return;
  if (IsGate(k)) {
    if (pen.preview) {
      // A picture on its own gets short leads, as the symbol is usually seen.
      const float w = b.x - a.x, lead = w * 0.16f;
      // Takes 16% of the width from each side, so a picture 100 wide leaves 68 for the gate before
      // GateRect adjusts it.
      a.x += lead;
      b.x -= lead;
      GateRect(a, b);
      const float t = StrokeWidth(b.x - a.x, b.y - a.y) * 0.9f, cy = (a.y + b.y) * 0.5f, h = b.y - a.y;
      const bool one = k == Kind::Not || k == Kind::Buffer;
      // Two-input gates get leads a quarter of the height above and below the middle; for Not and
      // Buffer both values fall on the middle.
      for (float y : {one ? cy : cy - h * 0.25f, one ? cy : cy + h * 0.25f}) {
        // The outline's left edge need not be straight, so its end point is asked for at each
        // height; the extra t runs the lead a little further in.
        ImVec2 end = LeadEnd(k, a, b, Side::Left, {a.x - lead, y});
        pen.dl->AddLine({a.x - lead, y}, {end.x + t, y}, c::kLead, t);
      }
      pen.dl->AddLine({b.x - t, cy}, {b.x + lead, cy}, c::kLead, t);
    } else {
      GateRect(a, b);
    }
    DrawGate(pen, k, a, b);
    return;
  }
  if (IsBox(k)) return DrawBox(pen, k, a, b);
  switch (k) {
    case Kind::SevenSegment:
      return DrawSevenSegment(pen, a, b);
    case Kind::Segment:
      return DrawSegment(pen, id, a, b, tint);
    case Kind::LedMatrix:
      return DrawLedMatrix(pen, a, b);
    case Kind::Led:
      return DrawLed(pen, a, b, tint);
    case Kind::ToggleOn:
      return DrawToggle(pen, true, a, b);
    case Kind::ToggleOff:
      return DrawToggle(pen, false, a, b);
    case Kind::MonitorOn:
      return DrawMonitor(pen, true, a, b);
    case Kind::MonitorOff:
      return DrawMonitor(pen, false, a, b);
    case Kind::PulseGen:
      return DrawPulseGen(pen, id, a, b);
    case Kind::LowConstant:
      return DrawConstant(pen, false, a, b);
    case Kind::HighConstant:
      return DrawConstant(pen, true, a, b);
    case Kind::PinNormal:
    case Kind::PinConnected:
    case Kind::PinDeleteMode:
      return DrawPin(pen, k, a, b, tint);
    case Kind::Unknown: {
      // A picture the artwork does not know: a plain tinted tile, like an image without a sprite.
      float r = std::min(b.x - a.x, b.y - a.y) * 0.12f;
      pen.dl->AddRectFilled(a, b, c::Shown(tint), r);
      return;
    }
    default:
      // Takes the dock and UI icons, and also a kind added later without a case of its own.
      return DrawIcon(pen, k, a, b, tint);
  }
}

}  // namespace tvx::art
