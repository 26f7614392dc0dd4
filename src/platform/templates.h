#pragma once
// An object template builds a fresh object tree in a scene (a component with its
// pins, a wire, a list entry). Instantiating places the new tree under a parent,
// keeping either its world or its local placement, and awakens it.
#include <functional>
#include <string>

namespace tvx {

class Object;
class Scene;

class Template {
 public:
  using Build = std::function<Object*(Scene&)>;
  Template() = default;
  Template(std::string name, Build build) : name_(std::move(name)), build_(std::move(build)) {}
  explicit operator bool() const { return static_cast<bool>(build_); }
  const std::string& name() const { return name_; }
  // Builds the tree as a root object and awakens it.
  Object* Instantiate(Scene& scene) const;
  // Builds, then parents it: with worldPositionStays the template's placement is
  // taken as world placement, otherwise as local placement under `parent`.
  Object* Instantiate(Scene& scene, Object* parent, bool worldPositionStays) const;

 private:
  std::string name_;
  Build build_;
};

}  // namespace tvx
