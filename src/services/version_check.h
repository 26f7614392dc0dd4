#pragma once
// Shows the app's version text, exactly as the platform reports it, in the text
// label of its own object.
#include "platform/behaviour.h"

namespace tvx {

class VersionCheck : public Behaviour {
 public:
  void Awake() override;
};

}  // namespace tvx
