/*
 * Carries a pressed project entry through to an action on its file. The entry copies its label
 * text into the open panel's name label, and that text is the only link to the chosen project:
 * opening and deleting both turn it back into a path. The action then runs as the final step of
 * the panel's closing animation. Deleting moves the file to the bin, rebuilds the lists and shows
 * a notice whose Undo restores it.
 */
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
#include "menu/project_bin_panel.h"
#include "platform/ui_notice.h"
#include "storage/project_bin.h"

namespace tvx {

namespace {

// The file name "X.tronivexprj" → "X".
std::string ProjectNameOfPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  // For "/a/X.tronivexprj" the part after the last slash is looked up; if no project name comes
  // back, the whole file name is used, extension included.
  return ProjectNameOfBinFile(file).value_or(file);
}

// Deleting moves the file into the bin, with a way back for a few seconds. A file
// already gone counts as deleted.
void MoveProjectToBin(Runtime& rt, const std::string& path) {
  FileSystem* files = rt.platform().files;
  if (!files) return;
  if (!files->FileExists(path)) {
    if (!files->RemoveFile(path)) return;  // a failed deletion is not reported
    rt.Log("Project Deleted");
    RefreshMenuLists(rt);
    return;
  }
  const std::string name = ProjectNameOfPath(path);
  // Taken before the move, while the file is still at this path; Undo passes the modification time
  // on to the restore.
  const std::optional<FileStamp> stamp = files->Stamp(path);
  const std::optional<std::string> binPath = MoveToBin(*files, path, WallClockNowNs());
  if (!binPath) {
    rt.Log("Could not move " + path + " to the bin");
    ShowNotice(rt.scene(), "Could not delete " + name + ": it stays in your projects.");
    return;
  }
  rt.Log("Project Deleted");
  RefreshMenuLists(rt);
  Runtime* runtime = &rt;
  const std::optional<int64_t> lastWrite = stamp ? std::optional<int64_t>(stamp->modifiedNs) : std::nullopt;
  // The handler runs after this function has returned, so it owns copies of its values; a missing
  // stamp reaches the restore as a null pointer.
  ShowNotice(rt.scene(), "Deleted " + name, kNoticeSeconds, "Undo", [runtime, binPath = *binPath, name, lastWrite] {
    RestoreDeletedProject(*runtime, binPath, name, lastWrite ? &*lastWrite : nullptr);
  });
}

}  // namespace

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
  // The opening sequence changes only the scale, so the panel has to be activated here first.
  panel->SetActive(true);
  RunPanelOpening(runtime(), object(), panel);
}

void OpenProjectPanelController::OpenProject() {
  PanelController* panels = MenuPanels(*this);
  if (!panels) return;
  const std::optional<std::string> path = LibraryProjectPath(*this, LabelText(panels->OpenProjectName));
  // Without a path no closing starts, so the panel stays up.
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
  RunPanelClosing(runtime(), object(), panels->OpenProjectPanel, [rt, path = *path] { MoveProjectToBin(*rt, path); });
}

void OpenProjectPanelController::Cancel() {
  PanelController* panels = MenuPanels(*this);
  if (!panels) return;
  RunPanelClosing(runtime(), object(), panels->OpenProjectPanel, nullptr);
}

}  // namespace tvx
