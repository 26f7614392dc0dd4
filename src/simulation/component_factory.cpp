#include "simulation/component_factory.h"

#include "platform/object.h"
#include "platform/scene.h"
#include "simulation/catalogue.h"

namespace tvx {

Object* GenerateCompo(Scene& scene, const ComponentTemplates& templates, std::vector<ObjRef>& ComponentObj,
                      std::string_view Compoo, float xx, float yy, float zz) {
  const CatalogueEntry* entry = FindCatalogueEntry(Compoo);
  if (entry == nullptr) return nullptr;
  const Template& tmpl = templates.*entry->field;
  if (!tmpl) return nullptr;  // an unset template field: nothing to build from
  Object* component = tmpl.Instantiate(scene, scene.FindWithTag("Project"), /*worldPositionStays=*/false);
  component->SetWorldPosition({xx, yy, zz});
  ComponentObj.push_back(component);
  return component;
}

}  // namespace tvx
