#include "frontend/world_renderer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "frontend/artwork.h"
#include "frontend/fonts.h"
#include "frontend/label_drawing.h"
#include "frontend/palette.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "simulation/pin_records.h"

namespace tvx {

namespace c = ui_colors;

// The camera's mapping from world units to drawable pixels (y down).
struct WorldRenderer::View {
  float cx = 0, cy = 0;                            // camera centre
  float ppu = 1;                                   // pixels per world unit
  float w = 0, h = 0;                              // drawable size
  float left = 0, right = 0, bottom = 0, top = 0;  // visible world rectangle
  bool workspace = false;
  ImVec2 ToScreen(float x, float y) const { return {w * 0.5f + (x - cx) * ppu, h * 0.5f - (y - cy) * ppu}; }
  bool Visible(float x0, float y0, float x1, float y1) const {
    return x1 >= left && x0 <= right && y1 >= bottom && y0 <= top;
  }
};

namespace {

// Everything a component draws around its sprite (leads, labels, pin rings) lies
// within this many world units of its sprite rectangle.
constexpr float kComponentMargin = 1.5f;
// A component whose position is this far outside the view shows nothing: no
// component with its pins and parts is this large.
constexpr float kFarComponent = 12.0f;

const TypeId kSpriteType = TypeOf<Sprite>();
const TypeId kPolylineType = TypeOf<Polyline>();
const TypeId kCanvasType = TypeOf<UiCanvas>();

int DetailFor(float pixels) {
  if (pixels >= 26) return 2;
  if (pixels >= 9) return 1;
  return 0;
}

}  // namespace

void WorldRenderer::CollectDrawing(const Behaviour* b, const Object* o, float wx, float wy, float wsx, float wsy,
                                   const View& view) {
  const TypeId t = b->typeId();
  if (t == kSpriteType) {
    const auto* s = static_cast<const Sprite*>(b);
    const float hw = std::abs(s->size.x * wsx) * 0.5f + kComponentMargin;
    const float hh = std::abs(s->size.y * wsy) * 0.5f + kComponentMargin;
    if (!view.Visible(wx - hw, wy - hh, wx + hw, wy + hh)) return;
    items_.push_back(
        {s, o, wx, wy, wsx, wsy, s->sortingOrder, sequence_, false, static_cast<uint8_t>(art::KindOf(s->id))});
    if (s->sortingOrder != firstOrder_) mixedOrders_ = true;
  } else if (t == kPolylineType) {
    const auto* l = static_cast<const Polyline*>(b);
    if (l->points.size() < 2) return;
    float x0 = l->points[0].x, x1 = x0, y0 = l->points[0].y, y1 = y0;
    for (const Vec3& p : l->points) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    const float m = l->width;
    if (!view.Visible(x0 - m, y0 - m, x1 + m, y1 + m)) return;
    items_.push_back({l, o, wx, wy, wsx, wsy, l->sortingOrder, sequence_, true, 0});
    if (l->sortingOrder != firstOrder_) mixedOrders_ = true;
  }
}

void WorldRenderer::Collect(const Object* o, float px, float py, float sx, float sy, const View& view,
                            const Object* project) {
  if (!o->activeInHierarchy()) return;
  if (o->tag() == "Line") return;  // wires come from the tag index, see Draw
  const Vec3 lp = o->localPosition();
  const float wx = px + sx * lp.x, wy = py + sy * lp.y;
  if (o->parent() == project && project) {
    // A component: its pins and parts stay near it, so one far from the view is
    // skipped whole without looking at its behaviours.
    if (!view.Visible(wx - kFarComponent, wy - kFarComponent, wx + kFarComponent, wy + kFarComponent)) return;
  }
  const Vec3 ls = o->localScale();
  const float wsx = sx * ls.x, wsy = sy * ls.y;
  for (const auto& b : o->behaviours()) {
    if (b->typeId() == kCanvasType) return;  // UI trees are drawn by the UI pass
    if (b->enabled) CollectDrawing(b.get(), o, wx, wy, wsx, wsy, view);
  }
  ++sequence_;
  for (const Object* child : o->children()) Collect(child, wx, wy, wsx, wsy, view, project);
}

void WorldRenderer::Draw(ImDrawList* dl, const Runtime& rt, double time) {
  spritesDrawn_ = linesDrawn_ = 0;
  if (!rt.HasScene()) return;
  const Scene& scene = rt.scene();
  const Camera* cam = MainCamera(scene);
  if (!cam || cam->orthographicSize <= 0) return;

  View view;
  const Vec3 cp = cam->object()->WorldPosition();
  view.cx = cp.x;
  view.cy = cp.y;
  view.w = static_cast<float>(rt.screenWidth());
  view.h = static_cast<float>(rt.screenHeight());
  view.ppu = view.h / (2 * cam->orthographicSize);
  view.left = view.cx - view.w * 0.5f / view.ppu;
  view.right = view.cx + view.w * 0.5f / view.ppu;
  view.bottom = view.cy - view.h * 0.5f / view.ppu;
  view.top = view.cy + view.h * 0.5f / view.ppu;
  view.workspace = scene.FindWithTag("Project") != nullptr;

  if (view.workspace) DrawBackdrop(dl, view);

  items_.clear();
  sequence_ = 0;
  mixedOrders_ = false;
  firstOrder_ = 0;
  const Object* project = scene.FindWithTag("Project");
  for (const Object* root : scene.roots()) Collect(root, 0, 0, 1, 1, view, project);
  if (view.workspace) lanes_.Update(scene);
  // Wires: every object tagged "Line", wherever it hangs (its points are world points).
  for (const Object* wire : scene.FindAllWithTag("Line")) {
    if (!wire->activeInHierarchy() || wire->destroyPending()) continue;
    for (const auto& b : wire->behaviours())
      if (b->enabled && b->typeId() == kPolylineType) CollectDrawing(b.get(), wire, 0, 0, 1, 1, view);
    ++sequence_;
  }

  // Wires under sprites unless the scene orders them otherwise.
  auto before = [](const Item& a, const Item& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.isLine != b.isLine) return a.isLine;
    return a.sequence < b.sequence;
  };
  if (mixedOrders_) {
    std::sort(items_.begin(), items_.end(), before);
  } else {
    std::stable_partition(items_.begin(), items_.end(), [](const Item& i) { return i.isLine; });
  }

