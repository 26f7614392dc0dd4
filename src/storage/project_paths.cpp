#include "storage/project_paths.h"

#include <filesystem>

namespace tvx {

bool IsAcceptableProjectName(const std::string& name) {
  if (name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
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

}  // namespace tvx
