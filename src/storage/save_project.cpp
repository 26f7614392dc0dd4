#include "storage/save_project.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "names/app_names.h"
#include "platform/drawing.h"
#include "platform/filesystem.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "simulation/component_label.h"
#include "simulation/pin_records.h"
#include "storage/project_component_list.h"
#include "storage/project_format.h"
#include "storage/project_paths.h"
#include "wiring/line.h"

namespace tvx {

SaveProject* WorkspaceSaver(Scene& scene) {
  Object* holder = scene.Find(kSaveProjectObjectName);
  return holder != nullptr ? holder->Get<SaveProject>() : nullptr;
}

namespace {

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The wire walks follow each wire to the pin and the component at its ends: a
// chain of objects, each read only once the one before it is, and in a large
// circuit each a cache miss. Walked a wire at a time, every miss waits for the
// last. So the walks go a batch of wires at a time, and first take every wire of
// the batch one link further at each step (parent and parent again, ending at the
// component's name): within a step the reads do not wait on each other.
constexpr size_t kWalkBatch = 16;
using WalkBatch = std::array<const Object*, kWalkBatch>;

void ReadUpToNames(WalkBatch& chain, size_t count) {
  for (int step = 0; step < 2; ++step)
    for (size_t k = 0; k < count; ++k)
      if (chain[k] != nullptr) chain[k] = chain[k]->parent();
  for (size_t k = 0; k < count; ++k)
    if (chain[k] != nullptr) __builtin_prefetch(&chain[k]->name());
}

// Whether two documents make the same file.
bool SameDocument(const ProjectDocument& a, const ProjectDocument& b) {
  if (a.name != b.name || !SameBits(a.cameraX, b.cameraX) || !SameBits(a.cameraY, b.cameraY) ||
      !SameBits(a.cameraZ, b.cameraZ) || !SameBits(a.cameraSize, b.cameraSize) ||
      a.components.size() != b.components.size() || a.wires.size() != b.wires.size())
    return false;
  for (size_t i = 0; i < a.components.size(); ++i) {
    const ComponentRecord& x = a.components[i];
    const ComponentRecord& y = b.components[i];
    if (x.type != y.type || !SameBits(x.x, y.x) || !SameBits(x.y, y.y) || !SameBits(x.z, y.z) || x.label != y.label)
      return false;
  }
  for (size_t j = 0; j < a.wires.size(); ++j) {
    const WireRecord& x = a.wires[j];
    const WireRecord& y = b.wires[j];
    if (x.from != y.from || x.fromChild != y.fromChild || x.target != y.target || x.targetChild != y.targetChild)
      return false;
  }
  return true;
}

}  // namespace

bool SaveProject::Fail(std::string_view why) {
  saveFailure = why;
  Note("The project was not saved: " + std::string(why));
  return false;
}

void SaveProject::Note(const std::string& line) const {
  if (!quiet_) Log(line);
}

std::string SaveProject::SectionName(const Object& component) const {
  if (quiet_) {
    const auto it = sections_.find(&component);
    if (it != sections_.end()) return std::to_string(it->second);
  }
  return component.name();
}

bool SaveProject::KeepsFileBecauseOfLoad() const { return loadFailed || (loadIncomplete && SavesOverOpenedFile()); }

bool SaveProject::Autosave() {
  if (KeepsFileBecauseOfLoad()) return false;
  quiet_ = true;
  written_ = false;
  const bool saved = Save();
  quiet_ = false;
  sections_.clear();
  if (!saved)
    Log("Not autosaved: " + saveFailure);
  else if (written_)
    Log("Autosaved");
  return saved;
}

bool SaveProject::SavesOverOpenedFile() const {
  const FileSystem* files = runtime().platform().files;
  return !openedPath.empty() && files != nullptr && IsInProjectsDirectory(files->DataDir(), openedPath);
}

bool SaveProject::Save() {
  ++saveAttempts;
  lastSaveWasAutosave = quiet_;
  saveFailure.clear();
  saveNotice.clear();
  if (loadFailed && copyName_.empty())
    return Fail("it did not load (" + loadFailure + "), so its file is kept as it was");
  if (loadIncomplete && copyName_.empty() && SavesOverOpenedFile())
    return Fail("not everything in its file could be loaded (" + loadIncompleteWhy + "), so its file is kept as it was");
  // 1. Number the components so that wire ends can name them by section number.
  // An autosave leaves the names as they are and writes the numbers they would get.
  if (quiet_) {
    sections_.clear();
    if (const Object* project = scene().FindWithTag(kProjectTag)) {
      sections_.reserve(project->childCount());
      for (size_t k = 0; k < project->childCount(); ++k) sections_.emplace(project->child(k), k);
    }
    return GenerateOutput();
  }
  Object* controller = scene().Find(kControllerName);
  const int received = controller != nullptr ? controller->SendMessage("FindComponents") : 0;
  if (received == 0) {
    if (Object* project = scene().FindWithTag(kProjectTag)) NumberComponents(*project);
  }
  return GenerateOutput();
}

bool SaveProject::SaveAsCopy() {
  FileSystem* files = runtime().platform().files;
  Object* project = scene().FindWithTag(kProjectTag);
  if (files == nullptr || project == nullptr) return Fail("the workspace cannot save");
  const std::string base = project->name();
  const std::optional<std::string> name = FreeCopyName(base, [&](const std::string& candidate) {
    const std::optional<std::string> path = ProjectFilePath(files->DataDir(), candidate);
    return !path || files->FileExists(*path);
  });
  if (!name) return Fail("no name for a copy of \"" + base + "\" is free");
  copyName_ = *name;
  const bool saved = Save();
  copyName_.clear();
  if (!saved) return false;
  // The copy holds everything the workspace shows: from now on it is the file.
  loadFailed = false;
  loadFailure.clear();
  loadIncomplete = false;
  loadIncompleteWhy.clear();
  saveNotice = "Saved as \"" + *name + "\".";
  return true;
}

bool SaveProject::SaveBeforeLeaving() {
  if (loadFailed) {
    Log("Leaving without saving: the project did not load (" + loadFailure + "), so its file is kept as it was");
    return true;
  }
  if (loadIncomplete && SavesOverOpenedFile()) {
    Log("Leaving without saving: not everything in its file could be loaded (" + loadIncompleteWhy +
        "), so its file is kept as it was");
    return true;
  }
  return Save();
}

std::optional<std::string> SaveProject::Destination(FileSystem& files, const std::string& name) {
  const std::string& data = files.DataDir();
  if (copyName_.empty() && SavesOverOpenedFile()) {
    // Something else wrote the file since this workspace read or saved it: both
    // versions are kept, this one beside the other.
    const std::optional<FileStamp> now = openedStamp ? files.Stamp(openedPath) : std::nullopt;
    if (!now || *now == *openedStamp) return openedPath;
    copyName_ = FreeCopyName(name, [&](const std::string& candidate) {
                  const std::optional<std::string> path = ProjectFilePath(data, candidate);
                  return !path || files.FileExists(*path);
                }).value_or(std::string());
    if (copyName_.empty()) {
      Fail("its file was changed elsewhere and no name for a copy is free");
      return std::nullopt;
    }
    saveNotice = "\"" + name + "\" was changed elsewhere since it was opened, so this version was saved as \"" +
                 copyName_ + "\".";
  }
  const std::string& wanted = copyName_.empty() ? name : copyName_;
  std::optional<std::string> path = ProjectFilePath(data, wanted);
  if (!path) {
    Fail("the name \"" + wanted + "\" cannot be a file name");
    return std::nullopt;
  }
  // A new project never replaces one that is there already.
  if (files.FileExists(*path)) {
    Fail("there is already a project named \"" + wanted + "\"");
    return std::nullopt;
  }
  return path;
}

bool SaveProject::GenerateOutput() {
  // 2. The project object and its component count.
  Project = scene().FindWithTag(kProjectTag);
  if (!Project) return Fail("there is no project object");
  ComponentCount = static_cast<int32_t>(Project->childCount());
  Note("Component Count = " + std::to_string(ComponentCount));
  // 3. to 5. Nothing can rename an object between these steps, so the end names
  // read on the way are still the objects' names when the file is written.
  if (!FindLine()) return false;
  if (!FindTarget()) return false;
  return Generate(/*namesRead=*/true);
}

bool SaveProject::FindLine() {
  FROM.clear();
  FROMCHILD.clear();
  Lines.clear();
  const std::vector<Object*> found = scene().FindAllWithTag(kLineTag);
  Lines.reserve(found.size());
  for (Object* line : found) Lines.emplace_back(line);
  NodeCount = static_cast<int32_t>(Lines.size());
  Note("Node Count = " + std::to_string(NodeCount));
  FROM.reserve(found.size());
  FROMCHILD.reserve(found.size());
  endNames_.resize(found.size());
  WalkBatch ahead{};
  for (size_t j = 0; j < found.size(); ++j) {
    if (j % kWalkBatch == 0) {
      const size_t count = std::min(kWalkBatch, found.size() - j);
      for (size_t k = 0; k < count; ++k) ahead[k] = found[j + k]->parent();
      ReadUpToNames(ahead, count);
    }
    Object* line = found[j];
    Object* pinHole = line->parent();
    Object* pin = pinHole != nullptr ? pinHole->parent() : nullptr;
    Object* component = pin != nullptr ? pin->parent() : nullptr;
    if (component == nullptr) return Fail("the wire " + line->name() + " does not leave a pin of a component");
    FROM.emplace_back(component);
    FROMCHILD.emplace_back(pin);
    endNames_[j].from = SectionName(*component);
    endNames_[j].fromChild = pin->name();
  }
  return true;
}

bool SaveProject::FindTarget() {
  TARGET.clear();
  TARGETCHILD.clear();
  TARGET.reserve(Lines.size());
  TARGETCHILD.reserve(Lines.size());
  endNames_.resize(Lines.size());
  WalkBatch ahead{};
  for (size_t j = 0; j < Lines.size(); ++j) {
    if (j % kWalkBatch == 0) {
      const size_t count = std::min(kWalkBatch, Lines.size() - j);
      for (size_t k = 0; k < count; ++k) ahead[k] = Lines[j + k].get();
      for (size_t k = 0; k < count; ++k) {
        const Line* wire = ahead[k] != nullptr ? ahead[k]->Get<Line>() : nullptr;
        ahead[k] = wire != nullptr ? wire->TargetPos.get() : nullptr;
      }
      ReadUpToNames(ahead, count);
    }
    Object* line = Lines[j].get();
    const Line* wire = line != nullptr ? line->Get<Line>() : nullptr;
    Object* pinHole = wire != nullptr ? wire->TargetPos.get() : nullptr;
    Object* pin = pinHole != nullptr ? pinHole->parent() : nullptr;
    Object* component = pin != nullptr ? pin->parent() : nullptr;
    if (component == nullptr) {
      TARGET.clear();
      TARGETCHILD.clear();
      return Fail("the wire " + (line != nullptr ? line->name() : std::string()) +
                  " does not end at a pin of a component");
    }
    TARGET.emplace_back(component);
    TARGETCHILD.emplace_back(pin);
    endNames_[j].target = SectionName(*component);
    endNames_[j].targetChild = pin->name();
  }
  return true;
}

bool SaveProject::GENERATE() { return Generate(/*namesRead=*/false); }

bool SaveProject::Generate(bool namesRead) {
  FileSystem* files = runtime().platform().files;
  if (files == nullptr) return Fail("there is no file system");
  Object* project = Project.get();
  if (project == nullptr) return Fail("there is no project object");
  // A copy made here (SaveAsCopy, or a file changed elsewhere) only lasts this save.
  const bool askedForCopy = !copyName_.empty();
  const std::optional<std::string> path = Destination(*files, project->name());
  const std::string copyName = copyName_;
  if (!askedForCopy) copyName_.clear();
  if (!path) return false;

  // Everything is gathered before the file is begun, so a component without a type
  // name stops the save before anything is written. The document keeps its lists
  // from one save to the next: a large project is not gathered into fresh memory
  // every time.
  ProjectDocument& document = document_;
  // A copy carries its own name inside, as every file the writer makes.
  document.name = copyName.empty() ? project->name() : copyName;
  Object* cameraObject = scene().Find(kMainCameraName);
  if (cameraObject == nullptr) cameraObject = scene().MainCameraObject();
  const Camera* camera = cameraObject != nullptr ? cameraObject->Get<Camera>() : nullptr;
  if (camera == nullptr) return Fail("there is no camera");
  const Vec3 eye = cameraObject->WorldPosition();
  document.cameraX = eye.x;
  document.cameraY = eye.y;
  document.cameraZ = eye.z;
  document.cameraSize = camera->orthographicSize;
  document.components.resize(project->childCount());
  for (size_t i = 0; i < project->childCount(); ++i) {
    Object* component = project->child(i);
    const ComponentName* type = component->Get<ComponentName>();
    if (type == nullptr) return Fail("the component " + component->name() + " has no type name");
    const Vec3 p = component->WorldPosition();
    ComponentRecord& c = document.components[i];
    c.type = type->CompoName;
    c.x = p.x;
    c.y = p.y;
    c.z = p.z;
    c.label = LabelOf(*component);
  }
  if (namesRead && endNames_.size() == Lines.size()) {
    document.wires.swap(endNames_);  // what is left in endNames_ is overwritten by the next save
  } else {
    const size_t m = Lines.size();
    if (FROM.size() != m || FROMCHILD.size() != m || TARGET.size() != m || TARGETCHILD.size() != m)
      return Fail("the wire ends have not been found");
    document.wires.resize(m);
    for (size_t j = 0; j < m; ++j) {
      if (!FROM[j] || !FROMCHILD[j] || !TARGET[j] || !TARGETCHILD[j]) return Fail("a wire end is gone");
      document.wires[j] = {SectionName(*FROM[j]), FROMCHILD[j]->name(), SectionName(*TARGET[j]), TARGETCHILD[j]->name()};
    }
  }

  // An autosave of what is already in the file it wrote last writes nothing.
  const bool sameFile = copyName.empty() && *path == openedPath;
  if (quiet_ && sameFile && autosaved_ && SameDocument(document, *autosaved_)) return true;

  const std::string directory = ProjectsDirectory(files->DataDir());
  if (!files->DirectoryExists(directory) && !files->CreateDirectory(directory)) {
    return Fail("the projects directory cannot be made");
  }
  const std::unique_ptr<AtomicTextFile> file = files->BeginWrite(*path);
  bool allWritten = true;
  // One write per line, as SaveFunc writes a line; the layout hands each line over
  // with its feed already in place. A failed line does not stop the writing; it
  // only keeps the file from replacing the stored one.
  WriteProjectLines(document, [&](std::string_view line) { allWritten = file->Write(line) && allWritten; });
  if (!allWritten) return Fail("writing " + *path + " failed");
  if (!file->Commit()) return Fail("replacing " + *path + " failed");
  if (!copyName.empty()) {
    project->SetName(copyName);
    if (!saveNotice.empty()) Note(saveNotice);
  }
  openedPath = *path;
  openedStamp = files->Stamp(*path);
  // What an autosave finds unchanged is what the last autosave wrote; any other
  // save starts the comparison afresh.
  if (quiet_)
    autosaved_ = document;
  else
    autosaved_.reset();
  written_ = true;
  Note("OK");
  return true;
}

bool SaveProject::SaveFunc(AtomicTextFile& streamwriter, std::string_view s) {
  // Nearly every line is a tag or a short value: those are put together on the
  // stack, the rest in the reused buffer. Either way one write per line.
  char shortLine[128];
  if (s.size() < sizeof shortLine) {
    std::memcpy(shortLine, s.data(), s.size());
    shortLine[s.size()] = '\n';
    return streamwriter.Write(std::string_view(shortLine, s.size() + 1));
  }
  line_.assign(s);
  line_ += '\n';
  return streamwriter.Write(line_);
}

}  // namespace tvx
