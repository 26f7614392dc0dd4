/*
 * Rescales the workspace camera in step with the view's height and passes the new screen size to
 * the runtime each time it is called.
 */
#include "frontend/view_scale.h"

#include <algorithm>

#include "frontend/input_mapper.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "workspace/pinch_zoom.h"

namespace tvx {

void ViewScaleKeeper::Apply(Runtime& rt, int width, int height) {
  Camera* cam = rt.HasScene() && rt.scene().FindWithTag("Project") ? MainCamera(rt.scene()) : nullptr;
  Object* o = cam ? cam->object() : nullptr;
  const bool same = o != nullptr && camera_.get() == o;
  const int before = height_;
  // Recorded before the early return, so a new camera or the first height becomes the baseline for
  // the next call.
  camera_ = o;
  height_ = height;
  rt.SetScreenSize(width, height);
  if (!same || before <= 0 || before == height) return;
  const ZoomLimits limits = ZoomLimitsOf(rt);
  // Going from height 1000 to 1500 turns size 5 into 7.5, and a world unit stays 100 pixels. At a
  // limit the clamp wins and the size on screen does change.
  cam->orthographicSize = std::clamp(cam->orthographicSize * static_cast<float>(height) / static_cast<float>(before),
                                     limits.minZoom, limits.maxZoom);
  if (auto* pinch = o->Get<PinchZoomV2>()) pinch->CalculateLevelBounds();
}

}  // namespace tvx
