/*
 * Formats a pressed object's position for the log and maps screen points through the camera,
 * keeping only x and y.
 */
#include "workspace/edge_detect.h"

#include <cstdio>
#include <string>

#include "platform/drawing.h"
#include "platform/object.h"

namespace tvx {

std::string VectorText(Vec3 v) {
  char buf[96];
  // snprintf cuts the text at 95 characters, so huge coordinates cannot overrun the buffer.
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return buf;
}

Vec2 EdgeDetect::convertTouch(Vec2 deviceTouch) const {
  Camera* cam = MainCamera(scene());
  if (!cam) return deviceTouch;
  Vec3 w = cam->ScreenToWorld(deviceTouch);
  return {w.x, w.y};
}

void EdgeDetect::OnPointerDown(const PointerEvent&) { Log(VectorText(object()->localPosition())); }

}  // namespace tvx
