#pragma once
// On the workspace "Controller": the add button is shown only in mode "Edit".
#include "platform/behaviour.h"
#include "platform/object_ref.h"

namespace tvx {

class AddButtonControl : public Behaviour {
 public:
  ObjRef AddButton;
  void Update() override;
};

}  // namespace tvx
