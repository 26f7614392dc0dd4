#pragma once
// Two-finger pan and zoom of the workspace camera, and the after-frame clamp that
// keeps the view inside the map rectangle centred on the world origin.
// PinchZoomV2 (on "Main Camera", read by the zoom buttons) and its first version
// PinchZoom behave the same; both share PinchZoomCamera.
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object_ref.h"

namespace tvx {

class Camera;

class PinchZoomCamera : public Behaviour {
 public:
  // Settings.
  float orthoZoomSpeed = 0.05f;  // orthographic size per density-independent pixel of change in finger distance
  float minZoom = 1;
  float maxZoom = 20;
  float mapWidth = 85;   // centred on x = 0
  float mapLength = 60;  // centred on y = 0

  // Derived state, recomputed before the first frame and after every pinch frame.
  float verticalExtent = 0;
  float horizontalExtent = 0;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  // The pan bounds at the camera's current orthographic size.
  void CalculateLevelBounds();

 protected:
  PinchZoomCamera() = default;

 private:
  Camera* camera() const;  // the camera taken before the first frame, while it lives
  Vec3 PinchMidpointOffset(Vec2 p, Vec2 q, float size) const;

  ObjRef _cameraObject;
  Camera* _camera = nullptr;
};

class PinchZoomV2 final : public PinchZoomCamera {};
class PinchZoom final : public PinchZoomCamera {};

}  // namespace tvx
