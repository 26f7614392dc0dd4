/*
 * Numbers the project object's children by position, on creation and on each "FindComponents"
 * message, and keeps references to them.
 */
#include "storage/project_component_list.h"

#include <string>

#include "names/app_names.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace tvx {

void NumberComponents(Object& project) {
  const SmallList<Object*>& children = project.children();
  for (size_t k = 0; k < children.size(); ++k) {
    std::string name = std::to_string(k);
    // After child "1" of "0", "1", "2" is gone, "2" stands at k = 1 and becomes "1"; "0" already
    // matches and is skipped.
    if (children[k]->name() != name) children[k]->SetName(std::move(name));
  }
}

void ProjectComponentList::Awake() {
  Project = scene().FindWithTag(kProjectTag);
  FindComponents();
}

void ProjectComponentList::FindComponents() {
  Components.clear();
  Object* project = Project.get();
  // The list is already cleared, so without a project object it stays empty.
  if (project == nullptr) return;
  for (Object* child : project->children()) {
    Components.push_back(child);
    Log(child->name());
  }
  NumberComponents(*project);
}

bool ProjectComponentList::OnMessage(std::string_view name) {
  if (name != "FindComponents") return false;
  FindComponents();
  return true;
}

}  // namespace tvx
