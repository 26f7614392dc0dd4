#pragma once
// The connectivity check of a scene that needs the network: without it, a notice
// is shown and the app quits 5 s later (scaled time, so not while paused, and not
// at all once the scene has changed).
#include "platform/behaviour.h"
#include "platform/object_ref.h"

namespace tvx {

class InternetCheck : public Behaviour {
 public:
  ObjRef InternetCheckPanel;  // the no-connection notice
  static constexpr double kQuitDelay = 5.0;

  void Awake() override;  // one check per load of the scene
  void Exit();            // quits the app
};

}  // namespace tvx
