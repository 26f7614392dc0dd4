#pragma once
// Pauses and resumes the simulation through the app-wide time scale (0 paused,
// 1 running). Frame updates go on while paused; fixed steps, invocations and the
// waits of timed sequences stop.
#include "platform/behaviour.h"

namespace tvx {

class Pause : public Behaviour {
 public:
  // Requests for the next frame; nothing in the app sets them.
  bool isPause = false;   // pause: time scale 0, then the request is cleared
  bool isResume = false;  // resume: time scale 1, both requests cleared (wins over isPause)

  void PauseSimulator();
  void ResumeSimulator();
  void Update() override;
};

}  // namespace tvx
