/*
 * Deactivates both referenced dialogs on waking and skips a reference that resolves to null.
 */
#include "menu/panel_controller.h"

#include "platform/object.h"

namespace tvx {

void PanelController::Awake() {
  if (Object* p = CreateProjectPanel.get()) p->SetActive(false);
  if (Object* p = OpenProjectPanel.get()) p->SetActive(false);
}

}  // namespace tvx
