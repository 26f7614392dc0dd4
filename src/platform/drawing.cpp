/*
 * Converts between screen pixels and world points for an orthographic camera, and finds a scene's
 * main camera. Both conversions read the runtime's current screen size, so results follow a
 * resize.
 */
#include "platform/drawing.h"

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace tvx {

int Camera::pixelWidth() const { return runtime().screenWidth(); }
int Camera::pixelHeight() const { return runtime().screenHeight(); }

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
  const float h = static_cast<float>(pixelHeight()), w = static_cast<float>(pixelWidth());
  // With height 600 and orthographicSize 15, a pixel is 0.05 units; zero height maps every pixel
  // to the camera's centre.
  const float unitsPerPixel = h > 0 ? 2 * orthographicSize / h : 0;
  Vec3 c = object()->WorldPosition();
  return {c.x + (screen.x - w * 0.5f) * unitsPerPixel, c.y + (screen.y - h * 0.5f) * unitsPerPixel, c.z};
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
  const float h = static_cast<float>(pixelHeight()), w = static_cast<float>(pixelWidth());
  const float pixelsPerUnit = orthographicSize > 0 ? h / (2 * orthographicSize) : 0;
  Vec3 c = object()->WorldPosition();
  return {w * 0.5f + (world.x - c.x) * pixelsPerUnit, h * 0.5f + (world.y - c.y) * pixelsPerUnit};
}

Camera* MainCamera(const Scene& scene) {
  Object* o = scene.MainCameraObject();
  return o ? o->Get<Camera>() : nullptr;
}

}  // namespace tvx
