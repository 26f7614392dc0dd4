/*
 * Fills the label beside it once, on Awake; if the label or the system services are missing, it
 * logs that and changes nothing.
 */
#include "services/version_check.h"

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/system_services.h"
#include "platform/ui.h"

namespace tvx {

void VersionCheck::Awake() {
  UiText* label = object()->Get<UiText>();
  SystemServices* system = runtime().platform().system;
  if (!label || !system) {
    Log("Version label: no text label or no system services");
    return;
  }
  label->text = system->VersionText();
}

}  // namespace tvx
