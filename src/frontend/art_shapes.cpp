/*
 * Puts shaded polygons, plates, outlines and centred text on an ImGui draw list, in the layers
 * that the pictures share. A picture collects its outline in a scratch buffer and passes it to
 * Body, which fills it as a triangle fan and strokes the edge over the fill. The pen's detail
 * level decides at each step which layers are left out, and text also needs the pen's fonts.
 */
#include "frontend/art_shapes.h"

#include <imgui_internal.h>

#include <algorithm>

#include "frontend/fonts.h"

namespace tvx::art {

ImVec2 Bezier(ImVec2 p0, ImVec2 p1, ImVec2 p2, ImVec2 p3, float t) {
  float u = 1 - t;
  // The four weights sum to 1, so t = 0 gives p0 and t = 1 gives p3; at t = 0.5 they are 0.125,
  // 0.375, 0.375 and 0.125.
  float a = u * u * u, b = 3 * u * u * t, cc = 3 * u * t * t, d = t * t * t;
  return {a * p0.x + b * p1.x + cc * p2.x + d * p3.x, a * p0.y + b * p1.y + cc * p2.y + d * p3.y};
}

// Hands out the same buffer on every call, so an outline that must survive while another is built
// needs Scratch2 for one of them.
ImVector<ImVec2>& Scratch() {
  static ImVector<ImVec2> buffer;
  return buffer;
}
ImVector<ImVec2>& Scratch2() {
  static ImVector<ImVec2> buffer;
  return buffer;
}

// Fills a polygon that every point of which is visible from `centre` (a triangle
// fan, no anti-aliasing: an outline is drawn over the edge), shaded from `top`
// at yTop to `bottom` at yBottom.
void FillFan(ImDrawList* dl, ImVec2 centre, const ImVector<ImVec2>& pts, ImU32 top, ImU32 bottom, float yTop,
             float yBottom) {
  const int n = pts.Size;
  if (n < 3) return;
  // The reservation must match what is written below: one centre plus n rim vertices, and three
  // indices for each of n triangles.
  dl->PrimReserve(n * 3, n + 1);
  const ImVec2 uv = dl->_Data->TexUvWhitePixel;
  // Read after PrimReserve, which may restart the vertex numbering when 16-bit indices would run
  // out.
  const auto base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
  const float span = yBottom - yTop;
  // A span of zero returns `top` and avoids the division; FillFanFlat depends on this.
  auto col = [&](float y) { return span > 0 ? c::Mix(top, bottom, std::clamp((y - yTop) / span, 0.0f, 1.0f)) : top; };
  dl->PrimWriteVtx(centre, uv, col(centre.y));
  for (int i = 0; i < n; ++i) dl->PrimWriteVtx(pts[i], uv, col(pts[i].y));
  for (int i = 0; i < n; ++i) {
    dl->PrimWriteIdx(base);
    dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
    // The modulo closes the fan: with n = 4 the last triangle ends at base + 1, the first rim
    // point.
    dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + (i + 1) % n));
  }
}

void FillFanFlat(ImDrawList* dl, ImVec2 centre, const ImVector<ImVec2>& pts, ImU32 col) {
  FillFan(dl, centre, pts, col, col, 0, 0);
}

void Stroke(ImDrawList* dl, const ImVector<ImVec2>& pts, ImU32 col, float thick, bool closed) {
  if (pts.Size >= 2) dl->AddPolyline(pts.Data, pts.Size, col, closed ? ImDrawFlags_Closed : 0, thick);
}

void Offset(ImVector<ImVec2>& pts, ImVec2 d) {
  for (auto& p : pts) p = {p.x + d.x, p.y + d.y};
}

int CurveSegments(const Pen& pen, float pixels) {
  if (pen.detail <= 0) return 2;
  if (pen.detail == 1) return std::clamp(static_cast<int>(pixels / 10), 3, 8);
  return std::clamp(static_cast<int>(pixels / 7), 6, 20);
}

float StrokeWidth(float w, float h) { return std::max(1.0f, 0.045f * std::min(w, h)); }

// The body of a component: shadow, shaded fill, outline.
void Body(const Pen& pen, ImVector<ImVec2>& pts, ImVec2 centre, float yTop, float yBottom, float stroke) {
  ImDrawList* dl = pen.dl;
  if (pen.detail >= 2) {
    const float d = std::max(1.5f, (yBottom - yTop) * 0.05f);
    // The caller's points are moved in place for the shadow and moved back before the body fill
    // and the stroke use them.
    Offset(pts, {0, d});
    FillFanFlat(dl, {centre.x, centre.y + d}, pts, c::kShadow);
    Offset(pts, {0, -d});
    FillFan(dl, centre, pts, c::kBodyFillTop, c::kBodyFill, yTop, yBottom);
  } else {
    FillFanFlat(dl, centre, pts, c::kBodyFill);
  }
  if (pen.detail >= 1) Stroke(dl, pts, c::kBodyStroke, stroke, true);
}

void RoundedBody(const Pen& pen, ImVec2 a, ImVec2 b, float rounding, ImU32 fillTop, ImU32 fill, ImU32 stroke,
                 float strokeWidth) {
  ImDrawList* dl = pen.dl;
  if (pen.detail <= 0) {
    dl->AddRectFilled(a, b, fill);
    return;
  }
  if (pen.detail >= 2) {
    const float d = std::max(1.5f, (b.y - a.y) * 0.04f);
    dl->AddRectFilled({a.x, a.y + d}, {b.x, b.y + d}, c::kShadow, rounding);
    dl->AddRectFilled(a, b, fill, rounding);
    // A faint light edge along the top gives the plate a little depth.
    const float inset = std::max(rounding, strokeWidth * 2);
    dl->AddLine({a.x + inset, a.y + strokeWidth * 1.6f}, {b.x - inset, a.y + strokeWidth * 1.6f},
                c::WithAlpha(fillTop, 0.9f), std::max(1.0f, strokeWidth * 0.8f));
  } else {
    dl->AddRectFilled(a, b, fill, rounding);
  }
  dl->AddRect(a, b, stroke, rounding, 0, strokeWidth);
}

void Bubble(const Pen& pen, ImVec2 centre, float r, float stroke) {
  if (pen.detail <= 0) return;
  pen.dl->AddCircleFilled(centre, r, c::kBodyFill, 16);
  pen.dl->AddCircle(centre, r, c::kBodyStroke, 16, stroke);
}

void Text(const Pen& pen, ImVec2 centre, ImU32 col, std::string_view text, float px, bool bold) {
  if (!pen.fonts || px < 6 || pen.detail <= 0) return;
  pen.fonts->DrawCentred(pen.dl, centre, col, text, px, bold);
}

// Largest text size at which `text` fits in w x h, at most `maxPx`.
float FitText(const Pen& pen, std::string_view text, float w, float h, float maxPx, bool bold) {
  if (!pen.fonts) return 0;
  // Height sets the size first; width then shrinks it in proportion, so a 20 px text measuring 80
  // wide comes down to 10 px for w = 40.
  float px = std::min(maxPx, h);
  ImVec2 s = pen.fonts->Measure(text, px, bold);
  if (s.x > w && s.x > 0) px *= w / s.x;
  return px;
}

}  // namespace tvx::art
