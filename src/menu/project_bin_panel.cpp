/*
 * Shows the bin as rows of buttons and carries out what they ask. Fill reads the bin into listed_
 * and builds one row per file; each button calls back into Restore or DeleteForGood with the file
 * name of its row. Both work on the disk first and then run Fill again, so the rows follow what
 * the bin really holds. RestoreDeletedProject does the restoring without needing the panel, so it
 * takes the runtime and a path instead.
 */
#include "menu/project_bin_panel.h"

#include "platform/filesystem.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"
#include "platform/ui_notice.h"
#include "menu/project_library_access.h"
#include "menu/project_library_panel_sequence.h"
#include "storage/project_bin.h"
#include "storage/project_paths.h"

namespace tvx {

namespace {
constexpr float kRowWidth = 660;
constexpr float kRowHeight = 72;
constexpr Color kRow{0.18f, 0.20f, 0.24f, 1};
constexpr Color kPlain{0.24f, 0.26f, 0.31f, 1};
constexpr Color kDanger{0.80f, 0.24f, 0.22f, 1};

std::function<void()> OnPanel(Object* panel, void (BinPanelController::*op)(const std::string&),
                              const std::string& fileName) {
  // Holds the panel by ObjRef and looks it up at each press, so a button whose panel is gone does
  // nothing. The file name is captured by value because Fill clears listed_, the vector it was
  // read from.
  return [ref = ObjRef(panel), op, fileName] {
    if (Object* o = ref.get())
      if (auto* b = o->Get<BinPanelController>()) (b->*op)(fileName);
  };
}
}  // namespace

void RestoreDeletedProject(Runtime& runtime, const std::string& binPath, const std::string& name,
                           const int64_t* lastWriteNs) {
  FileSystem* files = runtime.platform().files;
  const std::optional<std::string> restored = files ? RestoreFromBin(*files, binPath, name) : std::nullopt;
  // A value in restored also proves that files is not null, which the code after this check relies
  // on.
  if (!restored) {
    runtime.Log("Could not restore " + binPath);
    ShowNotice(runtime.scene(), "Could not restore " + name + ": it stays in Recently deleted.");
    return;
  }
  // An undone deletion puts the project back where it was in the recent list.
  if (lastWriteNs)
    if (const std::optional<std::string> path = ProjectFilePath(files->DataDir(), *restored))
      files->SetLastWriteTime(*path, *lastWriteNs);
  // Must follow the write time change above: the recent list is sorted by that time when it is
  // read. The restored name can differ from the one asked for, so a taken "Plan" is reported as
  // "Restored Plan as Plan (restored)".
  RefreshMenuLists(runtime);
  ShowNotice(runtime.scene(), *restored == name ? "Restored " + name : "Restored " + name + " as " + *restored);
}

void BinPanelController::OpenPanel() {
  object()->SetActive(true);
  Fill();
  RunPanelOpening(runtime(), object(), object());
}

// The null last argument means no follow-up work, unlike CreateProject::Create, which passes its
// file writing there.
void BinPanelController::Close() { RunPanelClosing(runtime(), object(), object(), nullptr); }

void BinPanelController::Fill() {
  Object* content = Content.get();
  if (!content) return;
  for (Object* child : content->children()) child->Destroy();
  listed_.clear();
  const FileSystem* files = runtime().platform().files;
  if (files)
    for (const FileEntry& f : BinFiles(*files)) listed_.push_back(f.name);
  // Without a file system listed_ is empty too, so the empty notice shows in that case as well.
  if (Object* empty = Empty.get()) empty->SetActive(listed_.empty());
  Scene& s = scene();
  for (const std::string& fileName : listed_) {
    const std::optional<std::string> name = ProjectNameOfBinFile(fileName);
    Object* row = UiBox(s, "BinEntry", content, {0.5f, 1}, {0.5f, 1}, {}, {kRowWidth, kRowHeight});
    row->Add<UiPanel>()->color = kRow;
    // The widths share out the 660 of the row: the label spans 20 to 300, Restore 320 to 460 and
    // Delete for good 468 to 648. Widening one means moving its neighbours.
    UiLabel(s, "Label", row, {0, 0.5f}, {0, 0.5f}, {20, 0}, {kRowWidth - 380, kRowHeight}, name ? *name : fileName, 22,
            UiText::Align::Left);
    // A file whose name no project may have is listed, never restored.
    if (name)
      MakeUiButton(row, "RestoreButton", "Restore", {1, 0.5f}, {1, 0.5f}, {-200, 0}, {140, 52}, kPlain,
                   OnPanel(object(), &BinPanelController::Restore, fileName));
    MakeUiButton(row, "DeleteForGoodButton", "Delete for good", {1, 0.5f}, {1, 0.5f}, {-12, 0}, {180, 52}, kDanger,
                 OnPanel(object(), &BinPanelController::DeleteForGood, fileName));
  }
}

void BinPanelController::Restore(const std::string& fileName) {
  FileSystem* files = runtime().platform().files;
  const std::optional<std::string> path = files ? BinFilePath(files->DataDir(), fileName) : std::nullopt;
  const std::optional<std::string> name = ProjectNameOfBinFile(fileName);
  if (!path || !name) {
    Log("Refused to restore \"" + fileName + "\"");
    ShowNotice(scene(), "This file cannot be restored: its name cannot be a project's.");
    return;
  }
  RestoreDeletedProject(runtime(), *path, *name);
  Fill();
}

void BinPanelController::DeleteForGood(const std::string& fileName) {
  FileSystem* files = runtime().platform().files;
  const std::optional<std::string> path = files ? BinFilePath(files->DataDir(), fileName) : std::nullopt;
  const std::string shown = ProjectNameOfBinFile(fileName).value_or(fileName);
  // The path is tested first because it is empty when there is no file system, which keeps files
  // from being used while null.
  if (!path || !files->RemoveFile(*path)) {
    Log("Could not remove " + (path ? *path : fileName));
    ShowNotice(scene(), "Could not delete " + shown + ".");
  } else {
    ShowNotice(scene(), "Deleted " + shown + " for good");
  }
  Fill();
}

}  // namespace tvx
