#pragma once
// Where project files live, and which project names may become file names.
#include <optional>
#include <string>
#include <string_view>

namespace tvx {

inline constexpr std::string_view kProjectsDirectoryName = "Projects";
inline constexpr std::string_view kProjectFileExtension = ".tronivexprj";

// A project name becomes a file name unchanged, so a name that could step out of
// the projects directory or confuse the file system is refused: one containing
// "/", "\" or a NUL character, and the names "." and "..". So is a name with "<"
// or ">": it is stored unescaped between tags, where it would shadow the tags
// after it and the project would never open again. Any other text, including the
// empty name, is acceptable.
bool IsAcceptableProjectName(const std::string& name);

// What the user is told when a name is refused (a NUL cannot be typed, so it goes
// unsaid) or already taken by a project.
inline constexpr const char* kRefusedProjectNameNotice = "Names cannot contain / \\ < or >, nor be \".\" or \"..\"";
std::string ProjectNameTakenNotice(const std::string& name);

// dataDir + "/Projects".
std::string ProjectsDirectory(const std::string& dataDir);

// dataDir + "/Projects/" + name + ".tronivexprj", or none when the name is refused
// or the path would not lie directly inside the projects directory.
std::optional<std::string> ProjectFilePath(const std::string& dataDir, const std::string& name);

// Whether `path` names an entry directly inside dataDir/Projects.
bool IsInProjectsDirectory(const std::string& dataDir, const std::string& path);

// The first of "name (2)", "name (3)", ... for which `taken` says no and which is
// an acceptable project name; none when `name` itself is not acceptable or no
// number up to 999 is free.
template <class Taken>
std::optional<std::string> FreeCopyName(const std::string& name, Taken&& taken) {
  if (!IsAcceptableProjectName(name)) return std::nullopt;
  for (int n = 2; n < 1000; ++n) {
    std::string candidate = name + " (" + std::to_string(n) + ")";
    if (!taken(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace tvx
