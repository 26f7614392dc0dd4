#pragma once
// The main menu's project library as the scene carries it, on a 1920 x 1080
// reference screen: the recent list on the left ("RecentList"), all projects in
// the middle ("AllProjectsList"), the right third left free for the examples list;
// the create dialog ("CreatePanel" with the "CreateProjectName" field) and the
// open dialog ("OpenPanel" with the "OpenProjectName" label), the bin's
// "BinPanel" (opened by "RecentlyDeletedButton") and the back key's quit question
// above them, and "Controller" with the library's behaviours and the panel holder.
#include <string_view>

namespace tvx {

inline constexpr std::string_view kQuitQuestionName = "QuitQuestion";

class Scene;

void AddMainMenu(Scene& scene);

}  // namespace tvx
