#pragma once
// The objects every workspace scene starts with: the project object, the editor
// "Controller", the shared clock and the camera. Editor UI, the loader and the
// saver are added by their own scene-setup steps on top of this base.
namespace tvx {

class Scene;
struct ComponentTemplates;

// Creates "Project" (tag "Project", at the origin), "Controller" (ModeV2, Mode,
// SelectedPins, FromTo, LineMakerV2), "InternalClock" (InternalClockV2 and
// InternalClock) and "Main Camera" (tag "MainCamera", orthographic size 15, at
// (0, 0, -10)). `templates` are the component templates the scene's readers and
// placement use; they must outlive the scene.
void BuildWorkspaceBase(Scene& scene, const ComponentTemplates& templates);

}  // namespace tvx
