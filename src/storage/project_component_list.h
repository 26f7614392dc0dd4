#pragma once
// On the workspace "Controller": numbers the components, the children of the
// project object, "0", "1", ... in child order, so that a saved wire can name its
// components by their section numbers.
#include <string_view>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object_ref.h"

namespace tvx {

class ProjectComponentList : public Behaviour {
 public:
  std::vector<ObjRef> Components;  // the project object's children as of the last numbering
  ObjRef Project;                  // the project object (tag "Project"), found once on creation

  // Finds the project object and numbers its children once.
  void Awake() override;
  // Logs every child's current name, then renames child k to the decimal text of k.
  void FindComponents();
  // Receiver of "FindComponents".
  bool OnMessage(std::string_view name) override;
};

// The numbering itself, for a project object without a ProjectComponentList near it.
void NumberComponents(Object& project);

}  // namespace tvx
