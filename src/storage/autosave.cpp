#include "storage/autosave.h"

#include "names/app_names.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/watched.h"
#include "storage/save_project.h"

namespace tvx {

ProjectAutosave::Signature ProjectAutosave::Now() {
  Signature s;
  s.edits = WatchedEdits::count;
  s.placement = Scene::placementEpoch();
  Object* project = project_.get();
  if (project == nullptr) {
    project = scene().FindWithTag(kProjectTag);
    project_ = project;
  }
  s.components = project != nullptr ? project->childCount() : 0;
  s.wires = scene().CountWithTag(kLineTag);
  Object* camera = camera_.get();
  if (camera == nullptr) {
    camera = scene().Find(kMainCameraName);
    camera_ = camera;
  }
  const Camera* view = camera != nullptr ? camera->Get<Camera>() : nullptr;
  s.cameraSize = view != nullptr ? view->orthographicSize : 0;
  return s;
}

// The project is loaded by now: what it is at the first frame is the saved state.
void ProjectAutosave::Start() { seen_ = Now(); }

void ProjectAutosave::Update() {
  const Signature now = Now();
  const double t = runtime().unscaledTime();
  if (!(now == seen_)) {
    seen_ = now;
    pending_ = true;
    lastChange_ = t;
    return;
  }
  if (!pending_ || t - lastChange_ < quietSeconds || !runtime().touches().empty()) return;
  SaveNow();
}

bool ProjectAutosave::Flush() {
  const Signature now = Now();
  if (!(now == seen_)) {
    seen_ = now;
    pending_ = true;
  }
  return !pending_ || SaveNow();
}

bool ProjectAutosave::SaveNow() {
  // One try per change: a failed save is on the workspace's card, and the next
  // change (or leaving) tries again.
  pending_ = false;
  SaveProject* saver = WorkspaceSaver(scene());
  if (saver == nullptr || saver->KeepsFileBecauseOfLoad()) return true;
  const bool saved = saver->Autosave();
  seen_ = Now();
  return saved;
}

void AddAutosave(Scene& scene) { scene.CreateObject(std::string(kAutosaveObjectName))->Add<ProjectAutosave>(); }

}  // namespace tvx
