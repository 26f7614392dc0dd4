/*
 * Gives the menu's dialogs their shared lookups and the step into the workspace. The controller
 * object is found by name on each call, so no pointer to it is kept between calls. Failures come
 * back as null, an empty string or no path, and callers must test for them.
 */
#include "menu/project_library_access.h"

#include "names/app_names.h"
#include "platform/filesystem.h"
#include "platform/object.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "storage/project_paths.h"
#include "menu/panel_controller.h"
#include "menu/project_library.h"

namespace tvx {

PanelController* MenuPanels(const Behaviour& asker) {
  Object* controller = asker.scene().Find(kControllerName);
  PanelController* panels = controller ? controller->Get<PanelController>() : nullptr;
  if (!panels) asker.Log("No PanelController on \"Controller\"");
  return panels;
}

UiText* LabelOf(const ObjRef& labelObject) {
  Object* o = labelObject.get();
  return o ? o->Get<UiText>() : nullptr;
}

std::string LabelText(const ObjRef& labelObject) {
  const UiText* label = LabelOf(labelObject);
  return label ? label->text : std::string();
}

std::optional<std::string> LibraryProjectPath(const Behaviour& asker, const std::string& name) {
  const FileSystem* files = asker.runtime().platform().files;
  if (!files) {
    asker.Log("No file system: project \"" + name + "\" not touched");
    return std::nullopt;
  }
  // A returned path also tells the caller that a file system exists, which CreateProject::Create
  // counts on.
  std::optional<std::string> path = ProjectFilePath(files->DataDir(), name);
  if (!path) asker.Log("Refused project name \"" + name + "\"");
  return path;
}

void RefreshMenuLists(Runtime& runtime) {
  Object* controller = runtime.scene().Find(kControllerName);
  // A scene without the controller or without Projects is passed over silently, as there is no
  // list to rebuild.
  if (Projects* projects = controller ? controller->Get<Projects>() : nullptr) projects->Refresh();
}

void OpenInWorkspace(Runtime& runtime, const std::string& path) {
  // The path is stored before the scene is loaded, and without a store the menu stays, since the
  // workspace would have no path to open.
  if (PreferenceStore* prefs = runtime.platform().prefs) {
    prefs->SetString(kOpeningPathKey, path);
  } else {
    runtime.Log("No preference store: cannot hand the project to the workspace");
    return;
  }
  runtime.LoadScene(kWorkspaceScene);
}

}  // namespace tvx
