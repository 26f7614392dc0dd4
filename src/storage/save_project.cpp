#include "storage/save_project.h"

#include <cstring>
#include <string>

#include "platform/drawing.h"
#include "platform/filesystem.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "simulation/pin_records.h"
#include "storage/project_component_list.h"
#include "storage/project_format.h"
#include "wiring/line.h"

namespace tvx {

bool SaveProject::Fail(std::string_view why) {
  saveFailure = why;
  Log("The project was not saved: " + std::string(why));
  return false;
}

bool SaveProject::Save() {
  saveFailure.clear();
  if (loadFailed) return Fail("it did not load (" + loadFailure + "), so its file is kept as it was");
  // 1. Number the components so that wire ends can name them by section number.
  Object* controller = scene().Find("Controller");
  const int received = controller != nullptr ? controller->SendMessage("FindComponents") : 0;
  if (received == 0) {
    if (Object* project = scene().FindWithTag("Project")) NumberComponents(*project);
  }
  return GenerateOutput();
}

bool SaveProject::SaveBeforeLeaving() {
  if (loadFailed) {
    Log("Leaving without saving: the project did not load (" + loadFailure + "), so its file is kept as it was");
    return true;
  }
  return Save();
}

bool SaveProject::GenerateOutput() {
  // 2. The project object and its component count.
  Project = scene().FindWithTag("Project");
  if (!Project) return Fail("there is no project object");
  ComponentCount = static_cast<int32_t>(Project->childCount());
  Log("Component Count = " + std::to_string(ComponentCount));
  // 3. to 5.
  if (!FindLine()) return false;
  if (!FindTarget()) return false;
  return GENERATE();
}

bool SaveProject::FindLine() {
  FROM.clear();
  FROMCHILD.clear();
  Lines.clear();
  for (Object* line : scene().FindAllWithTag("Line")) Lines.emplace_back(line);
  NodeCount = static_cast<int32_t>(Lines.size());
  Log("Node Count = " + std::to_string(NodeCount));
  for (const ObjRef& line : Lines) {
    Object* pinHole = line->parent();
    Object* pin = pinHole != nullptr ? pinHole->parent() : nullptr;
    Object* component = pin != nullptr ? pin->parent() : nullptr;
    if (component == nullptr) return Fail("the wire " + line->name() + " does not leave a pin of a component");
    FROM.emplace_back(component);
    FROMCHILD.emplace_back(pin);
  }
  return true;
}

bool SaveProject::FindTarget() {
  TARGET.clear();
  TARGETCHILD.clear();
  for (const ObjRef& line : Lines) {
    const Line* wire = line->Get<Line>();
    Object* pinHole = wire != nullptr ? wire->TargetPos.get() : nullptr;
    Object* pin = pinHole != nullptr ? pinHole->parent() : nullptr;
    Object* component = pin != nullptr ? pin->parent() : nullptr;
    if (component == nullptr) {
      TARGET.clear();
      TARGETCHILD.clear();
      return Fail("the wire " + line->name() + " does not end at a pin of a component");
    }
    TARGET.emplace_back(component);
    TARGETCHILD.emplace_back(pin);
  }
  return true;
}

bool SaveProject::GENERATE() {
  FileSystem* files = runtime().platform().files;
  if (files == nullptr) return Fail("there is no file system");
  Object* project = Project.get();
  if (project == nullptr) return Fail("there is no project object");
  const std::optional<std::string> path = ProjectFilePath(files->DataDir(), project->name());
  if (!path) return Fail("the name \"" + project->name() + "\" cannot be a file name");

  // Everything is gathered before the file is begun, so a component without a type
  // name stops the save before anything is written.
  ProjectDocument document;
  document.name = project->name();
  Object* cameraObject = scene().Find("Main Camera");
  if (cameraObject == nullptr) cameraObject = scene().MainCameraObject();
  const Camera* camera = cameraObject != nullptr ? cameraObject->Get<Camera>() : nullptr;
  if (camera == nullptr) return Fail("there is no camera");
  const Vec3 eye = cameraObject->WorldPosition();
  document.cameraX = eye.x;
  document.cameraY = eye.y;
  document.cameraZ = eye.z;
  document.cameraSize = camera->orthographicSize;
  document.components.reserve(project->childCount());
  for (Object* component : project->children()) {
    const ComponentName* type = component->Get<ComponentName>();
    if (type == nullptr) return Fail("the component " + component->name() + " has no type name");
    const Vec3 p = component->WorldPosition();
    document.components.push_back({type->CompoName, p.x, p.y, p.z});
  }
  document.wires.reserve(Lines.size());
  for (size_t j = 0; j < Lines.size(); ++j) {
    document.wires.push_back({FROM[j]->name(), FROMCHILD[j]->name(), TARGET[j]->name(), TARGETCHILD[j]->name()});
  }

  const std::string directory = ProjectsDirectory(files->DataDir());
  if (!files->DirectoryExists(directory) && !files->CreateDirectory(directory)) {
    return Fail("the projects directory cannot be made");
  }
  const std::unique_ptr<AtomicTextFile> file = files->BeginWrite(*path);
  bool allWritten = true;
  // A failed line does not stop the writing; it only keeps the file from replacing
  // the stored one.
  WriteProjectLayout(document, [&](std::string_view line) { allWritten = SaveFunc(*file, line) && allWritten; });
  if (!allWritten) return Fail("writing " + *path + " failed");
  if (!file->Commit()) return Fail("replacing " + *path + " failed");
  Log("OK");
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
