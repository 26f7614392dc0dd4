/*
 * Builds project file paths and checks them purely as text, without touching the disk.
 * ProjectFilePath screens the name first, then compares the normalised result with the projects
 * directory; IsInProjectsDirectory makes the same parent comparison for a path that already exists
 * as a string.
 */
#include "storage/project_paths.h"

#include <filesystem>

namespace tvx {

bool IsAcceptableProjectName(const std::string& name) {
  if (name == "." || name == "..") return false;
  // The length 5 is needed because the set contains a NUL: measured as a C string it would end
  // after the backslash, and "<" and ">" would be let through.
  return name.find_first_of(std::string_view("/\\\0<>", 5)) == std::string::npos;
}

std::string ProjectNameTakenNotice(const std::string& name) {
  return "A project named " + name + " already exists";
}

std::string ProjectsDirectory(const std::string& dataDir) {
  return dataDir + "/" + std::string(kProjectsDirectoryName);
}

std::optional<std::string> ProjectFilePath(const std::string& dataDir, const std::string& name) {
  if (!IsAcceptableProjectName(name)) return std::nullopt;
  const std::string directory = ProjectsDirectory(dataDir);
  std::string path = directory + "/" + name + std::string(kProjectFileExtension);
  // Belt and braces: whatever the name, the file must be a direct entry of the
  // projects directory.
  namespace fs = std::filesystem;
  const fs::path file = fs::path(path).lexically_normal();
  fs::path parent = fs::path(directory).lexically_normal();
  if (parent.has_filename() == false) parent = parent.parent_path();  // "dir/" → "dir"
  if (file.parent_path() != parent || file.filename() != fs::path(name + std::string(kProjectFileExtension))) {
    return std::nullopt;
  }
  return path;
}

bool IsInProjectsDirectory(const std::string& dataDir, const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path file = fs::path(path).lexically_normal();
  fs::path parent = fs::path(ProjectsDirectory(dataDir)).lexically_normal();
  if (!parent.has_filename()) parent = parent.parent_path();
  // With dataDir "d", "d/Projects/a/../b" normalises to "d/Projects/b" and passes, while
  // "d/Projects/../b" becomes "d/b" and does not.
  return file.has_filename() && file.parent_path() == parent;
}

}  // namespace tvx
