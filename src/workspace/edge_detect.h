#pragma once
// A diagnostic: pressed, it writes its object's local position to the debug log;
// it also converts screen points to world points through the main camera.
#include <string>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace tvx {

class EdgeDetect : public Behaviour {
 public:
  // A screen point in pixels (origin bottom-left) → the world point (x, y) under
  // it at depth 0; the point itself when the scene has no main camera.
  Vec2 convertTouch(Vec2 deviceTouch) const;
  void OnPointerDown(const PointerEvent& e) override;
};

// A vector as "(x, y, z)" with two decimals each: "(0.40, 1.00, 0.00)".
std::string VectorText(Vec3 v);

}  // namespace tvx
