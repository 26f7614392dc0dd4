/*
 * Turns a type name into a placed object in two steps shared by both entry points: TemplateOf
 * finds the template through the catalogue, and Place positions the new instance and records it.
 * The entry points differ only in where the parent and the name come from. An unknown name or an
 * unset template returns null before anything is instantiated or appended.
 */
#include "simulation/component_factory.h"

#include "names/app_names.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "simulation/catalogue.h"

namespace tvx {

namespace {

const Template* TemplateOf(const ComponentTemplates& templates, std::string_view Compoo) {
  const CatalogueEntry* entry = FindCatalogueEntry(Compoo);
  if (entry == nullptr) return nullptr;
  const Template& tmpl = templates.*entry->field;
  return tmpl ? &tmpl : nullptr;  // an unset template field: nothing to build from
}

Object* Place(Object* component, std::vector<ObjRef>& ComponentObj, float xx, float yy, float zz) {
  // Set after parenting, so the world position replaces the placement the instance took from its
  // template under the project object.
  component->SetWorldPosition({xx, yy, zz});
  ComponentObj.push_back(component);
  return component;
}

}  // namespace

Object* GenerateCompo(Scene& scene, const ComponentTemplates& templates, std::vector<ObjRef>& ComponentObj,
                      std::string_view Compoo, float xx, float yy, float zz) {
  const Template* tmpl = TemplateOf(templates, Compoo);
  if (tmpl == nullptr) return nullptr;
  Object* component = tmpl->Instantiate(scene, scene.FindWithTag(kProjectTag), /*worldPositionStays=*/false);
  return Place(component, ComponentObj, xx, yy, zz);
}

Object* GenerateCompoNamed(Scene& scene, Object* project, const ComponentTemplates& templates,
                           std::vector<ObjRef>& ComponentObj, std::string_view Compoo, float xx, float yy, float zz,
                           std::string name) {
  const Template* tmpl = TemplateOf(templates, Compoo);
  if (tmpl == nullptr) return nullptr;
  Object* component = tmpl->Instantiate(scene, project, /*worldPositionStays=*/false, std::move(name));
  return Place(component, ComponentObj, xx, yy, zz);
}

}  // namespace tvx