  size_t bodies = 0, lines = 0;
  for (const Item& i : items_) {
    if (i.isLine)
      ++lines;
    else if (art::IsComponentBody(static_cast<art::Kind>(i.kind)))
      ++bodies;
  }
  // A crowded view draws plainer pictures so panning stays smooth.
  const int detailCap = bodies > 2500 ? 0 : bodies > 600 ? 1 : 2;
  const bool glow = lines < 1500 && view.ppu >= 12;
  // Anti-aliased edges triple the triangles; a crowded view goes without them.
  const ImDrawListFlags savedFlags = dl->Flags;
  if (detailCap == 0) dl->Flags &= ~(ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedFill);
  bool dotsDrawn = !view.workspace;
  for (const Item& i : items_) {
    if (i.isLine) {
      DrawLine(dl, i, view, glow);
      ++linesDrawn_;
    } else {
      if (!dotsDrawn) DrawJunctions(dl, view), dotsDrawn = true;  // on the wires, under the parts
      DrawSprite(dl, i, view, detailCap, time);
      ++spritesDrawn_;
    }
  }
  if (!dotsDrawn) DrawJunctions(dl, view);
  dl->Flags = savedFlags;
}

unsigned WorldRenderer::BackgroundColor(const Runtime& rt) {
  if (!rt.HasScene()) return c::kOutsideMap;
  if (rt.scene().FindWithTag("Project")) return c::kWorkspace;
  if (const Camera* cam = MainCamera(rt.scene())) return c::Pack(cam->background);
  return c::kOutsideMap;
}

