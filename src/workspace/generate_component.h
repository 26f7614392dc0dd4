#pragma once
// One entry of the component list panel: its press places a new component of its
// kind at the centre of the current view and closes the panel.
#include "platform/behaviour.h"
#include "platform/templates.h"

namespace tvx {

class GenerateComponent : public Behaviour {
 public:
  Template Component;  // the kind this entry places; may be empty

  // With no template nothing happens. A missing camera, project object or list
  // panel ends the placement with "Error" in the debug log; what was done before
  // stays done.
  void Clicked();
};

}  // namespace tvx
