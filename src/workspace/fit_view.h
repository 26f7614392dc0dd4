#pragma once
// Finding the circuit again: frames every part of the project (pins included) in
// the workspace camera, or, with no part, goes back to the start view.
#include <optional>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace tvx {

class Object;
class Scene;
struct Rect;

// The camera of a freshly built workspace.
inline constexpr Vec2 kStartViewCentre{0, 0};
inline constexpr float kStartViewSize = 15;

// World rectangle, min and max corners.
struct WorldBounds {
  Vec2 min, max;
};
// The hit boxes of one part and of its pins; none when nothing of it is hit.
std::optional<WorldBounds> PartBounds(const Object& part);
// The hit boxes of every part under the project object and of their pins; none
// without a part.
std::optional<WorldBounds> CircuitBounds(const Scene& scene);

// Where the camera goes: centre and orthographic size that show `bounds` with a
// margin on a view `aspect` (width / height) wide, within the zoom limits.
struct ViewFrame {
  Vec2 centre;
  float size = kStartViewSize;
};
ViewFrame FrameFor(const WorldBounds& bounds, float aspect, float minZoom, float maxZoom);

// The part of the screen (pixels) the circuit can be seen in: between the
// columns of controls at the sides (the parts palette, the mode dock, the view
// buttons) and above a toolbar along the bottom.
Rect UncoveredView(const Scene& scene);

// Moves the main camera (its z kept) to frame the circuit in the uncovered view,
// or to the start view.
void FitCircuitInView(Scene& scene);

// On "Main Camera": the fit key frames the circuit. The "FitView" button calls
// Fit.
class FitView : public Behaviour {
 public:
  void Update() override;
  void Fit();
};

// Frames the circuit once, when it has been built and the controls laid out
// for the screen: an example is saved with a view of the whole screen, which
// the palette and the side columns partly cover.
class FitOnceBuilt : public Behaviour {
 public:
  void Update() override;

 private:
  int frames_ = 0;
  bool done_ = false;
};

}  // namespace tvx
