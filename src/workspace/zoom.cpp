/*
 * Steps the camera's orthographic size for the two zoom buttons: a press sets the mode, picks a
 * camera, then moves the size and clamps it.
 */
#include "workspace/zoom.h"

#include "names/app_names.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "wiring/editor_mode.h"
#include "workspace/pinch_zoom.h"

namespace tvx {

namespace {
void SetZoomMode(const Scene& scene) {
  if (Object* controller = scene.Find(kControllerName))
    if (auto* mode = controller->Get<ModeV2>()) mode->SelectedMode = "Zoom";
}

struct ZoomLimits {
  float minZoom = 1, maxZoom = 20;  // the pinch's defaults when the camera has none
};

ZoomLimits LimitsOn(const Object& o) {
  if (const auto* pinch = o.Get<PinchZoomV2>()) return {pinch->minZoom, pinch->maxZoom};
  return {};
}

// Prefers a camera on the button's own object; the result can be null, so both callers check it.
Camera* CameraOf(const Behaviour& b) {
  if (auto* own = b.object()->Get<Camera>()) return own;
  return MainCamera(b.scene());
}
}  // namespace

void Zoom::ZoomIn() {
  SetZoomMode(scene());
  Camera* cam = CameraOf(*this);
  if (!cam) return;
  const float size = cam->orthographicSize - static_cast<float>(ZoomAmount);
  const float limit = LimitsOn(*object()).minZoom;
  // With size 1.5, step 1 and limit 1 the result 0.5 becomes 1.
  cam->orthographicSize = size <= limit ? limit : size;
}

void Zoom::ZoomOut() {
  SetZoomMode(scene());
  Camera* cam = CameraOf(*this);
  if (!cam) return;
  const float size = cam->orthographicSize + static_cast<float>(ZoomAmount);
  const float limit = LimitsOn(*object()).maxZoom;
  // With size 19.5, step 1 and limit 20 the result 20.5 becomes 20.
  cam->orthographicSize = size >= limit ? limit : size;
}

}  // namespace tvx
