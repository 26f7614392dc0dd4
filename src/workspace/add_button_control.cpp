/*
 * Polls the editor mode in Update and switches the button only on a change; without a ModeV2 it
 * stays hidden.
 */
#include "workspace/add_button_control.h"

#include "platform/object.h"
#include "wiring/editor_mode.h"

namespace tvx {

void AddButtonControl::Update() {
  Object* button = AddButton.get();
  if (!button) return;
  const ModeV2* mode = object()->Get<ModeV2>();
  const bool show = mode && mode->SelectedMode.Is("Edit");
  if (button->activeSelf() != show) button->SetActive(show);
}

}  // namespace tvx
