#pragma once
// On "ListPanel": opens and closes the component list panel with a widening and
// narrowing animation of its horizontal scale, one step per frame.
#include "platform/behaviour.h"
#include "platform/object_ref.h"

namespace tvx {

class ComponentListOpener : public Behaviour {
 public:
  ObjRef ComponentListPanel;

  // Shows the panel, clears the editor mode and widens the panel from 0 to full
  // width over eleven frames.
  void Open();
  // Narrows the panel from full width to 0 over eleven frames, then hides it.
  // The editor mode is left as it is.
  void Close();
};

}  // namespace tvx
