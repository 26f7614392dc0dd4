#include "workspace/pinch_zoom.h"

#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace tvx {

namespace {
// Lower limit first, then upper, as the zoom and pan rules read.
float Clamp(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

// Inside [lo, hi]; when the view is larger than the map on this axis (lo above
// hi) the camera sits at the centre of the map instead of jumping between the two
// bounds on successive frames.
float ClampToBounds(float v, float lo, float hi) {
  if (lo > hi) return (lo + hi) * 0.5f;
  return Clamp(v, lo, hi);
}
}  // namespace

Camera* PinchZoomCamera::camera() const { return _cameraObject ? _camera : nullptr; }

void PinchZoomCamera::Start() {
  _camera = MainCamera(scene());
  _cameraObject = _camera ? _camera->object() : nullptr;
  Camera* cam = camera();
  if (!cam) return;
  if (cam->orthographicSize > maxZoom) cam->orthographicSize = maxZoom;
  CalculateLevelBounds();
}

void PinchZoomCamera::CalculateLevelBounds() {
  Camera* cam = camera();
  if (!cam) return;
  const float w = static_cast<float>(runtime().screenWidth());
  const float h = static_cast<float>(runtime().screenHeight());
  verticalExtent = cam->orthographicSize;
  horizontalExtent = h > 0 ? cam->orthographicSize * w / h : 0;
  minX = horizontalExtent - mapWidth * 0.5f;
  maxX = mapWidth * 0.5f - horizontalExtent;
  minY = verticalExtent - mapLength * 0.5f;
  maxY = mapLength * 0.5f - verticalExtent;
}

// The world offset of the midpoint of p and q from the centre of the view at
// orthographic size `size` (the workspace camera is never rotated).
Vec3 PinchZoomCamera::PinchMidpointOffset(Vec2 p, Vec2 q, float size) const {
  const float pw = static_cast<float>(_camera->pixelWidth());
  const float ph = static_cast<float>(_camera->pixelHeight());
  if (ph <= 0) return {};
  return Vec3{p.x + q.x - pw, p.y + q.y - ph, 0} * size * (1.0f / ph);
}

void PinchZoomCamera::Update() {
  const auto& touches = runtime().touches();
  if (touches.size() != 2) return;
  Camera* cam = camera();
  if (!cam) return;
  Object& body = *cam->object();

  const Vec2 a = touches[0].position, b = touches[1].position;
  const Vec2 aBefore = a - touches[0].deltaPosition, bBefore = b - touches[1].deltaPosition;
  const float distanceBefore = Distance(aBefore, bBefore);
  const float distance = Distance(a, b);

  float size = cam->orthographicSize;
  body.SetWorldPosition(body.WorldPosition() + PinchMidpointOffset(aBefore, bBefore, size));
  // The speed is per density-independent pixel: the same spread of the fingers
  // zooms the same on a dense phone screen as on a desktop monitor.
  size += (distanceBefore - distance) / runtime().pixelsPerDp() * orthoZoomSpeed;
  size = Clamp(size, minZoom, maxZoom) - 0.001f;
  cam->orthographicSize = size;
  body.SetWorldPosition(body.WorldPosition() - PinchMidpointOffset(a, b, size));
  CalculateLevelBounds();
}

void PinchZoomCamera::LateUpdate() {
  Camera* cam = camera();
  if (!cam) return;
  Object& body = *cam->object();
  Vec3 p = body.WorldPosition();
  p.x = ClampToBounds(p.x, minX, maxX);
  p.y = ClampToBounds(p.y, minY, maxY);
  body.SetWorldPosition(p);
}

}  // namespace tvx
