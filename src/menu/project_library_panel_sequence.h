#pragma once
// The open and close animation of the main menu's two dialogs: eleven steps of
// horizontal scale k/10, one per frame (each wait is far shorter than a frame, so
// it ends on the next frame), on scaled time, so a paused app holds the step.
#include <functional>

#include "platform/object_ref.h"

namespace tvx {

class Object;
class Runtime;

// The panel has just been shown: scale it 0, 0.1, ..., 1.
void RunPanelOpening(Runtime& runtime, Object* owner, ObjRef panel);

// Scale it 1, 0.9, ..., 0, then hide it and run `finalStep` (may be empty) on the
// frame after the last scale step: the 12th frame counting the one it started in.
// The sequence belongs to `owner` and ends with it.
void RunPanelClosing(Runtime& runtime, Object* owner, ObjRef panel, std::function<void()> finalStep);

}  // namespace tvx
