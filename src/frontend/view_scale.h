#pragma once
// Keeps the circuit's size on screen when the view changes size (a phone turned
// on its side, a window resized): the workspace camera's orthographic size
// follows the view's height, so a component keeps its size in pixels, within the
// pinch limits. A camera seen for the first time is only noted: a scene opens
// with the view the project was saved for.
#include "platform/object_ref.h"

namespace tvx {

class Runtime;

class ViewScaleKeeper {
 public:
  // Before the frame's step, with the drawable size of this frame.
  void Apply(Runtime& runtime, int width, int height);

 private:
  ObjRef camera_;
  int height_ = 0;
};

}  // namespace tvx
