#pragma once
// Project files in and out of the browser: a browser user cannot reach the data
// directory, so the main menu of the web build offers downloading a project file
// and importing one from a file picker. Both go through the same project-file
// reader and name rules as the app's own files.
#include <string>
#include <string_view>
#include <vector>

namespace tvx {

class FileSystem;

// Names of the projects in the data directory, by name.
std::vector<std::string> ExportableProjects(const FileSystem& files);

// The file text of project `name`, or none when there is no such project.
bool ExportProject(const FileSystem& files, const std::string& name, std::string& text);

struct ImportResult {
  bool ok = false;
  std::string name;     // the project's name, read from the file
  std::string message;  // for the user
};

// Reads `text` as a project file and keeps it under the name it carries. Refused:
// text the reader does not read fully, a name the name rules refuse, and a name
// that is taken (an import never replaces a project).
ImportResult ImportProject(FileSystem& files, std::string_view text);

}  // namespace tvx
