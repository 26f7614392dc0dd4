#pragma once
// Inside the artwork: the drawing steps its pictures share and one entry point per
// family of pictures (logic symbols, devices, icons). Only the artwork files
// include this.
#include <imgui.h>

#include <string_view>

#include "frontend/artwork.h"
#include "frontend/palette.h"

namespace tvx::art {

namespace c = ui_colors;

inline constexpr float kPi = 3.14159265358979f;

ImVec2 Bezier(ImVec2 p0, ImVec2 p1, ImVec2 p2, ImVec2 p3, float t);

// A polygon being built, kept in a buffer reused across frames.
struct Poly {
  ImVector<ImVec2>& pts;
  explicit Poly(ImVector<ImVec2>& buffer) : pts(buffer) { pts.resize(0); }
  void Add(ImVec2 p) { pts.push_back(p); }
  // Appends the cubic from the last point (excluded) to p3.
  void CubicTo(ImVec2 p1, ImVec2 p2, ImVec2 p3, int n) {
    ImVec2 p0 = pts.back();
    for (int i = 1; i <= n; ++i) Add(Bezier(p0, p1, p2, p3, static_cast<float>(i) / n));
  }
  // Appends points of an ellipse arc from angle a0 to a1 (screen angles, y down).
  void Arc(ImVec2 centre, float rx, float ry, float a0, float a1, int n) {
    for (int i = 0; i <= n; ++i) {
      float a = a0 + (a1 - a0) * static_cast<float>(i) / n;
      Add({centre.x + std::cos(a) * rx, centre.y + std::sin(a) * ry});
    }
  }
};

// Point buffers reused across frames (the frame loop is single-threaded).
ImVector<ImVec2>& Scratch();
ImVector<ImVec2>& Scratch2();

// Fills a polygon every point of which is visible from `centre` (a triangle fan,
// no anti-aliasing: an outline is drawn over the edge), shaded from `top` at
// yTop to `bottom` at yBottom.
void FillFan(ImDrawList* dl, ImVec2 centre, const ImVector<ImVec2>& pts, ImU32 top, ImU32 bottom, float yTop,
             float yBottom);
void FillFanFlat(ImDrawList* dl, ImVec2 centre, const ImVector<ImVec2>& pts, ImU32 col);
void Stroke(ImDrawList* dl, const ImVector<ImVec2>& pts, ImU32 col, float thick, bool closed);
void Offset(ImVector<ImVec2>& pts, ImVec2 d);
// Points per curve for a picture `pixels` across at the pen's detail.
int CurveSegments(const Pen& pen, float pixels);
// Outline width of a picture of this size.
float StrokeWidth(float w, float h);
// The body of a component: shadow, shaded fill, outline.
void Body(const Pen& pen, ImVector<ImVec2>& pts, ImVec2 centre, float yTop, float yBottom, float stroke);
void RoundedBody(const Pen& pen, ImVec2 a, ImVec2 b, float rounding, ImU32 fillTop, ImU32 fill, ImU32 stroke,
                 float strokeWidth);
void Bubble(const Pen& pen, ImVec2 centre, float r, float stroke);
void Text(const Pen& pen, ImVec2 centre, ImU32 col, std::string_view text, float px, bool bold = false);
// Largest text size at which `text` fits in w x h, at most `maxPx`.
float FitText(const Pen& pen, std::string_view text, float w, float h, float maxPx, bool bold = false);

// ---- logic symbols (art_logic.cpp)
// Gates are drawn at a comfortable aspect inside their sprite rectangle.
void GateRect(ImVec2& a, ImVec2& b);
void DrawGate(const Pen& pen, Kind k, ImVec2 a, ImVec2 b);
void DrawBox(const Pen& pen, Kind k, ImVec2 a, ImVec2 b);

// ---- devices: displays, switches, lamps, sources, pins (art_devices.cpp)
void DrawSevenSegment(const Pen& pen, ImVec2 a, ImVec2 b);
void DrawSegment(const Pen& pen, std::string_view id, ImVec2 a, ImVec2 b, const Color& tint);
void DrawLedMatrix(const Pen& pen, ImVec2 a, ImVec2 b);
void DrawLed(const Pen& pen, ImVec2 a, ImVec2 b, const Color& tint);
void DrawToggle(const Pen& pen, bool on, ImVec2 a, ImVec2 b);
void DrawMonitor(const Pen& pen, bool on, ImVec2 a, ImVec2 b);
void DrawPulseGen(const Pen& pen, std::string_view id, ImVec2 a, ImVec2 b);
void DrawConstant(const Pen& pen, bool high, ImVec2 a, ImVec2 b);
void DrawPin(const Pen& pen, Kind k, ImVec2 a, ImVec2 b, const Color& tint);

// ---- icons (art_icons.cpp)
void DrawIcon(const Pen& pen, Kind k, ImVec2 a, ImVec2 b, const Color& tint);

}  // namespace tvx::art
