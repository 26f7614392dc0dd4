#pragma once
// An object template builds a fresh object tree in a scene (a component with its
// pins, a wire, a list entry). Instantiating places the new tree under a parent,
// keeping either its world or its local placement, and awakens it.
//
// A template never changes once made, so copies share one build: every pin hole
// holds the wire template, and a copy costs a count, not a string and a function.
#include <functional>
#include <memory>
#include <string>

namespace tvx {

class Object;
class Scene;

class Template {
 public:
  using Build = std::function<Object*(Scene&)>;
  // Builds the tree with its root already named `rootName`: for a caller that
  // names the new object at once, so the root never carries a name it is about to
  // lose (every scene index entry made for that name would be undone at once).
  using NamedBuild = std::function<Object*(Scene&, std::string rootName)>;
  Template() = default;
  Template(std::string name, Build build);
  // `build` names the root as told; without a name the template's own is used.
  Template(std::string name, NamedBuild build);
  explicit operator bool() const { return impl_ != nullptr && (impl_->build || impl_->named); }
  const std::string& name() const;
  // Builds the tree as a root object and awakens it.
  Object* Instantiate(Scene& scene) const;
  // Builds, then parents it: with worldPositionStays the template's placement is
  // taken as world placement, otherwise as local placement under `parent`.
  Object* Instantiate(Scene& scene, Object* parent, bool worldPositionStays) const;
  // The same, and the root ends up named `rootName` (as if renamed right after).
  Object* Instantiate(Scene& scene, Object* parent, bool worldPositionStays, std::string rootName) const;

 private:
  struct Impl {
    std::string name;
    Build build;       // one of the two is set
    NamedBuild named;
  };
  Object* BuildRoot(Scene& scene) const;
  std::shared_ptr<const Impl> impl_;
};

}  // namespace tvx
