#pragma once
// A finger swiping a scroll list scrolls it, as lists do on a phone (the desktop
// front end scrolls them with the wheel only). A finger that goes down on a list
// is held back until it either moves far enough up or down, and then scrolls the
// list and never reaches the app as a press, or lifts, and then reaches the app as
// an ordinary press (down now, up on the next frame). A second finger releases a
// held one, so two-finger gestures are untouched.
#include <SDL.h>

#include <vector>

#include "platform/math.h"
#include "platform/object_ref.h"

namespace tvx {

class Runtime;
struct ViewSize;

class ListSwipe {
 public:
  // Puts the events the input mapper should handle now, in order, into `out`.
  void Filter(const SDL_Event& e, const Runtime& runtime, const ViewSize& view, std::vector<SDL_Event>& out);
  // Events held over from the last frame (the lift of a press), to handle first.
  void TakeDeferred(std::vector<SDL_Event>& out);

 private:
  bool holding_ = false;
  bool scrolling_ = false;
  SDL_FingerID finger_ = 0;
  SDL_Event down_{};
  Vec2 start_, last_;
  ObjRef list_;
  int fingersDown_ = 0;
  std::vector<SDL_Event> deferred_;
};

}  // namespace tvx
