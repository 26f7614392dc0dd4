#pragma once
// The names the app's parts agree on: its scenes, the preference keys that hand a
// project from one scene to the next, and the scene objects and tags that
// behaviours find each other by. Each is defined here once.
#include <string_view>

namespace tvx {

// ---- scenes, by index and by name ----
enum SceneIndex : int { kSplashScene = 0, kMainMenuScene = 1, kWorkspaceScene = 2, kExampleWorkspaceScene = 3 };
inline constexpr std::string_view kMainMenuSceneName = "MainMenu";

// ---- preference keys of the hand-over between scenes ----
inline constexpr const char* kOpeningPathKey = "OpeningPath";  // the project file the workspace opens
inline constexpr const char* kProjectUrlKey = "ProjectUrl";    // the example the example workspace opens
// The project open in the workspace, kept until the user goes back to the menu, so
// that a page reloaded (or ended) with the project open opens it again.
inline constexpr const char* kReopenPathKey = "ReopenPath";

// ---- scene objects, tags and fixed child names ----
inline constexpr std::string_view kControllerName = "Controller";    // editor-wide (or menu-wide) behaviours
inline constexpr std::string_view kMainCameraName = "Main Camera";
inline constexpr std::string_view kListPanelName = "ListPanel";      // the component list panel
inline constexpr std::string_view kInternalClockName = "InternalClock";
inline constexpr std::string_view kProjectTag = "Project";           // the project object, parent of the components
inline constexpr std::string_view kLineTag = "Line";                 // every wire object
inline constexpr std::string_view kPinHoleName = "PinHole";          // a pin object's child holding its level

}  // namespace tvx
