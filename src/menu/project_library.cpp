/*
 * Prepares the directories on disk, reads the project files into two name lists and turns those
 * into menu entries. Projects does the reading and keeps the names; the two list controllers look
 * it up on their own object and copy its names into entries. Reading therefore has to come before
 * generating, in Awake as in Refresh. FillList only appends, so a rebuild must also clear the
 * containers in between.
 */
#include "menu/project_library.h"

#include <algorithm>

#include "platform/filesystem.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "storage/project_bin.h"
#include "storage/project_paths.h"
#include "storage/tag_lookup.h"

namespace tvx {

namespace {

void RemoveAll(std::string& text, std::string_view what) {
  // An empty search text is found at every position and erases nothing, so the loop below would
  // never end.
  if (what.empty()) return;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

Object* Instantiate(const Behaviour& b, const Template& t, const ObjRef& container) {
  if (!t) return nullptr;
  return t.Instantiate(b.scene(), container.get(), /*worldPositionStays=*/false);
}

void AddProjectEntry(const Behaviour& b, const ProjectListTemplates& t, const std::string& name) {
  Object* entry = Instantiate(b, t.ProjectObj, t.Container);
  if (!entry) return;
  // The entry stays in the list even if its first child or the label is missing; only the name is
  // then not set.
  if (Object* first = entry->child(0))
    if (auto* label = first->Get<UiText>()) label->text = name;
}

// Spacer, one entry per name, create entry; or the placeholder when there is none.
void FillList(const Behaviour& b, const ProjectListTemplates& t, const std::vector<std::string>& names,
              size_t count) {
  // The count is passed apart from the names because the recent list shows just the front of its
  // vector. It must not exceed names.size(), since the loop below indexes without a check.
  if (count == 0) {
    b.Log("There is no project");
    Instantiate(b, t.NoProject, t.Container);
    return;
  }
  Instantiate(b, t.Gap, t.Container);
  for (size_t i = 0; i < count; ++i) AddProjectEntry(b, t, names[i]);
  Instantiate(b, t.CreateObj, t.Container);
}

void ClearList(const ProjectListTemplates& t) {
  if (Object* c = t.Container.get())
    for (Object* child : c->children()) child->Destroy();
}

}  // namespace

void CreateDataPath::Awake() {
  FileSystem* files = runtime().platform().files;
  if (!files) {
    Log("No file system: projects directory not created");
    return;
  }
  const std::string& data = files->DataDir();
  // The data directory comes first because the projects directory is created inside it.
  if (!files->DirectoryExists(data)) files->CreateDirectory(data);
  const std::string projects = ProjectsDirectory(data);
  if (!files->DirectoryExists(projects)) files->CreateDirectory(projects);
  // Saves that died before their commit (a crash, kill -9, a power cut) leave
  // their temp files here; the stored projects beside them are whole.
  if (const size_t removed = files->RemoveStaleTempFiles(projects); removed > 0)
    Log("Removed " + std::to_string(removed) + " unfinished save file" + (removed == 1 ? "" : "s"));
  if (const size_t purged = PurgeBin(*files, WallClockNowNs()); purged > 0)
    Log("Removed " + std::to_string(purged) + " file" + (purged == 1 ? "" : "s") + " deleted over 30 days ago");
}

void Projects::Awake() {
  List();
  Generate();
}

void Projects::Refresh() {
  List();
  // Either controller may be absent from the object; its list is then skipped here and in
  // Generate.
  if (auto* all = object()->Get<AllProjectsController>()) ClearList(*all);
  if (auto* recent = object()->Get<RecentProjectsController>()) ClearList(*recent);
  Generate();
}

void Projects::List() {
  // Cleared before the file system check, so without one both lists end up empty and the
  // placeholder is shown instead of old names.
  ProjectNames.clear();
  RecentlyViewedProjects.clear();
  FileSystem* files = runtime().platform().files;
  if (!files) {
    Log("No file system: no projects listed");
    return;
  }
  const std::string directory = ProjectsDirectory(files->DataDir());
  const std::vector<FileEntry> listing = files->ListFiles(directory);
  const std::string extension(kProjectFileExtension);

  // Oldest first (equal times keep the listing order), then reversed.
  std::vector<FileEntry> byTime = listing;
  std::stable_sort(byTime.begin(), byTime.end(),
                   [](const FileEntry& a, const FileEntry& b) { return a.lastWriteNs < b.lastWriteNs; });
  for (const FileEntry& f : byTime) {
    std::string name = f.name;
    RemoveAll(name, extension);
    RecentlyViewedProjects.push_back(std::move(name));
  }
  // Reversing also turns equal times around: A written at 1, B and C both at 2 sort to A, B, C and
  // come out as C, B, A.
  std::reverse(RecentlyViewedProjects.begin(), RecentlyViewedProjects.end());

  const std::string prefix = directory + "/";
  for (const FileEntry& f : listing) {
    std::string name = f.path;
    RemoveAll(name, prefix);
    RemoveAll(name, extension);
    // Trimming comes last because spaces in front of the extension only become trailing ones once
    // it is removed. In directory "d", a file "d/ Plan " plus the extension becomes "Plan" here,
    // while the recent list keeps the spaces.
    name = std::string(TrimWhiteSpace(name));
    Log(name);
    ProjectNames.push_back(std::move(name));
  }
}

void Projects::Generate() {
  if (auto* all = object()->Get<AllProjectsController>()) all->GenerateAllProjects();
  if (auto* recent = object()->Get<RecentProjectsController>()) recent->GenerateRecentProjects();
}

void AllProjectsController::GenerateAllProjects() {
  const Projects* projects = object()->Get<Projects>();
  // Without Projects on the same object the list is left untouched, without even a placeholder.
  if (!projects) return;
  FillList(*this, *this, projects->ProjectNames, projects->ProjectNames.size());
}

void RecentProjectsController::GenerateRecentProjects() {
  const Projects* projects = object()->Get<Projects>();
  if (!projects) return;
  const auto& names = projects->RecentlyViewedProjects;
  // Eight names give 5 and three give 3; zero makes FillList show the placeholder.
  RecentProjectCount = static_cast<int32_t>(std::min<size_t>(kMaxRecent, names.size()));
  FillList(*this, *this, names, static_cast<size_t>(RecentProjectCount));
}

}  // namespace tvx
