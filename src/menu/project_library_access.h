#pragma once
// What the main menu's dialogs share: the panel holder on "Controller", the text of
// a label, the path of a project by name (refusing names that would leave the
// projects directory) and the hand-over to the workspace.
#include <optional>
#include <string>

#include "platform/object_ref.h"

namespace tvx {

class Behaviour;
class PanelController;
class Runtime;
class UiText;

// The PanelController on the main menu's "Controller", or null (logged).
PanelController* MenuPanels(const Behaviour& asker);

// The text label on a referenced object, or null.
UiText* LabelOf(const ObjRef& labelObject);
// Its text, or empty when there is no label.
std::string LabelText(const ObjRef& labelObject);

// The project file of `name`, or none (logged) when the name is refused or there
// is no file system.
std::optional<std::string> LibraryProjectPath(const Behaviour& asker, const std::string& name);

// Lists the projects again and rebuilds both lists of the main menu.
void RefreshMenuLists(Runtime& runtime);

// Stores the path under "OpeningPath" and loads the workspace at the end of the frame.
void OpenInWorkspace(Runtime& runtime, const std::string& path);

}  // namespace tvx
