#include "menu/project_library_open.h"

#include "names/app_names.h"
#include "platform/filesystem.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "menu/project_library.h"
#include "menu/project_library_access.h"
#include "menu/project_library_panel_sequence.h"
#include "menu/panel_controller.h"

namespace tvx {

void OpenProjectButton::OPENPROJECT() {
  PanelController* panels = MenuPanels(*this);
  if (!panels) return;
  const Object* first = object()->child(0);
  const UiText* entryLabel = first ? first->Get<UiText>() : nullptr;
  if (UiText* name = LabelOf(panels->OpenProjectName); name && entryLabel) name->text = entryLabel->text;
  Object* panel = panels->OpenProjectPanel.get();
  if (!panel) return;
  if (auto* controller = panel->Get<OpenProjectPanelController>()) controller->OpenPanel();
}

void OpenProjectPanelController::OpenPanel() {
  PanelController* panels = MenuPanels(*this);
  if (!panels) return;
  Object* panel = panels->OpenProjectPanel.get();
  if (!panel) return;
  panel->SetActive(true);
  RunPanelOpening(runtime(), object(), panel);
}

void OpenProjectPanelController::OpenProject() {
  PanelController* panels = MenuPanels(*this);
  if (!panels) return;
  const std::optional<std::string> path = LibraryProjectPath(*this, LabelText(panels->OpenProjectName));
  if (!path) return;
  Runtime* rt = &runtime();
  RunPanelClosing(runtime(), object(), panels->OpenProjectPanel, [rt, path = *path] { OpenInWorkspace(*rt, path); });
}

void OpenProjectPanelController::DeleteProject() {
  PanelController* panels = MenuPanels(*this);
  if (!panels) return;
  const std::optional<std::string> path = LibraryProjectPath(*this, LabelText(panels->OpenProjectName));
  if (!path) return;
  Runtime* rt = &runtime();
  RunPanelClosing(runtime(), object(), panels->OpenProjectPanel, [rt, path = *path] {
    FileSystem* files = rt->platform().files;
    if (!files || !files->RemoveFile(path)) return;  // a failed deletion is not reported
    rt->Log("Project Deleted");
    Object* controller = rt->scene().Find(kControllerName);
    if (Projects* projects = controller ? controller->Get<Projects>() : nullptr) projects->Refresh();
  });
}

void OpenProjectPanelController::Cancel() {
  PanelController* panels = MenuPanels(*this);
  if (!panels) return;
  RunPanelClosing(runtime(), object(), panels->OpenProjectPanel, nullptr);
}

}  // namespace tvx
