#pragma once
// Quitting the app: a button (ExitApp) or the back key (ExitAppScript).
#include "platform/behaviour.h"
#include "platform/object_ref.h"

namespace tvx {

class ExitApp : public Behaviour {
 public:
  void Exit();
};

// The back key quits: at once, or, with a Question, by showing it (its own
// buttons then quit or close it).
class ExitAppScript : public Behaviour {
 public:
  ObjRef Question;  // optional: the "Quit Tronivex?" dialog


  void Update() override;
  void CloseAppFunc();
};

}  // namespace tvx
