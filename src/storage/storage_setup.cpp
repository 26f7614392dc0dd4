/*
 * Hangs the storage components on the workspace scene: the component list goes on the existing
 * controller object, the saver and the loader each on a new object.
 */
#include "storage/storage_setup.h"

#include <cassert>

#include "names/app_names.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "storage/open_project.h"
#include "storage/project_component_list.h"
#include "storage/save_project.h"

namespace tvx {

void AddProjectStorage(Scene& scene, const ComponentTemplates& templates) {
  Object* controller = scene.Find(kControllerName);
  assert(controller != nullptr && "the workspace base must be built first");
  if (controller == nullptr) return;
  controller->Add<ProjectComponentList>();
  scene.CreateObject(std::string(kSaveProjectObjectName))->Add<SaveProject>();
  // The loader is given the address of the templates, so they must outlive its use of them.
  scene.CreateObject("OpenProject")->Add<OpenProject>()->templates = &templates;
}

}  // namespace tvx
