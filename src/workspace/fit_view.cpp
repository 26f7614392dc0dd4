#include "workspace/fit_view.h"

#include <algorithm>
#include <cmath>

#include "names/app_names.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "workspace/pinch_zoom.h"

namespace tvx {

namespace {
// Room around the circuit: a share of its size plus a fixed rim, so one part
// does not fill the screen edge to edge.
constexpr float kMarginShare = 0.1f;
constexpr float kMarginRim = 1;

void Extend(const Object& o, std::optional<WorldBounds>& b) {
  if (!o.activeInHierarchy() || o.destroyPending()) return;
  if (o.hitLayer != HitLayer::None) {
    const Vec3 p = o.WorldPosition();
    const Vec3 s = o.WorldScale();
    const float hx = o.hitHalfSize.x * std::abs(s.x), hy = o.hitHalfSize.y * std::abs(s.y);
    const WorldBounds box{{p.x - hx, p.y - hy}, {p.x + hx, p.y + hy}};
    if (!b) {
      b = box;
    } else {
      b->min = {std::min(b->min.x, box.min.x), std::min(b->min.y, box.min.y)};
      b->max = {std::max(b->max.x, box.max.x), std::max(b->max.y, box.max.y)};
    }
  }
  for (const Object* c : o.children()) Extend(*c, b);
}
}  // namespace

std::optional<WorldBounds> PartBounds(const Object& part) {
  std::optional<WorldBounds> b;
  Extend(part, b);
  return b;
}

std::optional<WorldBounds> CircuitBounds(const Scene& scene) {
  std::optional<WorldBounds> b;
  if (const Object* project = scene.FindWithTag(kProjectTag))
    for (const Object* part : project->children()) Extend(*part, b);
  return b;
}

ViewFrame FrameFor(const WorldBounds& bounds, float aspect, float minZoom, float maxZoom) {
  const float w = bounds.max.x - bounds.min.x, h = bounds.max.y - bounds.min.y;
  const float halfHeight = std::max(h * 0.5f, w * 0.5f / (aspect > 0 ? aspect : 1));
  const float size = halfHeight * (1 + kMarginShare) + kMarginRim;
  return {{(bounds.min.x + bounds.max.x) * 0.5f, (bounds.min.y + bounds.max.y) * 0.5f},
          std::clamp(size, minZoom, std::max(minZoom, maxZoom))};
}

Rect UncoveredView(const Scene& scene) {
  const Runtime& rt = scene.runtime();
  const float w = static_cast<float>(rt.screenWidth()), h = static_cast<float>(rt.screenHeight());
  float left = 0, right = w, bottom = 0;
  auto shown = [&](const char* name) -> std::optional<Rect> {
    const Object* o = scene.Find(name);
    if (o == nullptr || !o->activeInHierarchy()) return std::nullopt;
    return ScreenRectOf(o, rt);
  };
  // Columns of controls standing at the sides: the palette, the mode dock, the
  // view buttons; a toolbar along the bottom.
  for (const char* name : {"PalettePanel", "Dock"})
    if (const auto r = shown(name); r && r->x + r->w < w * 0.5f && r->h > r->w) left = std::max(left, r->x + r->w);
  if (const auto r = shown("FitView"); r && r->x > w * 0.5f) right = std::min(right, r->x);
  if (const auto r = shown("Toolbar"); r && r->w >= w * 0.5f) bottom = std::max(bottom, r->y + r->h);
  if (right - left < w * 0.25f || h - bottom < h * 0.25f) return {0, 0, w, h};  // too little left: all of it
  return {left, bottom, right - left, h - bottom};
}

void FitCircuitInView(Scene& scene) {
  Object* cameraObject = scene.Find(kMainCameraName);
  Camera* camera = cameraObject ? cameraObject->Get<Camera>() : nullptr;
  if (camera == nullptr) return;
  auto* pinch = cameraObject->Get<PinchZoomV2>();
  const float minZoom = pinch ? pinch->minZoom : 1, maxZoom = pinch ? pinch->maxZoom : 20;
  const Runtime& rt = scene.runtime();
  const float screenW = static_cast<float>(rt.screenWidth()), screenH = static_cast<float>(std::max(1, rt.screenHeight()));
  const std::optional<WorldBounds> bounds = CircuitBounds(scene);
  ViewFrame frame{kStartViewCentre};
  if (bounds) {
    // Framed in the part of the view nothing covers, then moved so that part's
    // centre shows the circuit's.
    const Rect free = UncoveredView(scene);
    frame = FrameFor(*bounds, free.w / std::max(1.0f, free.h), minZoom, maxZoom);
    const float worldPerPixel = 2 * frame.size / screenH;
    frame.centre.x -= (free.x + free.w * 0.5f - screenW * 0.5f) * worldPerPixel;
    frame.centre.y -= (free.y + free.h * 0.5f - screenH * 0.5f) * worldPerPixel;
  }
  const float z = cameraObject->WorldPosition().z;
  cameraObject->SetWorldPosition({frame.centre.x, frame.centre.y, z});
  camera->orthographicSize = frame.size;
  // The after-frame clamp then holds the camera with the bounds of its new size.
  if (pinch) pinch->CalculateLevelBounds();
}

void FitView::Update() {
  if (runtime().TakeKeyDown(Key::Fit)) Fit();
}

void FitView::Fit() { FitCircuitInView(scene()); }

void FitOnceBuilt::Update() {
  if (done_) return;
  // The controls are laid out in the scene's first frames; a circuit built
  // after that is framed in the frame it appears, before anything reads it.
  if (++frames_ < 2 || !CircuitBounds(scene())) return;
  done_ = true;
  FitCircuitInView(scene());
}

}  // namespace tvx
