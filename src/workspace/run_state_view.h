#pragma once
// Shows whether the simulation runs: the control of the current state (Pause
// while paused, Run while running) looks pressed, its picture blue, and while
// paused a "Paused" badge sits at the top of the canvas. Reads the time scale
// each frame, so it follows every way of pausing, the buttons or otherwise.
//
// Objects by name: the badge "PausedBadge" with its text "PausedBadgeText".
#include "platform/behaviour.h"
#include "platform/object_ref.h"

namespace tvx {

class Object;
class Scene;

class RunStateView : public Behaviour {
 public:
  ObjRef PauseButton;
  ObjRef ResumeButton;
  ObjRef Badge;

  void Update() override;
  bool paused() const;
};

// Adds the view to `pauseControl` (the parent of the two buttons), its badge on `canvas`.
RunStateView* AddRunStateView(Scene& scene, Object* canvas, Object* pauseControl);

}  // namespace tvx