void WorldRenderer::DrawBackdrop(ImDrawList* dl, const View& v) const {
  // The frame is cleared to the workspace colour; only what lies outside the map
  // (seldom on screen: the camera keeps to the map) is painted darker.
  const float hx = mapWidth * 0.5f, hy = mapLength * 0.5f;
  ImVec2 m0 = v.ToScreen(-hx, hy), m1 = v.ToScreen(hx, -hy);
  if (m0.y > 0) dl->AddRectFilled({0, 0}, {v.w, m0.y}, c::kOutsideMap);
  if (m1.y < v.h) dl->AddRectFilled({0, std::max(0.0f, m1.y)}, {v.w, v.h}, c::kOutsideMap);
  if (m0.x > 0) dl->AddRectFilled({0, std::max(0.0f, m0.y)}, {m0.x, std::min(v.h, m1.y)}, c::kOutsideMap);
  if (m1.x < v.w) dl->AddRectFilled({m1.x, std::max(0.0f, m0.y)}, {v.w, std::min(v.h, m1.y)}, c::kOutsideMap);
  // Grid lines within the map and the view: one unit apart when they are far
  // enough apart to read, every fifth one stronger.
  const float x0 = std::max(-hx, v.left), x1 = std::min(hx, v.right);
  const float y0 = std::max(-hy, v.bottom), y1 = std::min(hy, v.top);
  if (x1 > x0 && y1 > y0) {
    const bool minor = v.ppu >= 14;
    const float minorAlpha = std::clamp((v.ppu - 14) / 20, 0.0f, 1.0f);
    const ImU32 minorCol = c::WithAlpha(c::kGridMinor, minorAlpha);
    const int step = minor ? 1 : 5;
    auto first = [&](float from) { return static_cast<int>(std::ceil(from / step)) * step; };
    for (int gx = first(x0); gx <= x1; gx += step) {
      const bool major = gx % 5 == 0;
      ImVec2 a = v.ToScreen(static_cast<float>(gx), y1), b = v.ToScreen(static_cast<float>(gx), y0);
      a.x = b.x = std::round(a.x) + 0.5f;
      dl->AddLine(a, b, major ? c::kGridMajor : minorCol, 1.0f);
    }
    for (int gy = first(y0); gy <= y1; gy += step) {
      const bool major = gy % 5 == 0;
      ImVec2 a = v.ToScreen(x0, static_cast<float>(gy)), b = v.ToScreen(x1, static_cast<float>(gy));
      a.y = b.y = std::round(a.y) + 0.5f;
      dl->AddLine(a, b, major ? c::kGridMajor : minorCol, 1.0f);
    }
    // The origin, a faint cross.
    if (v.Visible(-0.5f, -0.5f, 0.5f, 0.5f)) {
      ImVec2 o = v.ToScreen(0, 0);
      float s = std::max(4.0f, 0.35f * v.ppu);
      dl->AddLine({o.x - s, o.y}, {o.x + s, o.y}, c::kMapBorder, 1.5f);
      dl->AddLine({o.x, o.y - s}, {o.x, o.y + s}, c::kMapBorder, 1.5f);
    }
  }
  dl->AddRect(m0, m1, c::kMapBorder, 0, 0, 2.0f);
}

void WorldRenderer::DrawSprite(ImDrawList* dl, const Item& item, const View& v, int detailCap, double time) const {
  const auto* s = static_cast<const Sprite*>(item.drawing);
  const auto kind = static_cast<art::Kind>(item.kind);
  const float w = std::abs(s->size.x * item.sx) * v.ppu, h = std::abs(s->size.y * item.sy) * v.ppu;
  const ImVec2 centre = v.ToScreen(item.wx, item.wy);
  const ImVec2 a{centre.x - w * 0.5f, centre.y - h * 0.5f}, b{centre.x + w * 0.5f, centre.y + h * 0.5f};
  art::Pen pen;
  pen.dl = dl;
  pen.fonts = &fonts_;
  pen.time = time;
  pen.detail = std::min(detailCap, DetailFor(std::min(w, h) * (art::IsPin(kind) ? 3.0f : 1.0f)));
  if (art::IsComponentBody(kind)) {
    if (art::ShowsPinLabels(kind) && pen.detail > 0) {
      // Room the pin names (and rings sitting on the outline) take at each side,
      // so the title fits between them.
      for (const Object* pinObject : item.object->children()) {
        const PinMargins* margins = pinObject->activeInHierarchy() ? pinObject->Get<PinMargins>() : nullptr;
        if (!margins) continue;
        const art::Side side = art::SideOf(margins->PinDirection);
        if (side != art::Side::Left && side != art::Side::Right) continue;
        const Object* hole = pinObject->FindChild("PinHole");
        const Vec3 at = (hole ? hole : pinObject)->WorldPosition();
        const float px = v.ToScreen(at.x, at.y).x;
        float radius = 0.25f * v.ppu;
        if (hole)
          if (const Sprite* ps = hole->Get<Sprite>()) radius = std::min(ps->size.x, ps->size.y) * 0.5f * v.ppu;
        const float intrusion =
            side == art::Side::Left ? std::max(0.0f, px + radius - a.x) : std::max(0.0f, b.x - (px - radius));
        const float lw = art::PinLabelWidth(pen, kind, h, pinObject->name(), v.ppu) + intrusion;
        float& slot = side == art::Side::Left ? pen.labelLeft : pen.labelRight;
        slot = std::max(slot, lw);
      }
    }
    art::Draw(pen, kind, s->id, a, b, s->tint);
    DrawComponentLabel(dl, fonts_, *item.object, a, b, v.ppu);
    // The pins of this component: leads into the body, names, clock wedges.
    if (pen.detail == 0) return;
    for (const Object* pinObject : item.object->children()) {
      if (!pinObject->activeInHierarchy()) continue;
      const PinMargins* margins = pinObject->Get<PinMargins>();
      if (!margins) continue;
      const Object* hole = pinObject->FindChild("PinHole");
      const Vec3 at = (hole ? hole : pinObject)->WorldPosition();
      float radius = 0.25f * v.ppu;
      if (hole)
        if (const Sprite* ps = hole->Get<Sprite>()) radius = std::min(ps->size.x, ps->size.y) * 0.5f * v.ppu;
      art::DrawPinDecor(pen, kind, a, b, art::SideOf(margins->PinDirection), v.ToScreen(at.x, at.y), radius,
                        pinObject->name(), v.ppu);
    }
    return;
  }
  art::Draw(pen, kind, s->id, a, b, s->tint);
}

