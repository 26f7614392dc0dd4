#pragma once
// On the main menu's "Controller": holds the create-project and open-project
// dialogs, which the project library shows, reads and animates. Both dialogs are
// hidden whenever the main menu is built.
#include "platform/behaviour.h"
#include "platform/object_ref.h"

namespace tvx {

class PanelController : public Behaviour {
 public:
  ObjRef CreateProjectPanel;  // the create-project dialog
  ObjRef CreateProjectName;   // the object whose UiText holds the typed project name
  ObjRef OpenProjectPanel;    // the open-project dialog
  ObjRef OpenProjectName;     // the object whose UiText holds the name chosen for opening

  void Awake() override;
};

}  // namespace tvx
