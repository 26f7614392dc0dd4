#pragma once
// The banner advertisement at the bottom of the screen. The identifiers are the
// publisher's build settings, fixed when the behaviour is made; the scene cannot
// change them.
#include <string>

#include "platform/behaviour.h"
#include "services/service_settings.h"

namespace tvx {

class Banner : public Behaviour {
 public:
  Banner();  // identifiers from LoadServiceSettings()
  explicit Banner(const ServiceSettings& settings);

  const std::string AppID;
  const std::string BannerID;

  // Initialise the client, create the bottom banner, load it. No handler is
  // attached and the banner is never removed.
  void Start() override;
};

}  // namespace tvx
