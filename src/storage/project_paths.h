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
// "/", "\" or a NUL character, and the names "." and "..". Any other text,
// including the empty name, is acceptable.
bool IsAcceptableProjectName(const std::string& name);

// dataDir + "/Projects".
std::string ProjectsDirectory(const std::string& dataDir);

// dataDir + "/Projects/" + name + ".tronivexprj", or none when the name is refused
// or the path would not lie directly inside the projects directory.
std::optional<std::string> ProjectFilePath(const std::string& dataDir, const std::string& name);

}  // namespace tvx
