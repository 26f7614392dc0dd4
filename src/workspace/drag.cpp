#include "workspace/drag.h"

#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "workspace/selection.h"

namespace tvx {

namespace {
// The world point under the pointer at depth 0, through the camera of this frame
// (so a camera that moves during the drag is followed). Without a camera the
// runtime's own conversion in the event is used.
Vec3 PointerWorld(const Behaviour& b, const PointerEvent& e) {
  if (Camera* cam = MainCamera(b.scene())) return cam->ScreenToWorld(e.screen);
  return e.world;
}
}  // namespace

void Drag::OnPointerDown(const PointerEvent& e) {
  offset = object()->WorldPosition() - PointerWorld(*this, e);
  if (Selection* selection = SelectionOf(scene())) selection->PressOnPart(object(), e);
}

void Drag::OnDrag(const PointerEvent& e) {
  const Vec3 before = object()->WorldPosition();
  object()->SetWorldPosition(PointerWorld(*this, e) + offset);
  // The rest of a selection this part belongs to moves with it.
  if (Selection* selection = SelectionOf(scene())) selection->PartMoved(object(), object()->WorldPosition() - before);
}

void Drag::OnPointerUp(const PointerEvent& e) {
  if (Selection* selection = SelectionOf(scene())) selection->ReleasedPart(object(), e);
}

}  // namespace tvx
