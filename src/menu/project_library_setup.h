#pragma once
// The main menu's project library as the scene carries it, on a 1920 x 1080
// reference screen: the recent list on the left ("RecentList"), all projects in
// the middle ("AllProjectsList"), the right third left free for the examples list;
// the create dialog ("CreatePanel" with the "CreateProjectName" field) and the
// open dialog ("OpenPanel" with the "OpenProjectName" label) above them, and
// "Controller" with the library's behaviours and the panel holder.
namespace tvx {

class Scene;

void AddMainMenu(Scene& scene);

}  // namespace tvx
