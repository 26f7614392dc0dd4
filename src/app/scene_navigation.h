#pragma once
// Moves between the app's scenes: the splash's hand-over to the main menu, the
// home buttons and the back key. Scene 1 is the main menu ("MainMenu").
// Leaving a workspace always sets the time scale back to 1, so a paused
// simulation does not leave the main menu's animations and delays stopped.
#include "platform/behaviour.h"
#include "platform/object_ref.h"

namespace tvx {

// The splash scene: the main menu 1.5 s (scaled time) after it starts.
class FirstSceneController : public Behaviour {
 public:
  void Start() override;
  void OpenMainMenu();
};

// A home button that does not save.
class GoHomeNormal : public Behaviour {
 public:
  void GoHome();
};

// The workspace's way home: saves the project, then loads the main menu. Its
// button and the back key do the same.
class GoMainMenu : public Behaviour {
 public:
  ObjRef SaveObj;  // the object carrying SaveProject

  // Stays in the workspace when SaveObj has no SaveProject or the save stored
  // nothing (the old file is kept, so the user can try again). A workspace whose
  // load failed leaves without saving, so its file is never overwritten and the
  // user is never trapped in it.
  void GoHomeScene();
  void Update() override;
};

// The back key loads "MainMenu" without saving.
class GoMainMenuScript : public Behaviour {
 public:
  void Update() override;
};

}  // namespace tvx
