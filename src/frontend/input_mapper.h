#pragma once
// Turns SDL events into runtime input: the left mouse button is touch 0, touch-
// screen fingers are touches 1, 2, ... (so two fingers pan and zoom through the
// camera behaviour), Escape and the Android back key are the back key, typing goes
// to the focused text field. Desktop conveniences on top: the wheel zooms the
// workspace about the cursor (or scrolls the list under it), the right or middle
// button drags the view.
#include <map>

#include "platform/math.h"
#include "platform/object_ref.h"

union SDL_Event;
struct SDL_Window;

namespace tvx {

class Object;
class Runtime;

// Sizes of the window (SDL window coordinates) and its drawable (pixels).
struct ViewSize {
  int windowW = 1, windowH = 1;
  int drawableW = 1, drawableH = 1;
  // Window coordinates (top-left origin) to runtime pixels (bottom-left origin).
  Vec2 ToRuntime(float x, float y) const;
  // Drawable pixels per window coordinate: a browser's device pixel ratio (its
  // window coordinates are CSS pixels), 1 on most desktop screens.
  float PixelRatio() const { return static_cast<float>(drawableH) / static_cast<float>(windowH); }
};
// The window's sizes now, each at least 1 (a minimised window reports 0).
ViewSize ViewSizeOf(SDL_Window* window);

// Camera limits of the workspace: the pinch behaviour's size limits when the
// camera carries it, else the defaults.
struct ZoomLimits {
  float minZoom = 1, maxZoom = 20;
};
ZoomLimits ZoomLimitsOf(const Runtime& runtime);

// Zooms the workspace camera by `factor` (below 1 zooms in) keeping the world
// point under `screen` where it is; the size stays within the limits.
void ZoomWorkspaceAbout(Runtime& runtime, Vec2 screen, float factor);
// Moves the workspace view by a drag of `delta` runtime pixels.
void PanWorkspace(Runtime& runtime, Vec2 delta);

class InputMapper {
 public:
  void Handle(const SDL_Event& e, Runtime& runtime, const ViewSize& view);
  // Starts or stops SDL text input to follow the runtime's focused field.
  void SyncTextInput(const Runtime& runtime);

  Vec2 mouse() const { return mouse_; }  // runtime pixels
  bool leftHeld() const { return leftHeld_; }
  bool mouseInside() const { return mouseInside_; }
  // The UI object the held left button went down on, for press feedback.
  Object* pressedUi() const { return leftHeld_ ? pressedUi_.get() : nullptr; }

 private:
  int TouchIdFor(long long finger);
  Vec2 mouse_;
  bool leftHeld_ = false;
  bool panning_ = false;
  Vec2 rightDownAt_;  // where the right button went down: released there, it opens a menu
  bool rightDown_ = false;
  bool mouseInside_ = false;
  bool textInputOn_ = true;  // SDL starts with text input on
  ObjRef pressedUi_;
  std::map<long long, int> fingers_;  // SDL finger id -> runtime touch id
};

}  // namespace tvx
