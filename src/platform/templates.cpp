/*
 * Builds an object tree through the stored function, parents it if asked, then flushes Awake. That
 * order matters: behaviours awakened by the flush already find their final parent and root name.
 */
#include "platform/templates.h"

#include "platform/object.h"
#include "platform/scene.h"

namespace tvx {

Template::Template(std::string name, Build build)
    : impl_(std::make_shared<const Impl>(Impl{std::move(name), std::move(build), {}})) {}

Template::Template(std::string name, NamedBuild build)
    : impl_(std::make_shared<const Impl>(Impl{std::move(name), {}, std::move(build)})) {}

const std::string& Template::name() const {
  // Gives the returned reference something to refer to when the template is empty.
  static const std::string kNone;
  return impl_ != nullptr ? impl_->name : kNone;
}

Object* Template::BuildRoot(Scene& scene) const {
  if (!*this) throw std::bad_function_call();  // as calling an empty build always did
  return impl_->build ? impl_->build(scene) : impl_->named(scene, impl_->name);
}

Object* Template::Instantiate(Scene& scene) const {
  Object* o = BuildRoot(scene);
  scene.FlushAwake();
  return o;
}

Object* Template::Instantiate(Scene& scene, Object* parent, bool worldPositionStays) const {
  Object* o = BuildRoot(scene);
  // A null parent leaves the tree as a scene root.
  if (parent) o->SetParent(parent, worldPositionStays);
  scene.FlushAwake();
  return o;
}

Object* Template::Instantiate(Scene& scene, Object* parent, bool worldPositionStays, std::string rootName) const {
  if (!*this) throw std::bad_function_call();
  Object* o;
  // A named build gets the name up front; a plain build has to be renamed afterwards, still before
  // Awake runs.
  if (impl_->named) {
    o = impl_->named(scene, std::move(rootName));
  } else {
    o = impl_->build(scene);
    o->SetName(std::move(rootName));
  }
  if (parent) o->SetParent(parent, worldPositionStays);
  scene.FlushAwake();
  return o;
}

}  // namespace tvx
