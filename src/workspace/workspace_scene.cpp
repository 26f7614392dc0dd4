/*
 * Creates the named objects a workspace scene starts from and attaches their behaviours; the
 * controller becomes a canvas listener only once its six behaviours are on it.
 */
#include "workspace/workspace_scene.h"

#include "names/app_names.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "simulation/catalogue.h"
#include "simulation/clocks.h"
#include "simulation/pin_records.h"
#include "wiring/line_maker_v2.h"
#include "wiring/editor_mode.h"
#include "wiring/wire_gesture.h"
#include "workspace/fit_view.h"

namespace tvx {

void BuildWorkspaceBase(Scene& scene, const ComponentTemplates& /*templates*/) {
  Object* project = scene.CreateObject(std::string(kProjectTag));
  // The tag is what later lookups rely on: once a project is open the object bears the project's
  // name, while FindWithTag still finds it.
  project->SetTag(std::string(kProjectTag));

  Object* controller = scene.CreateObject(std::string(kControllerName));
  controller->Add<ModeV2>();
  controller->Add<Mode>();
  controller->Add<SelectedPins>();
  controller->Add<FromTo>();
  controller->Add<LineMakerV2>();
  controller->Add<WireCanvasTap>();
  scene.RegisterCanvasListener(controller);

  Object* clock = scene.CreateObject(std::string(kInternalClockName));
  clock->Add<InternalClockV2>();
  clock->Add<InternalClock>();

  Object* camera = scene.CreateObject(std::string(kMainCameraName));
  camera->SetTag("MainCamera");
  camera->Add<Camera>()->orthographicSize = kStartViewSize;
  // Depth -10 sets the camera back from the project object, which stays at the origin.
  camera->SetWorldPosition({kStartViewCentre.x, kStartViewCentre.y, -10});
}

}  // namespace tvx
