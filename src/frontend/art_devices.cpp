/*
 * Paints displays, lamps, switches, signal sources and pins as vector shapes in the pen's ImGui
 * draw list, each scaled to the screen rectangle from a to b. Shapes go down back to front, glow
 * or shadow before body and body before highlight or text, so the order of the draw calls decides
 * what stays visible. The pen's detail level sets how much is drawn, up to halos and shadows at
 * level 2. LEDs and pins first ask the shared picture atlas and build the shape from circles when
 * it declines. Whether something is lit comes in as a flag or is read from the tint.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/art_shapes.h"
#include "frontend/picture_atlas.h"

namespace tvx::art {

// ---------------------------------------------------------------- displays

// A hexagonal bar from p to q of thickness t.
static void HexBar(ImDrawList* dl, ImVec2 p, ImVec2 q, float t, ImU32 col) {
  ImVec2 d{q.x - p.x, q.y - p.y};
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  // A bar without length has no direction, and the division below would give NaN points.
  if (len <= 0) return;
  ImVec2 u{d.x / len, d.y / len}, n{-u.y, u.x};
  // p and q are the pointed tips; the four shoulders sit half a thickness inwards and half a
  // thickness to each side. From (0,0) to (10,0) with t = 2 they are (1,1), (9,1), (9,-1) and
  // (1,-1). The bar must be longer than t, or the shoulders pass each other and the outline stops
  // being convex.
  float h = t * 0.5f;
  ImVec2 pts[6] = {
      p, {p.x + u.x * h + n.x * h, p.y + u.y * h + n.y * h}, {q.x - u.x * h + n.x * h, q.y - u.y * h + n.y * h},
      q, {q.x - u.x * h - n.x * h, q.y - u.y * h - n.y * h}, {p.x + u.x * h - n.x * h, p.y + u.y * h - n.y * h},
  };
  // Keep the points clockwise on screen for the anti-aliased fill.
  if (u.x * n.y - u.y * n.x < 0) std::reverse(pts, pts + 6);
  dl->AddConvexPolyFilled(pts, 6, col);
}

static bool SegmentIsHorizontal(char letter) { return letter == 'a' || letter == 'd' || letter == 'g'; }

static ImU32 LitGlow(ImU32 col) { return c::WithAlpha(col, 0.22f); }

// The tint is the one carrier of the lit state here: strong red, little green and blue, more than
// half opaque. (1, 0, 0, 1) counts as lit, (0.5, 0, 0, 1) does not.
static bool IsLitRed(const Color& t) { return t.r > 0.8f && t.g < 0.3f && t.b < 0.3f && t.a > 0.5f; }

void DrawSegment(const Pen& pen, std::string_view id, ImVec2 a, ImVec2 b, const Color& tint) {
  // The prefix "Segment." is eight characters long, so index 8 holds the letter: "Segment.b" gives
  // 'b'. An id too short to have one is treated as 'a'.
  char letter = id.size() > 8 ? id[8] : 'a';  // "Segment.x"
  const float w = b.x - a.x, h = b.y - a.y;
  ImU32 col = c::Shown(tint);
  if (!IsLitRed(tint)) col = c::Mix(col, c::Rgba(40, 20, 22), 0.35f);
  // Compares the whole rest of the id, since the letter alone would be 'd' and the point would
  // come out as a horizontal bar. The min keeps substr from throwing on an id shorter than eight
  // characters.
  if (std::string_view(id).substr(std::min<size_t>(8, id.size())) == "dp") {
    float r = std::min(w, h) * 0.5f;
    pen.dl->AddCircleFilled({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}, r, col, 16);
    return;
  }
  bool horizontal = SegmentIsHorizontal(letter);
  float along = horizontal ? w : h, across = horizontal ? h : w;
  // A 100 by 100 image gives across = 100, above the limit of 45, so the bar becomes 24 thick.
  // Whatever passes is at most 0.45 of the length, so even the glow below, twice as thick, stays
  // shorter than the bar and keeps its hexagon convex.
  if (across > along * 0.45f) across = along * 0.24f;  // square images: a bar of sensible thickness
  ImVec2 m{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
  float half = along * 0.5f;
  ImVec2 p = horizontal ? ImVec2{m.x - half, m.y} : ImVec2{m.x, m.y - half};
  ImVec2 q = horizontal ? ImVec2{m.x + half, m.y} : ImVec2{m.x, m.y + half};
  // The glow goes first so that the bar covers its middle and leaves a soft rim.
  if (IsLitRed(tint) && pen.detail >= 2) HexBar(pen.dl, p, q, across * 2.0f, LitGlow(col));
  HexBar(pen.dl, p, q, across, col);
}

// The seven segments of a digit laid out in [a, b], for pictures without children.
static void PreviewDigit(const Pen& pen, ImVec2 a, ImVec2 b, const bool lit[7]) {
  const float w = b.x - a.x, h = b.y - a.y;
  // Limited by both sides, so neither a narrow nor a flat digit gets clumsy bars: 38.5 by 70 gives
  // min(6.16, 6.3) = 6.16.
  const float t = std::min(w * 0.16f, h * 0.09f);
  // Pulls the bar ends back from the shared corners, so the tips of neighbouring segments do not
  // meet.
  const float gap = t * 0.25f;
  const float x0 = a.x + t * 0.5f, x1 = b.x - t * 0.5f;
  // The centre lines lie half a thickness inside the rectangle, which keeps the bars' outer edges
  // within it.
  const float y0 = a.y + t * 0.5f, ym = (a.y + b.y) * 0.5f, y1 = b.y - t * 0.5f;
  // The order a to g must match the indices of lit.
  struct Seg {
    ImVec2 p, q;
  } segs[7] = {
      {{x0 + gap, y0}, {x1 - gap, y0}},  // a
      {{x1, y0 + gap}, {x1, ym - gap}},  // b
      {{x1, ym + gap}, {x1, y1 - gap}},  // c
      {{x0 + gap, y1}, {x1 - gap, y1}},  // d
      {{x0, ym + gap}, {x0, y1 - gap}},  // e
      {{x0, y0 + gap}, {x0, ym - gap}},  // f
      {{x0 + gap, ym}, {x1 - gap, ym}},  // g
  };
  for (int i = 0; i < 7; ++i) HexBar(pen.dl, segs[i].p, segs[i].q, t, lit[i] ? c::kRedShown : c::Rgba(70, 32, 34));
}

// Outside a preview this paints just the housing; the digit is then left to DrawSegment, one call
// per segment. A preview shows an 8 with all segments lit.
void DrawSevenSegment(const Pen& pen, ImVec2 a, ImVec2 b) {
  const float w = b.x - a.x, h = b.y - a.y;
  RoundedBody(pen, a, b, std::min(w, h) * 0.08f, c::Rgba(30, 32, 38), c::Rgba(14, 15, 18), c::Rgba(90, 98, 116),
              StrokeWidth(w, h) * 0.7f);
  if (pen.preview) {
    const bool eight[7] = {true, true, true, true, true, true, true};
    ImVec2 m{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    // In a 100 by 100 housing dh is 70 and dw is min(60, 38.5) = 38.5, a digit of normal
    // proportions whatever the housing's shape.
    float dh = h * 0.7f, dw = std::min(w * 0.6f, dh * 0.55f);
    PreviewDigit(pen, {m.x - dw * 0.5f, m.y - dh * 0.5f}, {m.x + dw * 0.5f, m.y + dh * 0.5f}, eight);
  }
}

void DrawLed(const Pen& pen, ImVec2 a, ImVec2 b, const Color& tint) {
  ImVec2 m{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
  float r = std::min(b.x - a.x, b.y - a.y) * 0.5f;
  ImU32 col = c::Shown(tint);
  const bool lit = IsLitRed(tint);
  const int seg = pen.detail >= 2 ? 20 : 10;
  // At this size or detail a circle would not be told from a square, so one rectangle does.
  if (pen.detail <= 0 || r < 2) {
    pen.dl->AddRectFilled({m.x - r, m.y - r}, {m.x + r, m.y + r}, col);
    return;
  }
  const PictureAtlas& baked = PictureAtlas::Shared();
  // The atlas takes a full width where ImGui takes a radius, hence 2.9 r here and 1.45 r in the
  // fallback. The halo reaches past the rectangle a..b on purpose of its size: with r = 10 it ends
  // 14.5 from the centre.
  if (lit && pen.detail >= 2 && !baked.Draw(pen.dl, Picture::Disc, m, r * 2.9f, LitGlow(col)))
    pen.dl->AddCircleFilled(m, r * 1.45f, LitGlow(col), seg);
  if (!baked.Draw(pen.dl, Picture::Disc, m, r * 1.72f, col)) pen.dl->AddCircleFilled(m, r * 0.86f, col, seg);
  // A small white spot up and to the left, drawn last so that it lies on the coloured disc.
  if (lit && pen.detail >= 2 &&
      !baked.Draw(pen.dl, Picture::Disc, {m.x - r * 0.22f, m.y - r * 0.22f}, r * 0.6f,
                  c::WithAlpha(IM_COL32_WHITE, 0.45f)))
    pen.dl->AddCircleFilled({m.x - r * 0.22f, m.y - r * 0.22f}, r * 0.3f, c::WithAlpha(IM_COL32_WHITE, 0.45f), 12);
}

void DrawLedMatrix(const Pen& pen, ImVec2 a, ImVec2 b) {
  const float w = b.x - a.x, h = b.y - a.y;
  RoundedBody(pen, a, b, std::min(w, h) * 0.05f, c::Rgba(30, 32, 38), c::Rgba(14, 15, 18), c::Rgba(90, 98, 116),
              StrokeWidth(w, h) * 0.5f);
  if (!pen.preview) return;
  // A small heart, so the picture in the component list reads as a matrix.
  static const char* kRows[8] = {"........", ".##..##.", "########", "########",
                                 ".######.", "..####..", "...##...", "........"};
  // Eight cells fill 80% of the shorter side. On a 100 by 100 body a cell is 10, the grid starts
  // at (10, 10), and the first dot is centred at (15, 15) with radius 3.8.
  const float cell = std::min(w, h) * 0.8f / 8;
  const ImVec2 o{(a.x + b.x) * 0.5f - cell * 4, (a.y + b.y) * 0.5f - cell * 4};
  for (int r = 0; r < 8; ++r)
    for (int col = 0; col < 8; ++col) {
      ImVec2 cc{o.x + (col + 0.5f) * cell, o.y + (r + 0.5f) * cell};
      bool on = kRows[r][col] == '#';
      pen.dl->AddCircleFilled(cc, cell * 0.38f, on ? c::kRedShown : c::kBlackShown, 10);
    }
}

// ---------------------------------------------------------------- inputs and outputs

static void Plate(const Pen& pen, ImVec2 a, ImVec2 b) {
  // Common background of the toggle, the pulse generator and the constant, so the three keep one
  // look.
  const float w = b.x - a.x, h = b.y - a.y;
  RoundedBody(pen, a, b, std::min(w, h) * 0.18f, c::kBodyFillTop, c::kBodyFill, c::kBodyStroke,
              StrokeWidth(w, h) * 0.8f);
}

void DrawToggle(const Pen& pen, bool on, ImVec2 a, ImVec2 b) {
  Plate(pen, a, b);
  if (pen.detail <= 0) return;
  const float w = b.x - a.x, h = b.y - a.y;
  ImVec2 m{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
  // Each size is capped by the other side, so the track keeps its pill shape: a 100 by 100 plate
  // gives tw = 84 and th = min(50, 45.36) = 45.36.
  float tw = std::min(w * 0.84f, h * 1.4f), th = std::min(h * 0.5f, tw * 0.54f);
  ImVec2 ta{m.x - tw * 0.5f, m.y - th * 0.5f}, tb{m.x + tw * 0.5f, m.y + th * 0.5f};
  ImU32 track = on ? c::kSwitchOn : c::kSwitchOff;
  if (on && pen.detail >= 2)
    pen.dl->AddRectFilled({ta.x - th * 0.18f, ta.y - th * 0.18f}, {tb.x + th * 0.18f, tb.y + th * 0.18f},
                          c::WithAlpha(track, 0.25f), th);
  pen.dl->AddRectFilled(ta, tb, track, th * 0.5f);
  // Leaves at least one pixel of track visible around the knob, also when the switch is tiny.
  float kr = th * 0.5f - std::max(1.0f, th * 0.09f);
  // The knob's centre stays half a track height from the end, concentric with the rounded cap:
  // right when on, left when off.
  ImVec2 knob{on ? tb.x - th * 0.5f : ta.x + th * 0.5f, m.y};
  if (pen.detail >= 2) pen.dl->AddCircleFilled({knob.x, knob.y + kr * 0.12f}, kr, c::kShadow, 24);
  pen.dl->AddCircleFilled(knob, kr, c::kKnob, 24);
  // The level the switch gives, on the free side of the track.
  float px = th * 0.55f;
  ImVec2 textAt{on ? ta.x + th * 0.62f : tb.x - th * 0.62f, m.y};
  Text(pen, textAt, on ? IM_COL32_WHITE : c::kBodySubtext, on ? "1" : "0", px, true);
}

void DrawMonitor(const Pen& pen, bool on, ImVec2 a, ImVec2 b) {
  ImVec2 m{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
  float r = std::min(b.x - a.x, b.y - a.y) * 0.5f;
  ImDrawList* dl = pen.dl;
  const int seg = pen.detail >= 2 ? 40 : 16;
  if (pen.detail <= 0) {
    dl->AddRectFilled({m.x - r, m.y - r}, {m.x + r, m.y + r}, on ? c::kLampOn : c::kLampOff);
    return;
  }
  // Painted from the widest ring (1.54 r, alpha 0.07) to the narrowest (1.06 r, alpha 0.13). The
  // discs overlap, so their alphas add up towards the lamp.
  if (on && pen.detail >= 2) {
    // Soft halo: rings fading outwards.
    for (int i = 4; i >= 1; --i)
      dl->AddCircleFilled(m, r * (0.9f + 0.16f * i), c::WithAlpha(c::kLampOn, 0.07f + 0.02f * (4 - i)), seg);
  }
  if (pen.detail >= 2) dl->AddCircleFilled({m.x, m.y + r * 0.06f}, r * 0.96f, c::kShadow, seg);
  dl->AddCircleFilled(m, r * 0.94f, c::Rgba(34, 37, 45), seg);  // bezel
  dl->AddCircle(m, r * 0.94f, c::kBodyStroke, seg, StrokeWidth(2 * r, 2 * r) * 0.8f);
  // Radius of the glass, smaller than the bezel at 0.94 r so that a dark ring remains around it.
  float g = r * 0.74f;
  if (on) {
    dl->AddCircleFilled(m, g, c::kLampOn, seg);
    if (pen.detail >= 2) {
      dl->AddCircleFilled(m, g * 0.72f, c::Mix(c::kLampOn, c::kLampCore, 0.6f), seg);
      dl->AddCircleFilled(m, g * 0.42f, c::kLampCore, seg);
    }
  } else {
    dl->AddCircleFilled(m, g, c::kLampOff, seg);
    if (pen.detail >= 2) {
      // Unlit glass: a soft highlight.
      dl->AddCircleFilled({m.x - g * 0.32f, m.y - g * 0.32f}, g * 0.26f, c::WithAlpha(IM_COL32_WHITE, 0.12f), 16);
    }
  }
}

// "PulseGen0p2Hz" -> "0.2 Hz"
static std::string FrequencyText(std::string_view id) {
  // Skips the eight characters of "PulseGen"; the min guards shorter ids, which end up as just "
  // Hz". The id's own unit is cut off and added again with a space before it.
  std::string_view s = id.substr(std::min<size_t>(8, id.size()));
  if (s.size() >= 2 && s.substr(s.size() - 2) == "Hz") s.remove_suffix(2);
  std::string out;
  for (char ch : s) out.push_back(ch == 'p' ? '.' : ch);
  return out + " Hz";
}

void DrawPulseGen(const Pen& pen, std::string_view id, ImVec2 a, ImVec2 b) {
  Plate(pen, a, b);
  if (pen.detail <= 0) return;
  const float w = b.x - a.x, h = b.y - a.y;
  // A square wave over the frequency.
  float x0 = a.x + w * 0.2f, x1 = b.x - w * 0.2f, yHi = a.y + h * 0.2f, yLo = a.y + h * 0.46f;
  // Four steps make two full periods, with a half step of low level at each end. For w = 100 the
  // wave runs from 20 to 80, step is 15, and the edges fall at 27.5, 42.5, 57.5 and 72.5.
  float step = (x1 - x0) / 4;
  ImVec2 wave[10] = {{x0, yLo},
                     {x0 + step * 0.5f, yLo},
                     {x0 + step * 0.5f, yHi},
                     {x0 + step * 1.5f, yHi},
                     {x0 + step * 1.5f, yLo},
                     {x0 + step * 2.5f, yLo},
                     {x0 + step * 2.5f, yHi},
                     {x0 + step * 3.5f, yHi},
                     {x0 + step * 3.5f, yLo},
                     {x1, yLo}};
  pen.dl->AddPolyline(wave, 10, c::kAccent, 0, StrokeWidth(w, h) * 1.1f);
  std::string text = FrequencyText(id);
  float px = FitText(pen, text, w * 0.8f, h, h * 0.26f, true);
  Text(pen, {(a.x + b.x) * 0.5f, a.y + h * 0.72f}, c::kBodyText, text, px, true);
}

// Unlike the toggle and the pulse generator it has no early exit for low detail, so the digit is
// requested at each level.
void DrawConstant(const Pen& pen, bool high, ImVec2 a, ImVec2 b) {
  Plate(pen, a, b);
  const float w = b.x - a.x, h = b.y - a.y;
  float px = std::min(w, h) * 0.62f;
  Text(pen, {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}, high ? c::kGreenShown : c::kBodySubtext, high ? "1" : "0", px,
       true);
}

// ---------------------------------------------------------------- pins

void DrawPin(const Pen& pen, Kind k, ImVec2 a, ImVec2 b, const Color& tint) {
  ImVec2 m{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
  float r = std::min(b.x - a.x, b.y - a.y) * 0.5f;
  ImU32 col = c::Shown(tint);
  ImDrawList* dl = pen.dl;
  // Too small for a ring: a filled square in the pin's colour, or in red for delete mode so that
  // the mode still shows.
  if (pen.detail <= 0 || r < 2.5f) {
    dl->AddRectFilled({m.x - r, m.y - r}, {m.x + r, m.y + r}, k == Kind::PinDeleteMode ? c::kRedShown : col);
    return;
  }
  const PictureAtlas& baked = PictureAtlas::Shared();
  // A successful atlas draw completes the pin. Delete mode has no picture here and goes straight
  // to the shapes below.
  if (k == Kind::PinNormal && baked.Draw(dl, Picture::Ring, m, 2 * r, col)) return;
  if (k == Kind::PinConnected && baked.Draw(dl, Picture::RingWithDot, m, 2 * r, col)) return;
  // More segments for larger rings: r = 4 gives the minimum of 10, r = 10 gives 15, r = 30 the
  // maximum of 32.
  const int seg = std::clamp(static_cast<int>(r * 1.5f), 10, 32);
  const float ring = std::max(1.2f, r * 0.28f);
  // ImGui centres a circle's line on its radius, so half the line width is taken off. With r = 10
  // the ring is 2.8 wide, rr is 8.6, and the outer edge lands on 10 again.
  const float rr = r - ring * 0.5f;
  switch (k) {
    case Kind::PinConnected:
      dl->AddCircleFilled(m, rr, c::kBodyFill, seg);
      dl->AddCircle(m, rr, col, seg, ring);
      dl->AddCircleFilled(m, rr * 0.52f, col, seg);
      break;
    case Kind::PinDeleteMode: {
      dl->AddCircleFilled(m, rr, c::Rgba(70, 18, 20), seg);
      dl->AddCircle(m, rr, c::kRedShown, seg, ring);
      float d = rr * 0.45f, t = std::max(1.0f, ring * 0.75f);
      // The cross keeps the pin's own tint while the ring around it is red.
      dl->AddLine({m.x - d, m.y - d}, {m.x + d, m.y + d}, col, t);
      dl->AddLine({m.x - d, m.y + d}, {m.x + d, m.y - d}, col, t);
      break;
    }
    // Other kinds get a hollow ring; filling it with the workspace colour hides what was drawn
    // underneath.
    default:
      dl->AddCircleFilled(m, rr, c::kWorkspace, seg);
      dl->AddCircle(m, rr, col, seg, ring);
      break;
  }
}

}  // namespace tvx::art
