#pragma once
// Input as the runtime sees it: touches (the mouse's left button is touch 0),
// keys going down, typed text. Positions are screen pixels, origin bottom-left.
#include <string>
#include <vector>

#include "platform/math.h"

namespace tvx {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int id = 0;
  Vec2 position;
  Vec2 deltaPosition;  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// Leave is no keyboard key: the window or page is going away, and a workspace is
// left as the back key leaves it, whatever panel is open.
enum class Key { Escape, Enter, Backspace, Leave };

struct InputEvent {
  enum class Kind { TouchDown, TouchMove, TouchUp, KeyDown, Text, Scroll } kind;
  int touchId = 0;
  Vec2 position;
  Key key = Key::Escape;
  std::string text;
  float scroll = 0;
};

}  // namespace tvx
