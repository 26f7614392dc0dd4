#include "workspace/generate_component.h"

#include <string>

#include "names/app_names.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "workspace/component_list_opener.h"
#include "workspace/float_text.h"

namespace tvx {

namespace {
struct PlacementFault {};

Object& Required(Object* o) {
  if (!o) throw PlacementFault{};
  return *o;
}
}  // namespace

void GenerateComponent::Clicked() {
  if (!Component) return;
  try {
    const Vec3 centre = Required(scene().Find(kMainCameraName)).WorldPosition();
    Log("x =" + FloatText(centre.x) + "y =" + FloatText(centre.y) + "z =" + FloatText(centre.z));
    // Awake of the new tree runs once it hangs under the project object, so it
    // sees its final parent; without a project object it stays a root.
    Object* project = scene().FindWithTag(kProjectTag);
    Object* placed = project ? Component.Instantiate(scene(), project, false) : Component.Instantiate(scene());
    Required(project);
    Required(placed).SetWorldPosition({centre.x, centre.y, 1});
    auto* opener = Required(scene().Find(kListPanelName)).Get<ComponentListOpener>();
    if (!opener) throw PlacementFault{};
    opener->Close();
  } catch (...) {
    Log("Error");
  }
}

}  // namespace tvx
