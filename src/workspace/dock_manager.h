#pragma once
// One dock button of the workspace. The button's object name is the editor mode it
// selects ("Edit", "GenerateLine", "Delete"); its image is blue while it is the
// selected mode and white otherwise.
#include "platform/behaviour.h"
#include "platform/object_ref.h"

namespace tvx {

class DockManager : public Behaviour {
 public:
  ObjRef Mode;  // the workspace "Controller", whose ModeV2 this button reads and writes

  // The button's press: selects this button's mode, or clears it when it is the
  // current one.
  void SelectMode();
  // Whitens the button whenever the mode is not its own. Only the press ever
  // turns it blue.
  void Update() override;

 private:
  void Tint(const Color& color) const;
};

}  // namespace tvx
