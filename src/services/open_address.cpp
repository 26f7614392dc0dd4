/*
 * Opens an address through the platform's system services; without them, the asking behaviour logs
 * the address instead.
 */
#include "services/open_address.h"

#include "platform/behaviour.h"
#include "platform/runtime.h"
#include "platform/system_services.h"

namespace tvx {

void OpenAddress(const Behaviour& asker, const std::string& url) {
  if (SystemServices* system = asker.runtime().platform().system) {
    system->OpenUrl(url);
  } else {
    asker.Log("No system services: cannot open \"" + url + "\"");
  }
}

}  // namespace tvx
