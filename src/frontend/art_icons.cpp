/*
 * Draws toolbar and dialog symbols as line art in an ImGui draw list, so they stay sharp at
 * whatever size is asked for. DrawIcon fits a square frame into the given rectangle, then one
 * switch case per symbol lays out strokes in unit coordinates that the frame turns into pixels.
 * Line width and colour live in that frame too, so the helpers need just the points. Most symbols
 * take the tint; the logo uses its own palette, and the spinner also depends on the pen's clock.
 */
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "frontend/art_shapes.h"

namespace tvx::art {

// ---------------------------------------------------------------- icons

namespace {

// Maps an icon's own coordinates to the screen. Lengths such as radii and corner roundings do not
// pass through P and must be multiplied by s by hand.
struct IconFrame {
  ImVec2 m;  // centre
  float s;   // half size
  float t;   // line width
  ImU32 col;
  // With m = (50, 50) and s = 20, P(-0.5, 1) is (40, 70).
  ImVec2 P(float x, float y) const { return {m.x + x * s, m.y + y * s}; }  // x, y in -1..1, y down
};

void Line(ImDrawList* dl, const IconFrame& f, float x0, float y0, float x1, float y1) {
  dl->AddLine(f.P(x0, y0), f.P(x1, y1), f.col, f.t);
}

// Converts the points into a fixed buffer on the stack. It holds 16; points beyond that are
// dropped, so a longer outline needs a larger buffer.
void Polyline(ImDrawList* dl, const IconFrame& f, std::initializer_list<ImVec2> pts, bool closed = false) {
  ImVec2 buf[16];
  int n = 0;
  for (ImVec2 p : pts)
    if (n < 16) buf[n++] = f.P(p.x, p.y);
  dl->AddPolyline(buf, n, f.col, closed ? ImDrawFlags_Closed : 0, f.t);
}

}  // namespace

void DrawIcon(const Pen& pen, Kind k, ImVec2 a, ImVec2 b, const Color& tint) {
  ImDrawList* dl = pen.dl;
  IconFrame f;
  f.m = {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
  // Half the shorter side, so in an oblong rectangle the icon stays square and centred.
  f.s = std::min(b.x - a.x, b.y - a.y) * 0.5f;
  // Scales with the icon but stays at least 1.5 pixels wide: s = 20 gives 2.6, s = 8 gives 1.5.
  f.t = std::max(1.5f, f.s * 0.13f);
  f.col = c::Shown(tint);
  switch (k) {
    case Kind::DockEdit: {  // pencil
      ImVec2 body[4] = {f.P(0.42f, -0.78f), f.P(0.78f, -0.42f), f.P(-0.38f, 0.74f), f.P(-0.74f, 0.38f)};
      dl->AddPolyline(body, 4, f.col, ImDrawFlags_Closed, f.t);
      // The tip reuses two corners of the body and is left open, because the body's outline
      // already closes that side.
      Polyline(dl, f, {{-0.74f, 0.38f}, {-0.86f, 0.86f}, {-0.38f, 0.74f}});
      Line(dl, f, 0.22f, -0.58f, 0.58f, -0.22f);
      break;
    }
    case Kind::DockGenerateLine: {  // a cornered wire between two pins
      // The wire's ends follow from this radius: -0.68 + 0.2 = -0.48, so it starts on the ring's
      // edge and not inside it. Changing r means moving the ends of the polyline as well.
      float r = 0.2f;
      dl->AddCircle(f.P(-0.68f, 0.55f), r * f.s, f.col, 16, f.t);
      dl->AddCircle(f.P(0.68f, -0.55f), r * f.s, f.col, 16, f.t);
      Polyline(dl, f, {{-0.48f, 0.55f}, {0, 0.55f}, {0, -0.55f}, {0.48f, -0.55f}});
      break;
    }
    case Kind::DockDelete:
    case Kind::IconTrash: {
      // Lid, handle, can, then two ribs that lean inwards like the can's sides.
      Line(dl, f, -0.78f, -0.55f, 0.78f, -0.55f);
      Polyline(dl, f, {{-0.28f, -0.55f}, {-0.22f, -0.82f}, {0.22f, -0.82f}, {0.28f, -0.55f}});
      Polyline(dl, f, {{-0.6f, -0.4f}, {-0.48f, 0.82f}, {0.48f, 0.82f}, {0.6f, -0.4f}});
      Line(dl, f, -0.18f, -0.22f, -0.16f, 0.56f);
      Line(dl, f, 0.18f, -0.22f, 0.16f, 0.56f);
      break;
    }
    case Kind::IconHome:
      Polyline(dl, f, {{-0.85f, -0.05f}, {0, -0.82f}, {0.85f, -0.05f}});
      Polyline(dl, f, {{-0.62f, -0.22f}, {-0.62f, 0.8f}, {0.62f, 0.8f}, {0.62f, -0.22f}});
      Polyline(dl, f, {{-0.18f, 0.8f}, {-0.18f, 0.3f}, {0.18f, 0.3f}, {0.18f, 0.8f}});
      break;
    case Kind::IconPause:
      dl->AddRectFilled(f.P(-0.55f, -0.7f), f.P(-0.15f, 0.7f), f.col, f.s * 0.08f);
      dl->AddRectFilled(f.P(0.15f, -0.7f), f.P(0.55f, 0.7f), f.col, f.s * 0.08f);
      break;
    case Kind::IconPlay:
      dl->AddTriangleFilled(f.P(-0.45f, -0.75f), f.P(0.75f, 0), f.P(-0.45f, 0.75f), f.col);
      break;
    case Kind::IconPlus:
      Line(dl, f, -0.7f, 0, 0.7f, 0);
      Line(dl, f, 0, -0.7f, 0, 0.7f);
      break;
    case Kind::IconMinus:
      Line(dl, f, -0.7f, 0, 0.7f, 0);
      break;
    // Both magnifiers share lens, handle and horizontal bar; the vertical bar turns the minus into
    // a plus. The handle starts at 0.28, just outside the rim, which crosses the diagonal at -0.15
    // + 0.58 * 0.707 = 0.26.
    case Kind::IconZoomIn:
    case Kind::IconZoomOut:
      dl->AddCircle(f.P(-0.15f, -0.15f), f.s * 0.58f, f.col, 32, f.t);
      Line(dl, f, 0.28f, 0.28f, 0.8f, 0.8f);
      Line(dl, f, -0.45f, -0.15f, 0.15f, -0.15f);
      if (k == Kind::IconZoomIn) Line(dl, f, -0.15f, -0.45f, -0.15f, 0.15f);
      break;
    case Kind::IconFit:  // four corners around a frame
      // The signs mirror one corner into all four: -1, -1 gives the top left one, from (-0.8,
      // -0.35) through (-0.8, -0.8) to (-0.35, -0.8).
      for (float sx : {-1.f, 1.f})
        for (float sy : {-1.f, 1.f}) Polyline(dl, f, {{sx * 0.8f, sy * 0.35f}, {sx * 0.8f, sy * 0.8f}, {sx * 0.35f, sy * 0.8f}});
      dl->AddRect(f.P(-0.35f, -0.35f), f.P(0.35f, 0.35f), f.col, 0, 0, f.t);
      break;
    case Kind::IconClose:
      Line(dl, f, -0.6f, -0.6f, 0.6f, 0.6f);
      Line(dl, f, -0.6f, 0.6f, 0.6f, -0.6f);
      break;
    case Kind::IconBack:
      Polyline(dl, f, {{0.2f, -0.65f}, {-0.45f, 0}, {0.2f, 0.65f}});
      Line(dl, f, -0.45f, 0, 0.75f, 0);
      break;
    case Kind::IconUndo:
    case Kind::IconRedo: {
      // A hooked arrow: back to the left for undo, on to the right for redo.
      const float m = k == Kind::IconUndo ? 1.0f : -1.0f;
      // Multiplying each x by m mirrors the arrow, so its tip is at -0.65 for undo and at 0.65 for
      // redo.
      Polyline(dl, f, {{0.7f * m, 0.6f}, {0.7f * m, 0.0f}, {0.4f * m, -0.3f}, {-0.65f * m, -0.3f}});
      Polyline(dl, f, {{-0.3f * m, -0.65f}, {-0.65f * m, -0.3f}, {-0.3f * m, 0.05f}});
      break;
    }
    case Kind::IconCheck:
      Polyline(dl, f, {{-0.7f, 0.05f}, {-0.2f, 0.55f}, {0.75f, -0.5f}});
      break;
    case Kind::IconFolder:
      Polyline(dl, f,
               {{-0.85f, 0.7f}, {-0.85f, -0.65f}, {-0.3f, -0.65f}, {-0.15f, -0.45f}, {0.85f, -0.45f}, {0.85f, 0.7f}},
               true);
      Line(dl, f, -0.85f, -0.2f, 0.85f, -0.2f);
      break;
    case Kind::IconFile:
      Polyline(dl, f, {{-0.6f, -0.85f}, {0.25f, -0.85f}, {0.6f, -0.5f}, {0.6f, 0.85f}, {-0.6f, 0.85f}}, true);
      Polyline(dl, f, {{0.25f, -0.85f}, {0.25f, -0.5f}, {0.6f, -0.5f}});
      break;
    case Kind::IconStar: {
      ImVec2 pts[10];
      for (int i = 0; i < 10; ++i) {
        // Starts straight up (-90 degrees, as y points down) and advances 36 degrees a step. Even
        // points lie on the outer radius 0.9, odd ones on the inner radius 0.4, which gives five
        // tips.
        float ang = -kPi / 2 + i * kPi / 5;
        float r = (i % 2 == 0 ? 0.9f : 0.4f) * f.s;
        pts[i] = {f.m.x + std::cos(ang) * r, f.m.y + std::sin(ang) * r};
      }
      // Fill as a fan from the centre (the star is star-shaped about it).
      ImVector<ImVec2>& v = Scratch();
      // The buffer is borrowed by reference and may still hold another shape's points, so it is
      // emptied before use.
      v.resize(0);
      for (auto p : pts) v.push_back(p);
      FillFanFlat(dl, f.m, v, f.col);
      dl->AddPolyline(pts, 10, f.col, ImDrawFlags_Closed, std::max(1.0f, f.t * 0.5f));
      break;
    }
    case Kind::IconLink: {
      // Two chain links at 45 degrees.
      auto link = [&](ImVec2 c0) {
        // k is 1 / sqrt(2), which makes u (up right, along the link) and n (down right, across it)
        // unit vectors at right angles. Inside the lambda it hides the icon kind of the same name.
        const float r = f.s * 0.26f, len = f.s * 0.34f, k = 0.70710678f;
        ImVec2 u{k, -k}, n{k, k};
        // n points at 45 degrees, so this half circle runs from -135 to 45 degrees round the upper
        // right end, and the next one from 45 to 225 round the lower left end. The path joins them
        // with the link's straight sides.
        dl->PathArcTo({c0.x + u.x * len, c0.y + u.y * len}, r, std::atan2(n.y, n.x) - kPi, std::atan2(n.y, n.x), 12);
        dl->PathArcTo({c0.x - u.x * len, c0.y - u.y * len}, r, std::atan2(n.y, n.x), std::atan2(n.y, n.x) + kPi, 12);
        // PathStroke also clears the path, so the second link starts from nothing.
        dl->PathStroke(f.col, ImDrawFlags_Closed, f.t);
      };
      link(f.P(-0.26f, 0.26f));
      link(f.P(0.26f, -0.26f));
      break;
    }
    case Kind::IconGlobe:
      dl->AddCircle(f.m, f.s * 0.82f, f.col, 40, f.t);
      // Runs to 24 inclusive: the last point repeats the first and closes the ellipse without the
      // closed flag.
      for (int i = 0; i <= 24; ++i) {
        float ang = 2 * kPi * i / 24;
        dl->PathLineTo({f.m.x + std::cos(ang) * f.s * 0.36f, f.m.y + std::sin(ang) * f.s * 0.82f});
      }
      dl->PathStroke(f.col, 0, f.t);
      Line(dl, f, -0.82f, 0, 0.82f, 0);
      break;
    case Kind::IconShield:
      Polyline(dl, f, {{0, -0.85f}, {0.7f, -0.55f}, {0.62f, 0.2f}, {0, 0.85f}, {-0.62f, 0.2f}, {-0.7f, -0.55f}}, true);
      Polyline(dl, f, {{-0.3f, 0}, {-0.05f, 0.28f}, {0.35f, -0.25f}});
      break;
    case Kind::IconNoNetwork:
      for (int i = 1; i <= 3; ++i) {
        float r = 0.3f * i * f.s;
        // Angles of about -140 to -40 degrees form an arc above the centre point. The three radii,
        // 0.3, 0.6 and 0.9, share the centre of the dot below.
        dl->PathArcTo(f.P(0, 0.6f), r, -kPi * 0.78f, -kPi * 0.22f, 16);
        dl->PathStroke(f.col, 0, f.t);
      }
      dl->AddCircleFilled(f.P(0, 0.6f), f.t, f.col);
      Line(dl, f, -0.8f, -0.8f, 0.8f, 0.8f);
      break;
    case Kind::IconSpinner: {
      const int n = 10;
      // Taken modulo 1 while still a double, so the spinner does not get jerky from float rounding
      // once the time is large.
      float phase = static_cast<float>(std::fmod(pen.time * 1.2, 1.0));
      for (int i = 0; i < n; ++i) {
        float ang = 2 * kPi * i / n;
        // Adding 1 keeps the fmod argument positive. With phase 0.25 dot 0 gets 0.75 and dot 3
        // gets 0.05; alpha is then 0.15 plus 0.85 of that, so the bright dot travels clockwise
        // with a fading tail behind it.
        float age = std::fmod(static_cast<float>(i) / n - phase + 1.0f, 1.0f);
        ImVec2 p{f.m.x + std::cos(ang) * f.s * 0.7f, f.m.y + std::sin(ang) * f.s * 0.7f};
        dl->AddCircleFilled(p, f.s * 0.12f, c::WithAlpha(f.col, 0.15f + 0.85f * age), 12);
      }
      break;
    }
    case Kind::IconCopy:
      dl->AddRect(f.P(-0.75f, -0.75f), f.P(0.3f, 0.3f), f.col, f.s * 0.12f, 0, f.t);
      dl->AddRect(f.P(-0.3f, -0.3f), f.P(0.75f, 0.75f), f.col, f.s * 0.12f, 0, f.t);
      break;
    case Kind::IconDownload:
      Line(dl, f, 0, -0.8f, 0, 0.3f);
      Polyline(dl, f, {{-0.4f, -0.1f}, {0, 0.3f}, {0.4f, -0.1f}});
      Polyline(dl, f, {{-0.8f, 0.4f}, {-0.8f, 0.8f}, {0.8f, 0.8f}, {0.8f, 0.4f}});
      break;
    case Kind::IconList:
      for (int i = -1; i <= 1; ++i) {
        dl->AddCircleFilled(f.P(-0.7f, 0.55f * i), f.t * 0.8f, f.col);
        Line(dl, f, -0.4f, 0.55f * i, 0.8f, 0.55f * i);
      }
      break;
    case Kind::IconLogo: {
      // The app mark: an AND gate in a rounded tile, a wire running into it.
      dl->AddRectFilled(f.P(-1, -1), f.P(1, 1), c::Rgba(30, 36, 50), f.s * 0.42f);
      dl->AddRect(f.P(-1, -1), f.P(1, 1), c::WithAlpha(c::kAccent, 0.7f), f.s * 0.42f, 0, std::max(1.0f, f.s * 0.04f));
      Poly p(Scratch());
      float x0 = f.m.x - f.s * 0.28f, y0 = f.m.y - f.s * 0.42f, y1 = f.m.y + f.s * 0.42f, rx = f.s * 0.42f;
      p.Add({x0, y0});
      // The arc's centre is 0.1 s right of x0 and its radius 0.42 s, so the gate ends at x0 + 0.52
      // s, exactly where the output wire begins.
      p.Arc({x0 + f.s * 0.1f, f.m.y}, rx, f.s * 0.42f, -kPi * 0.5f, kPi * 0.5f, 24);
      p.Add({x0, y1});
      FillFanFlat(dl, {x0 + f.s * 0.2f, f.m.y}, p.pts, c::kAccent);
      float t = std::max(1.5f, f.s * 0.09f);
      dl->AddLine(f.P(-0.78f, -0.2f), {x0, f.m.y - f.s * 0.2f}, c::kGreenShown, t);
      dl->AddLine(f.P(-0.78f, 0.2f), {x0, f.m.y + f.s * 0.2f}, c::kWhiteShown, t);
      dl->AddLine({x0 + f.s * 0.52f, f.m.y}, f.P(0.8f, 0), c::kGreenShown, t);
      dl->AddCircleFilled(f.P(-0.78f, -0.2f), t * 1.1f, c::kGreenShown);
      dl->AddCircleFilled(f.P(-0.78f, 0.2f), t * 1.1f, c::kWhiteShown);
      dl->AddCircleFilled(f.P(0.8f, 0), t * 1.1f, c::kGreenShown);
      break;
    }
    // A kind without a symbol leaves the rectangle empty.
    default:
      break;
  }
}

}  // namespace tvx::art
