/*
 * Runs the create-project dialog from opening to the finished file. Create checks the typed name
 * while the dialog is still open, so a refused or taken name leaves it there with a message. Only
 * a usable name starts the closing sequence, which is handed WriteNewProject as its follow-up;
 * that writes an empty project and moves on to the workspace.
 */
#include "menu/project_library_create.h"

#include "platform/filesystem.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "platform/ui_notice.h"
#include "storage/project_format.h"
#include "storage/project_paths.h"
#include "menu/project_library_access.h"
#include "menu/project_library_panel_sequence.h"
#include "menu/panel_controller.h"

namespace tvx {

namespace {
constexpr const char* kNameTaken = "There is already a project named.....";

void Say(const ObjRef& problem, const std::string& text) {
  if (UiText* label = LabelOf(problem)) label->text = text;
}
}  // namespace

void CreateProject::OpenPanel() {
  PanelController* panels = MenuPanels(*this);
  if (!panels) return;
  Object* panel = panels->CreateProjectPanel.get();
  if (!panel) return;
  panel->SetActive(true);
  // Removes the message left by an earlier attempt.
  Say(Problem, "");
  RunPanelOpening(runtime(), object(), panel);
}

void CreateProject::Create() {
  PanelController* panels = MenuPanels(*this);
  if (!panels) return;
  const std::string typed = LabelText(panels->CreateProjectName);
  // Only the path uses the trimmed name. The text as typed goes into the document, so " Plan " is
  // stored in the file for "Plan" with its spaces kept in the name field.
  const std::optional<std::string> path = LibraryProjectPath(*this, std::string(TrimWhiteSpace(typed)));
  if (!path) {
    Say(Problem, "That name cannot be used: it may not contain / \\ < or >, nor be \".\" or \"..\".");
    ShowNotice(scene(), kRefusedProjectNameNotice, kNoticeSeconds);
    return;
  }
  // No null check is needed on files: LibraryProjectPath gives no path without a file system.
  if (runtime().platform().files->FileExists(*path)) {
    Log(kNameTaken);
    Say(Problem, "There is already a project with that name.");
    ShowNotice(scene(), ProjectNameTakenNotice(std::string(TrimWhiteSpace(typed))), kNoticeSeconds);
    return;
  }
  Say(Problem, "");
  // The follow-up gets the runtime pointer and its own copies of both strings, so it uses neither
  // this behaviour nor the label after the dialog closes.
  Runtime* rt = &runtime();
  RunPanelClosing(runtime(), object(), panels->CreateProjectPanel,
                  [rt, path = *path, typed] { WriteNewProject(*rt, path, typed); });
}

void CreateProject::Cancel() {
  PanelController* panels = MenuPanels(*this);
  if (!panels) return;
  RunPanelClosing(runtime(), object(), panels->CreateProjectPanel, nullptr);
}

void CreateProject::writepath(AtomicTextFile& streamwriter, const std::string& s) {
  // The layout writer hands over lines without an ending, so it is added here.
  streamwriter.Write(s + "\n");
}

void CreateProject::WriteNewProject(Runtime& runtime, const std::string& path, const std::string& typedName) {
  FileSystem* files = runtime.platform().files;
  if (!files) return;
  // The name was free when Create was pressed; a file that appeared since (a
  // second press of Create while the panel closed) is never overwritten.
  if (files->FileExists(path)) {
    runtime.Log(kNameTaken);
    return;
  }
  ProjectDocument empty;
  empty.name = typedName;
  std::unique_ptr<AtomicTextFile> file = files->BeginWrite(path);
  WriteProjectLayout(empty, [&](std::string_view line) { writepath(*file, std::string(line)); });
  // Commit decides whether the project exists, so the workspace is opened only after it succeeds.
  if (!file->Commit()) {
    runtime.Log("Could not create the project file " + path);
    return;  // nothing stored, the main menu stays
  }
  OpenInWorkspace(runtime, path);
}

}  // namespace tvx
