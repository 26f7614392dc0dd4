#include "platform/templates.h"

#include "platform/object.h"
#include "platform/scene.h"

namespace tvx {

Object* Template::Instantiate(Scene& scene) const {
  Object* o = build_(scene);
  scene.FlushAwake();
  return o;
}

Object* Template::Instantiate(Scene& scene, Object* parent, bool worldPositionStays) const {
  Object* o = build_(scene);
  if (parent) o->SetParent(parent, worldPositionStays);
  scene.FlushAwake();
  return o;
}

}  // namespace tvx
