/*
 * Draws logic gates and boxed parts, and the leads, labels and clock marks that tie their pins to
 * the outline. Each outline is collected as points in a shared scratch buffer, then filled and
 * stroked in one go. The geometry helpers are used twice: for drawing a body and in LeadEnd, which
 * works out where a pin's lead meets it, so a change of shape reaches both. DrawPinDecor builds on
 * LeadEnd, while PinLabelWidth gives the room a label needs, using the same size rules.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/art_shapes.h"
#include "frontend/fonts.h"

namespace tvx::art {

namespace {

// ---------------------------------------------------------------- gates

struct GateFrame {
  float x0, y0, x1, y1;  // body, without the bubble
  float cy, H;
  float bubbleR = 0;  // > 0 when negated
  float tip = 0;      // where the picture ends on the right: the bubble's right edge, or x1
};

// For a 100 by 60 NAND at x = 0 the tip is 85, the bubble radius 0.09 * 60 = 5.4, and the body
// ends at 85 - 10.8 = 74.2. Gates without negation keep the full width and a bubble radius of 0.
GateFrame FrameOf(Kind k, ImVec2 a, ImVec2 b) {
  GateFrame f{a.x, a.y, b.x, b.y, (a.y + b.y) * 0.5f, b.y - a.y};
  const bool negated = k == Kind::Nand || k == Kind::Nor || k == Kind::Xnor || k == Kind::Not;
  f.tip = b.x;
  if (negated) {
    // The output pin's ring sits on the right edge: the bubble stops short of
    // it, so the ring never hides it, and a short lead joins the two.
    f.tip = b.x - 0.15f * (b.x - a.x);
    f.bubbleR = std::max(1.5f, 0.09f * std::min(f.H, b.x - a.x));
    f.x1 = f.tip - 2 * f.bubbleR;
  }
  return f;
}

// XOR and XNOR belong here too: they share the OR body and get their second back line on top of
// it.
bool IsOrFamily(Kind k) { return k == Kind::Or || k == Kind::Nor || k == Kind::Xor || k == Kind::Xnor; }
bool IsXorFamily(Kind k) { return k == Kind::Xor || k == Kind::Xnor; }
bool IsAndFamily(Kind k) { return k == Kind::And || k == Kind::Nand; }

// The OR-family back curve bulges this far into the body.
float OrBackDepth(const GateFrame& f) { return 0.2f * (f.x1 - f.x0); }
float XorGap(const GateFrame& f) { return 0.13f * (f.x1 - f.x0); }

// x of the OR back curve (a quadratic bulge) at height y, starting from left x.
float OrBackX(float left, const GateFrame& f, float y) {
  // The floor of 1 prevents a division by zero for a flat gate, and the clamp holds heights beyond
  // the body at the curve's ends.
  float t = (y - f.y0) / std::max(1.0f, f.H);  // 0 top .. 1 bottom
  t = std::clamp(t, 0.0f, 1.0f);
  // 4t(1 - t) is 0 at both corners and 1 in the middle. A body 100 wide bulges 20 at half height
  // and 15 at a quarter.
  return left + OrBackDepth(f) * 4 * t * (1 - t);
}

// Adds n + 1 points, both corners included. The direction matters when the curve continues an
// outline already begun.
void OrBackCurve(Poly& p, float left, const GateFrame& f, int n, bool topToBottom) {
  for (int i = 0; i <= n; ++i) {
    float t = static_cast<float>(i) / n;
    if (!topToBottom) t = 1 - t;
    float y = f.y0 + t * f.H;
    p.Add({OrBackX(left, f, y), y});
  }
}

}  // namespace

void DrawGate(const Pen& pen, Kind k, ImVec2 a, ImVec2 b) {
  GateFrame f = FrameOf(k, a, b);
  const float W = f.x1 - f.x0;
  const float stroke = StrokeWidth(b.x - a.x, f.H);
  const int n = CurveSegments(pen, std::max(W, f.H));
  Poly p(Scratch());
  ImVec2 centre;
  if (IsAndFamily(k)) {
    // Height sets the radius until the body gets too narrow: 100 by 60 gives 30, a true half
    // circle, while 40 by 60 gives 24.8, a flattened one that leaves room for the straight part.
    const float rx = std::min(f.H * 0.5f, W * 0.62f);
    const float straight = f.x1 - rx;
    // The arc runs from the top corner (straight, y0) to the bottom one.
    const bool flatBack = straight > f.x0 + 0.5f;
    if (flatBack) p.Add({f.x0, f.y0});
    p.Arc({straight, f.cy}, rx, f.H * 0.5f, -kPi * 0.5f, kPi * 0.5f, n);
    if (flatBack) p.Add({f.x0, f.y1});
    centre = {(f.x0 + f.x1) * 0.5f, f.cy};
  } else if (IsOrFamily(k)) {
    // The XOR body starts further right to leave a gap for the extra line at x0.
    const float left = IsXorFamily(k) ? f.x0 + XorGap(f) : f.x0;
    const float w = f.x1 - left;
    // Top edge from the back's top corner to the tip, bottom edge back, then the back curve.
    p.Add({left, f.y0});
    p.CubicTo({left + w * 0.45f, f.y0}, {left + w * 0.82f, f.y0 + f.H * 0.12f}, {f.x1, f.cy}, n);
    p.CubicTo({left + w * 0.82f, f.y1 - f.H * 0.12f}, {left + w * 0.45f, f.y1}, {left, f.y1}, n);
    // The bottom edge ends on the corner where the back curve begins, so one of the two equal
    // points goes. The pop after the curve does the same for the top corner, which is the
    // outline's first point.
    p.pts.pop_back();
    OrBackCurve(p, left, f, n, false);
    p.pts.pop_back();
    centre = {left + w * 0.5f, f.cy};
  } else {  // NOT, Buffer: a triangle
    p.Add({f.x0, f.y0});
    p.Add({f.x1, f.cy});
    p.Add({f.x0, f.y1});
    // Left of the middle, near the triangle's centre of mass, since most of its area is at the
    // back.
    centre = {f.x0 + W * 0.35f, f.cy};
  }
  // At the lowest detail the silhouette is enough: no outline, bubble or second XOR line.
  if (pen.detail <= 0) {
    FillFanFlat(pen.dl, centre, p.pts, c::kBodyStroke);
    return;
  }
  Body(pen, p.pts, centre, f.y0, f.y1, stroke);
  if (IsXorFamily(k)) {
    Poly back(Scratch2());
    OrBackCurve(back, f.x0, f, n, true);
    Stroke(pen.dl, back.pts, c::kBodyStroke, stroke, false);
  }
  // Centred one radius past the body, so the bubble fills the space FrameOf kept between x1 and
  // tip.
  if (f.bubbleR > 0) Bubble(pen, {f.x1 + f.bubbleR, f.cy}, f.bubbleR - stroke * 0.25f, stroke);
}

namespace {

// ---------------------------------------------------------------- boxes

const char* BoxTitle(Kind k) {
  switch (k) {
    case Kind::Dff:
      return "D FF";
    case Kind::JKff:
      return "JK FF";
    case Kind::SRff:
      return "SR FF";
    case Kind::Tff:
      return "T FF";
    case Kind::FullAdder:
      return "FA";
    case Kind::Mux:
      return "MUX";
    case Kind::Demux:
      return "DEMUX";
    case Kind::Decoder:
      return "BCD";
    default:
      return "";
  }
}

const char* BoxSubtitle(Kind k) {
  switch (k) {
    case Kind::Mux:
      return "4:1";
    case Kind::Demux:
      return "1:4";
    case Kind::Decoder:
      return "to 7-seg";
    default:
      return nullptr;
  }
}

// Shared by DrawTrapezoid and LeadEnd; with two different values the leads would miss the slanted
// edges.
constexpr float kTrapezoidInset = 0.16f;

void DrawTrapezoid(const Pen& pen, ImVec2 a, ImVec2 b, bool narrowRight, float stroke) {
  // A body 100 high loses 16 at the top and 16 at the bottom of its short side.
  const float inset = (b.y - a.y) * kTrapezoidInset;
  Poly p(Scratch());
  if (narrowRight) {
    p.Add({a.x, a.y});
    p.Add({b.x, a.y + inset});
    p.Add({b.x, b.y - inset});
    p.Add({a.x, b.y});
  } else {
    p.Add({a.x, a.y + inset});
    p.Add({b.x, a.y});
    p.Add({b.x, b.y});
    p.Add({a.x, b.y - inset});
  }
  if (pen.detail <= 0) {
    FillFanFlat(pen.dl, {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}, p.pts, c::kBodyFill);
    return;
  }
  Body(pen, p.pts, {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}, a.y, b.y, stroke);
}

}  // namespace

void DrawBox(const Pen& pen, Kind k, ImVec2 a, ImVec2 b) {
  const float w = b.x - a.x, h = b.y - a.y;
  const float stroke = StrokeWidth(w, h) * 0.8f;
  if (k == Kind::Mux || k == Kind::Demux)
    DrawTrapezoid(pen, a, b, k == Kind::Mux, stroke);
  else
    RoundedBody(pen, a, b, std::min(w, h) * 0.08f, c::kBodyFillTop, c::kBodyFill, c::kBodyStroke, stroke);
  if (pen.detail <= 0) return;
  const char* title = BoxTitle(k);
  const char* sub = BoxSubtitle(k);
  // The title sits between the pin labels of both sides.
  const float left = a.x + pen.labelLeft, right = b.x - pen.labelRight;
  // With w = 100 and labels of 30 and 20, left is 30, right is 80 and room is 45, so the title is
  // centred at 55. Labels of 45 each leave 9, so room falls back to a quarter of the width and the
  // title moves to the middle of the box.
  const float room = std::max(w * 0.25f, (right - left) * 0.9f);
  float px = FitText(pen, title, room, h, std::min(w, h) * (pen.preview ? 0.3f : 0.2f), true);
  ImVec2 mid{room > w * 0.25f ? (left + right) * 0.5f : (a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
  if (sub) {
    float spx = FitText(pen, sub, room, h, px * 0.55f);
    // Each line is shifted by the other's size, so the pair as a whole stays roughly centred.
    Text(pen, {mid.x, mid.y - spx * 0.55f}, c::kBodyText, title, px, true);
    Text(pen, {mid.x, mid.y + px * 0.55f}, c::kBodySubtext, sub, spx);
  } else {
    Text(pen, mid, c::kBodyText, title, px, true);
  }
}

// Limits a gate's height to 0.95 of its width, keeping its centre: 100 by 120 becomes 100 by 95,
// from y = 12.5 to 107.5. LeadEnd applies this itself but DrawGate does not, so DrawGate must be
// given a rectangle already passed through here for the leads to fit.
void GateRect(ImVec2& a, ImVec2& b) {
  float w = b.x - a.x, h = b.y - a.y;
  if (h > w * 0.95f) {
    float m = (a.y + b.y) * 0.5f;
    h = w * 0.95f;
    a.y = m - h * 0.5f;
    b.y = m + h * 0.5f;
  }
}

// Returns the point where a straight lead from the pin meets the body. For a gate's right side
// that is the tip at mid height, whatever the pin's own y.
ImVec2 LeadEnd(Kind k, ImVec2 a, ImVec2 b, Side side, ImVec2 pin) {
  ImVec2 m{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
  if ((k == Kind::Mux || k == Kind::Demux) && (side == Side::Up || side == Side::Down)) {
    // The slanted top and bottom edges of the trapezoid.
    const float inset = (b.y - a.y) * kTrapezoidInset;
    // t runs from 0 at the left to 1 at the right, and the edge sinks with it towards a
    // multiplexer's short side; the demultiplexer is mirrored. At half width and a height of 100
    // the top edge is 8 below a.y.
    float t = std::clamp((pin.x - a.x) / std::max(1.0f, b.x - a.x), 0.0f, 1.0f);
    if (k == Kind::Demux) t = 1 - t;
    return {pin.x, side == Side::Up ? a.y + inset * t : b.y - inset * t};
  }
  if (side == Side::Up) return {pin.x, a.y};
  if (side == Side::Down) return {pin.x, b.y};
  if (IsGate(k)) {
    GateRect(a, b);
    GateFrame f = FrameOf(k, a, b);
    // Needed just to look up the curve; the returned point keeps the pin's own y so the lead stays
    // level.
    const float y = std::clamp(pin.y, f.y0, f.y1);
    // m was taken before GateRect changed the rectangle, which is fine because GateRect keeps the
    // centre.
    if (side == Side::Right) return {f.tip, m.y};  // the output leaves at the tip or the bubble
    // For XOR this is the body's own back, so the lead crosses the extra line and ends at the
    // body.
    if (IsOrFamily(k)) return {OrBackX(IsXorFamily(k) ? f.x0 + XorGap(f) : f.x0, f, y), pin.y};
    if (k == Kind::Not || k == Kind::Buffer) return {f.x0, pin.y};
    return {f.x0, pin.y};
  }
  if ((k == Kind::Mux || k == Kind::Demux) && side == Side::Right) return {b.x, pin.y};
  return {side == Side::Right ? b.x : a.x, pin.y};
}

namespace {
// Pin names are drawn at least this large, or not at all.
constexpr float kSmallestLabel = 9;
// Grows with ppu but stays within a fifth of the body: ppu 30 on a body 60 high gives min(15, 12)
// = 12.
float LabelPixels(float ppu, float bodyHeight) { return std::min(0.5f * ppu, bodyHeight * 0.2f); }
float LabelGap(float ppu) { return std::max(2.0f, 0.18f * ppu); }
// "NotQ" is shown as Q with a bar over it.
std::string_view LabelText(std::string_view name) { return name == "NotQ" ? std::string_view("Q") : name; }
bool IsFlipFlop(Kind k) { return k == Kind::Dff || k == Kind::JKff || k == Kind::SRff || k == Kind::Tff; }
}  // namespace

// Repeats the conditions of DrawPinDecor, so no room is reserved for a label that will not appear.
// Keep the two in step.
float PinLabelWidth(const Pen& pen, Kind body, float bodyHeight, std::string_view name, float ppu) {
  if (!pen.fonts || pen.detail <= 0 || !ShowsPinLabels(body)) return 0;
  const float px = LabelPixels(ppu, bodyHeight);
  // Comes before the size check because the wedge is drawn even where text would be too small. It
  // is 1.1 times this size deep; 1.3 adds a little air.
  if (IsFlipFlop(body) && name == "Clock") return std::min(0.32f * ppu, bodyHeight * 0.12f) * 1.3f;
  if (px < kSmallestLabel) return 0;
  return LabelGap(ppu) * 1.6f + pen.fonts->Measure(LabelText(name), px).x;
}

void DrawPinDecor(const Pen& pen, Kind body, ImVec2 a, ImVec2 b, Side side, ImVec2 pin, float pinRadius,
                  std::string_view name, float ppu) {
  if (pen.detail <= 0) return;
  ImVec2 end = LeadEnd(body, a, b, side, pin);
  // The half pixel of tolerance keeps a pin that sits on the outline from getting a stub of a
  // lead.
  const bool outside = side == Side::Left    ? pin.x < end.x - 0.5f
                       : side == Side::Right ? pin.x > end.x + 0.5f
                       : side == Side::Up    ? pin.y < end.y - 0.5f
                                             : pin.y > end.y + 0.5f;
  const float lead = std::max(1.0f, 0.07f * ppu);
  if (outside) {
    // From the pin's edge to the outline, so the ring stays clean.
    ImVec2 start = pin;
    if (side == Side::Left) start.x += pinRadius * 0.8f;
    if (side == Side::Right) start.x -= pinRadius * 0.8f;
    if (side == Side::Up) start.y += pinRadius * 0.8f;
    if (side == Side::Down) start.y -= pinRadius * 0.8f;
    // Keeps the lead exactly horizontal or vertical even when LeadEnd moved the other coordinate,
    // as it may for a gate's output.
    if (side == Side::Left || side == Side::Right)
      end.y = start.y;
    else
      end.x = start.x;
    pen.dl->AddLine(start, end, c::kLead, lead);
  }
  if (!ShowsPinLabels(body)) return;
  // Inside the body, next to where the pin meets it (past the ring of a pin that
  // sits on the outline).
  ImVec2 inner = end;
  switch (side) {
    case Side::Left:
      inner.x = std::max(end.x, pin.x + pinRadius);
      break;
    case Side::Right:
      inner.x = std::min(end.x, pin.x - pinRadius);
      break;
    case Side::Up:
      inner.y = std::max(end.y, pin.y + pinRadius);
      break;
    case Side::Down:
      inner.y = std::min(end.y, pin.y - pinRadius);
      break;
  }
  const float gap = LabelGap(ppu);
  const float stroke = StrokeWidth(b.x - a.x, b.y - a.y);
  if (IsFlipFlop(body)) {
    // The wedge replaces the text and needs no font, so this returns before the font and size
    // checks.
    if (name == "Clock") {
      // The edge-triggered clock input: a wedge on the outline.
      float s = std::min(0.32f * ppu, (b.y - a.y) * 0.12f);
      ImVec2 tri[3];
      const ImVec2 e = inner;
      if (side == Side::Left)
        tri[0] = {e.x, e.y - s}, tri[1] = {e.x + s * 1.1f, e.y}, tri[2] = {e.x, e.y + s};
      else if (side == Side::Right)
        tri[0] = {e.x, e.y - s}, tri[1] = {e.x - s * 1.1f, e.y}, tri[2] = {e.x, e.y + s};
      else if (side == Side::Down)
        tri[0] = {e.x - s, e.y}, tri[1] = {e.x, e.y - s * 1.1f}, tri[2] = {e.x + s, e.y};
      else
        tri[0] = {e.x - s, e.y}, tri[1] = {e.x, e.y + s * 1.1f}, tri[2] = {e.x + s, e.y};
      pen.dl->AddPolyline(tri, 3, c::kBodyStroke, 0, stroke * 0.8f);
      return;
    }
  }
  if (!pen.fonts) return;
  const float px = LabelPixels(ppu, b.y - a.y);
  if (px < kSmallestLabel) return;
  const bool barred = name == "NotQ";
  std::string_view label = LabelText(name);
  ImVec2 s = pen.fonts->Measure(label, px);
  // Top left corner of the text, so the right side subtracts the text's width and the bottom side
  // its height.
  ImVec2 at;
  switch (side) {
    case Side::Left:
      at = {inner.x + gap, inner.y - s.y * 0.5f};
      break;
    case Side::Right:
      at = {inner.x - gap - s.x, inner.y - s.y * 0.5f};
      break;
    case Side::Up:
      at = {inner.x - s.x * 0.5f, inner.y + gap * 0.6f};
      break;
    case Side::Down:
      at = {inner.x - s.x * 0.5f, inner.y - gap * 0.6f - s.y};
      break;
  }
  pen.fonts->Draw(pen.dl, at, c::kBodySubtext, label, px);
  if (barred) {
    float y = at.y + s.y * 0.1f;
    pen.dl->AddLine({at.x, y}, {at.x + s.x, y}, c::kBodySubtext, std::max(1.0f, px * 0.08f));
  }
}

}  // namespace tvx::art
