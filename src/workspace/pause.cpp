/*
 * Turns two request flags into a time scale of 0 or 1; resuming also drops a simultaneous pause
 * request.
 */
#include "workspace/pause.h"

#include "platform/runtime.h"

namespace tvx {

void Pause::PauseSimulator() { runtime().SetTimeScale(0); }

void Pause::ResumeSimulator() { runtime().SetTimeScale(1); }

void Pause::Update() {
  if (isResume) {
    ResumeSimulator();
    isPause = false;
    isResume = false;
  } else if (isPause) {
    PauseSimulator();
    isPause = false;
  }
}

}  // namespace tvx
