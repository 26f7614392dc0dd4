#pragma once
// A key for a panel while it is shown: Escape closes it, Enter confirms it. The
// panel takes the key, so the back key means "back" only with nothing open. Its
// class must first appear in a scene before the back key's readers (behaviours
// update class by class, in the order their classes first appear).
#include <functional>

#include "platform/behaviour.h"
#include "platform/input.h"

namespace tvx {

class KeyAction : public Behaviour {
 public:
  Key key = Key::Escape;
  std::function<void()> action;

  // Runs `action` while its object is shown at full width; while the object is
  // still opening or closing the key is taken and nothing happens, so one press
  // never runs an action twice nor falls through to what lies behind.
  void Update() override;
};

// Adds a KeyAction for `key` to `panel`.
KeyAction* AddKeyAction(Object* panel, Key key, std::function<void()> action);

}  // namespace tvx
