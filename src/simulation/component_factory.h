#pragma once
// Recreates a component from its type name and world position: the step both
// project readers (a saved project and a downloaded example) run once per stored
// component.
#include <string>
#include <string_view>
#include <vector>

#include "platform/object_ref.h"

namespace tvx {

class Object;
class Scene;
struct ComponentTemplates;

// Compares `Compoo` exactly (case-sensitive) with the type names in catalogue
// order; on the first match instantiates that template under the object tagged
// "Project" (keeping the template's local placement), sets its world position to
// (xx, yy, zz) and appends it to `ComponentObj`. A name that matches nothing
// creates and appends nothing. Returns the new component or null.
Object* GenerateCompo(Scene& scene, const ComponentTemplates& templates, std::vector<ObjRef>& ComponentObj,
                      std::string_view Compoo, float xx, float yy, float zz);

// The same under a project object the caller has already found, for a loader
// that creates every component of a file in one go, and with the component's
// final name (its section number) given at once instead of a rename right after.
Object* GenerateCompoNamed(Scene& scene, Object* project, const ComponentTemplates& templates,
                           std::vector<ObjRef>& ComponentObj, std::string_view Compoo, float xx, float yy, float zz,
                           std::string name);

}  // namespace tvx
