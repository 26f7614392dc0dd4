#pragma once
// Vector artwork for every sprite id: drawn from shapes at the size it is shown, so
// it stays sharp at every zoom. The same pictures serve the workspace and the UI.
#include <imgui.h>

#include <cstdint>
#include <string_view>

#include "platform/math.h"

namespace tvx {

class Fonts;

namespace art {

enum class Kind : uint8_t {
  Unknown,
  // gates
  And,
  Or,
  Nand,
  Nor,
  Xor,
  Xnor,
  Not,
  Buffer,
  // labelled boxes
  Dff,
  JKff,
  SRff,
  Tff,
  FullAdder,
  Mux,
  Demux,
  Decoder,
  // displays and their parts
  SevenSegment,
  Segment,
  LedMatrix,
  Led,
  // inputs and outputs
  ToggleOn,
  ToggleOff,
  MonitorOn,
  MonitorOff,
  PulseGen,
  LowConstant,
  HighConstant,
  // pins
  PinNormal,
  PinConnected,
  PinDeleteMode,
  // dock and UI icons
  DockEdit,
  DockGenerateLine,
  DockDelete,
  IconHome,
  IconPause,
  IconPlay,
  IconPlus,
  IconMinus,
  IconZoomIn,
  IconFit,
  IconZoomOut,
  IconClose,
  IconBack,
  IconUndo,
  IconRedo,
  IconCheck,
  IconTrash,
  IconFolder,
  IconFile,
  IconStar,
  IconLink,
  IconGlobe,
  IconShield,
  IconNoNetwork,
  IconSpinner,
  IconCopy,
  IconDownload,
  IconList,
  IconLogo,
};

// The artwork for a sprite id (Unknown when there is none).
Kind KindOf(std::string_view spriteId);

bool IsGate(Kind k);
bool IsBox(Kind k);
bool IsPin(Kind k);
// A component body of the workspace (not a pin, segment, LED or icon).
bool IsComponentBody(Kind k);
// Components whose pins carry their name next to them.
bool ShowsPinLabels(Kind k);
// Width over height the picture looks best at, for fitting it into UI rectangles.
float NaturalAspect(Kind k);

// How much to draw: 2 full (shadows, gradients, smooth curves), 1 plain, 0 a
// silhouette for pictures only a few pixels across.
struct Pen {
  ImDrawList* dl = nullptr;
  const Fonts* fonts = nullptr;
  double time = 0;  // seconds, for the few pictures that move (spinner)
  int detail = 2;
  bool preview = false;  // UI picture of a component: draws the parts it has as children in the world
  // Pixels the pin labels take inside a box at its left and right edges.
  float labelLeft = 0, labelRight = 0;
};

// Width in pixels of the label DrawPinDecor writes for a pin, gap included (0
// when the body shows no labels or the text would be too small to read).
float PinLabelWidth(const Pen& pen, Kind body, float bodyHeight, std::string_view pinName, float pixelsPerUnit);

// Draws the picture of `kind` filling the screen rectangle [min, max] (ImGui
// coordinates, y down). `tint` is the sprite's tint from the scene data.
void Draw(const Pen& pen, Kind kind, std::string_view spriteId, ImVec2 min, ImVec2 max, const Color& tint);

// Which way a pin faces, from its PinDirection text.
enum class Side : uint8_t { Left, Right, Up, Down };
Side SideOf(std::string_view pinDirection);

// The point of the body outline where a lead from a pin at `pin` (facing `side`)
// meets it. The body is drawn in [min, max].
ImVec2 LeadEnd(Kind kind, ImVec2 min, ImVec2 max, Side side, ImVec2 pin);

// Pin decorations drawn with the body: the lead from the pin to the outline, the
// pin's name inside the body (boxes), the clock wedge on a "Clock" pin.
void DrawPinDecor(const Pen& pen, Kind body, ImVec2 min, ImVec2 max, Side side, ImVec2 pin, float pinRadius,
                  std::string_view pinName, float pixelsPerUnit);

// The rectangle of the largest picture of aspect `aspect` centred in [min, max].
void FitAspect(ImVec2& min, ImVec2& max, float aspect);

}  // namespace art
}  // namespace tvx
