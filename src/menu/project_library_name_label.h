#pragma once
// The workspace label that shows the project's name: the name of the object
// tagged "Project", read once before the label's first frame, which is after the
// loader has named the project while the scene was built.
#include "platform/behaviour.h"

namespace tvx {

class ProjectName : public Behaviour {
 public:
  void Start() override;
};

}  // namespace tvx
