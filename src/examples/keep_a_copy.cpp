/*
 * Goes through a chain of checks before SaveProject may write: the example is built, a saver, file
 * system and project object exist, the name yields a file path, and no file is there yet. The
 * first check that fails logs its reason and ends the attempt with false.
 */
#include "examples/keep_a_copy.h"

#include "names/app_names.h"
#include "examples/example_circuit.h"
#include "examples/open_example.h"
#include "platform/filesystem.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui_notice.h"
#include "storage/project_paths.h"
#include "storage/save_project.h"

namespace tvx {

bool KeepACopy::Keep() {
  const Object* exampleObject = Example.get();
  const OpenExample* example = exampleObject != nullptr ? exampleObject->Get<OpenExample>() : nullptr;
  if (example == nullptr || !example->built()) {
    Log("No copy kept: the example has not been opened");
    return false;
  }
  Object* saverObject = SaveObj.get();
  SaveProject* saver = saverObject != nullptr ? saverObject->Get<SaveProject>() : nullptr;
  FileSystem* files = runtime().platform().files;
  const Object* project = scene().FindWithTag(kProjectTag);
  if (saver == nullptr || files == nullptr || project == nullptr) {
    Log("No copy kept: the workspace cannot save");
    return false;
  }
  const std::string& name = project->name();
  const std::optional<std::string> path =
      IsAcceptableProjectName(name) ? ProjectFilePath(files->DataDir(), name) : std::nullopt;
  if (!path) {
    Log("No copy kept: \"" + name + "\" cannot be a project name");
    return false;
  }
  if (files->FileExists(*path)) {
    Log(kProjectNameTaken);
    ShowNotice(scene(), ProjectNameTakenNotice(name), kNoticeSeconds);
    return false;
  }
  if (!saver->Save()) return false;
  // Recorded only after a successful save, because LeaveExample::Changed treats a circuit equal to
  // this text as already stored. A failed save leaves the text of the previous copy.
  keptCircuit_ = CircuitText(scene());
  return true;
}

}  // namespace tvx
