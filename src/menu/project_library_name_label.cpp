/*
 * Copies the name of the tagged project object into this object's label at Start; without either,
 * it logs and changes nothing.
 */
#include "menu/project_library_name_label.h"

#include "names/app_names.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace tvx {

void ProjectName::Start() {
  UiText* label = object()->Get<UiText>();
  const Object* project = scene().FindWithTag(kProjectTag);
  if (!label || !project) {
    Log("Project name label: no text label or no project object");
    return;
  }
  label->text = project->name();
}

}  // namespace tvx
