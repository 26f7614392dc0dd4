#pragma once
// Opening and deleting a project from the lists: an entry opens the open-project
// panel for its project; the panel opens it in the workspace, deletes it, or
// closes again.
#include "platform/behaviour.h"

namespace tvx {

// On every project entry of either list.
class OpenProjectButton : public Behaviour {
 public:
  // Puts the entry's name (its first child's text label) into the panel's name
  // label and opens the panel.
  void OPENPROJECT();
};

// On the open-project panel itself. Each action closes the panel over 11 frames
// and does its final step on the 12th. The project name is taken when the action
// is pressed, so choosing another entry while the panel closes cannot redirect it.
class OpenProjectPanelController : public Behaviour {
 public:
  void OpenPanel();
  void OpenProject();    // hands the project's file to the workspace
  void DeleteProject();  // moves the project's file to the bin, "Project Deleted", rebuilds the lists, offers Undo
  void Cancel();
};

}  // namespace tvx
