#pragma once
// The examples subsystem as the scenes carry it, on a 1920 x 1080 reference screen.
#include <string>

namespace tvx {

class Scene;
struct ComponentTemplates;
class LeaveExample;

// Main menu: the "Examples" column in the right third of the menu's canvas
// ("MainMenuCanvas"; a canvas of its own when the scene has none), holding the
// scroll list "ExamplesList" with OnlineExamples, which fetches the index at `url`.
// Its entries open their example in scene 3.
void AddExamplesList(Scene& scene, const std::string& url);

// Example workspace, on a workspace built by BuildWorkspaceBase: an object
// "OpenExample" (OpenExample with `templates`, which must outlive the scene, and
// `examplesUrl`, the index its addresses must come from), an
// object "SaveProject" with the project writer, ProjectComponentList on
// "Controller" unless it has one, and the canvas "ExampleCanvas" with the
// "KeepCopyButton" (top right) and the hidden "ExampleNotice" label that tells
// when the example could not be opened. The example's name goes to the scene's
// "ProjectName" label when the workspace's top bar was added first; otherwise
// to a "ProjectNameObj" label of its own at the top centre.
// With `leave`, the way home, it also adds the question leaving a changed example
// asks (AddLeaveExampleQuestion).
void AddExampleWorkspace(Scene& scene, const ComponentTemplates& templates, const std::string& examplesUrl,
                         LeaveExample* leave = nullptr);

}  // namespace tvx
