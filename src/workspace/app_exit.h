#pragma once
// Quitting the app: a button (ExitApp) or the back key (ExitAppScript).
#include "platform/behaviour.h"

namespace tvx {

class ExitApp : public Behaviour {
 public:
  void Exit();
};

// The back key quits at once.
class ExitAppScript : public Behaviour {
 public:
  void Update() override;
  void CloseAppFunc();
};

}  // namespace tvx
