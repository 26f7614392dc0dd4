#pragma once
// Input as the runtime sees it: touches (the mouse's left button is touch 0),
// keys going down, typed text. Positions are screen pixels, origin bottom-left.
#include <cstdint>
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
// left as the back key leaves it, whatever panel is open. The keys after it are
// editing commands; the front end maps its chords to them (Ctrl+Z is Undo, F is
// Fit, ...) and sends them only while no text field has the focus.
enum class Key {
  Escape,
  Enter,
  Backspace,
  Leave,
  Delete,
  Undo,
  Redo,
  Copy,
  Cut,
  Paste,
  Duplicate,
  SelectAll,
  Fit,
  Menu,  // the menu of the part under the pointer (a right click)
};

// Modifier keys held with a press or a key (bits).
enum ModifierBits : uint8_t { kModShift = 1u << 0, kModCtrl = 1u << 1 };

struct InputEvent {
  enum class Kind { TouchDown, TouchMove, TouchUp, KeyDown, Text, Scroll } kind;
  int touchId = 0;
  Vec2 position;
  Key key = Key::Escape;
  std::string text;
  float scroll = 0;
  uint8_t modifiers = 0;  // ModifierBits held at the event
};

}  // namespace tvx
