#pragma once
// The zoom-in and zoom-out buttons of the workspace camera: a fixed step of
// orthographic size within the limits of the PinchZoomV2 on the same object.
// Either press sets the editor mode to "Zoom".
#include <cstdint>

#include "platform/behaviour.h"

namespace tvx {

class Zoom : public Behaviour {
 public:
  int32_t ZoomAmount = 1;  // world units of orthographic size per press

  void ZoomIn();
  void ZoomOut();
};

}  // namespace tvx
