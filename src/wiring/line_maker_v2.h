#pragma once
// On "Controller": starts the connection attempt once two pins are selected.
#include "platform/behaviour.h"

namespace tvx {

class LineMakerV2 : public Behaviour {
 public:
  void GenerateLine();
};

}  // namespace tvx
