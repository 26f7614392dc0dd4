/*
 * Checks the connection once on waking and, when it is down, shows the notice and sets a timer
 * that quits the app.
 */
#include "services/internet_check.h"

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/system_services.h"

namespace tvx {

void InternetCheck::Awake() {
  SystemServices* system = runtime().platform().system;
  if (!system) {
    Log("No system services: connection not checked");
    return;
  }
  // The notice is optional: without one the check and the quit still work.
  Object* notice = InternetCheckPanel.get();
  if (system->IsNetworkReachable()) {
    if (notice) notice->SetActive(false);
    Log("Internet Connection OK!");
    return;
  }
  Log("Please Check Your Internet Connection");
  Invoke("Exit", kQuitDelay, [this] { Exit(); });
  if (notice) notice->SetActive(true);
}

void InternetCheck::Exit() {
  if (SystemServices* system = runtime().platform().system) {
    system->Quit();
  } else {
    Log("No system services: cannot quit");
  }
}

}  // namespace tvx