void WorldRenderer::DrawLine(ImDrawList* dl, const Item& item, const View& v, bool glow) const {
  const auto* l = static_cast<const Polyline*>(item.drawing);
  static ImVector<ImVec2> pts;
  pts.resize(0);
  const auto add = [&](float x, float y) {
    ImVec2 s = v.ToScreen(x, y);
    if (pts.Size > 0 && std::abs(pts.back().x - s.x) < 0.01f && std::abs(pts.back().y - s.y) < 0.01f) return;
    pts.push_back(s);
  };
  // In its lane when the lanes know it, else as routed.
  if (const std::vector<Vec2>* drawn = lanes_.PointsFor(l)) {
    for (const Vec2& p : *drawn) add(p.x, p.y);
  } else {
    for (const Vec3& p : l->points) add(p.x, p.y);
  }
  if (pts.Size < 2) return;
  const float thick = std::max(1.0f, l->width * v.ppu);
  const ImU32 start = c::Shown(l->startColor), end = c::Shown(l->endColor);
  const bool high = l->startColor == colors::kGreen && l->endColor == colors::kGreen;
  if (glow && high) dl->AddPolyline(pts.Data, pts.Size, c::WithAlpha(start, 0.18f), 0, thick * 3.0f);
  if (start == end) {
    dl->AddPolyline(pts.Data, pts.Size, start, 0, thick);
  } else {
    // A gradient along the length: each segment in the colour at its middle.
    float total = 0;
    for (int i = 1; i < pts.Size; ++i) total += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    float run = 0;
    for (int i = 1; i < pts.Size; ++i) {
      float len = std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
      float t = total > 0 ? (run + len * 0.5f) / total : 0;
      run += len;
      dl->AddLine(pts[i - 1], pts[i], c::Mix(start, end, t), thick);
    }
  }
  // Rounded corners and ends: small discs where segments meet.
  if (thick >= 3) {
    const ImU32 joint = start == end ? start : c::Mix(start, end, 0.5f);
    for (int i = 1; i + 1 < pts.Size; ++i) dl->AddCircleFilled(pts[i], thick * 0.5f, joint, 10);
  }
}

void WorldRenderer::DrawJunctions(ImDrawList* dl, const View& v) const {
  for (const WireLaneCache::Dot& dot : lanes_.dots()) {
    if (!v.Visible(dot.at.x - 1, dot.at.y - 1, dot.at.x + 1, dot.at.y + 1)) continue;
    const Polyline* l = dot.wire;
    const float thick = std::max(1.0f, (l != nullptr ? l->width : 0.12f) * v.ppu);
    const ImU32 colour = l != nullptr ? c::Shown(l->startColor) : c::kWhiteShown;
    dl->AddCircleFilled(v.ToScreen(dot.at.x, dot.at.y), std::max(3.0f, thick * 1.4f), colour, 16);
  }
}

}  // namespace tvx
