#pragma once
// The main menu's project library: the projects directory, the two lists of
// projects (all of them in directory order, and the five most recently written)
// and the entries that fill them. Lives on the main menu's "Controller".
#include <cstdint>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object_ref.h"
#include "platform/templates.h"

namespace tvx {

// Makes sure the app data directory and its "Projects" directory exist. Must come
// before `Projects` on its object, so the directory exists when it is listed.
class CreateDataPath : public Behaviour {
 public:
  void Awake() override;
};

// Lists the project files once when the menu starts, and again on Refresh.
class Projects : public Behaviour {
 public:
  // Every file of the projects directory as a name, in listing order, trimmed.
  std::vector<std::string> ProjectNames;
  // The same files newest last-write time first; equal times in reverse listing
  // order. Not trimmed.
  std::vector<std::string> RecentlyViewedProjects;

  void Awake() override;
  // Lists again and rebuilds both lists (after a deletion).
  void Refresh();

 private:
  void List();
  void Generate();
};

// The fields both list fillers share, all set by the scene setup.
struct ProjectListTemplates {
  Template Gap;        // spacer entry at the top of a list
  Template ProjectObj; // a project entry: carries OpenProjectButton; its first child's text label shows the name
  Template CreateObj;  // the entry offering to create a project
  ObjRef Container;    // content object of the list's scroll list, parent of every entry
  Template NoProject;  // placeholder when there is no project
};

class AllProjectsController : public Behaviour, public ProjectListTemplates {
 public:
  void GenerateAllProjects();
};

class RecentProjectsController : public Behaviour, public ProjectListTemplates {
 public:
  static constexpr int kMaxRecent = 5;
  int32_t RecentProjectCount = 0;  // project entries shown, at most 5
  void GenerateRecentProjects();
};

}  // namespace tvx
