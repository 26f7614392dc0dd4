#pragma once
// The project storage part of the workspace scene setup.
namespace tvx {

class Scene;
struct ComponentTemplates;

// On a workspace built by BuildWorkspaceBase: ProjectComponentList on "Controller",
// an object "SaveProject" with the saver and an object "OpenProject" with the
// loader. Objects are awakened in creation order once the scene is built, so the
// numbering runs first (on an empty project), the saver exists when the loader
// runs, and the loader rebuilds the project named by "OpeningPath".
void AddProjectStorage(Scene& scene, const ComponentTemplates& templates);

}  // namespace tvx
