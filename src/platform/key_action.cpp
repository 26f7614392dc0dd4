/*
 * Polls for one key per update and runs the stored callback.
 */
#include "platform/key_action.h"

#include "platform/object.h"
#include "platform/runtime.h"

namespace tvx {

void KeyAction::Update() {
  if (!runtime().TakeKeyDown(key)) return;
  // The press is already consumed: at x scale 0.6 it is dropped, not deferred.
  if (object()->localScale().x < 1.0f) return;  // opening or closing
  if (action) action();
}

KeyAction* AddKeyAction(Object* panel, Key key, std::function<void()> action) {
  auto* k = panel->Add<KeyAction>();
  k->key = key;
  k->action = std::move(action);
  return k;
}

}  // namespace tvx
