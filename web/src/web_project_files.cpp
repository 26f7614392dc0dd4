/*
 * Lists, reads out and takes in project files through a FileSystem passed in by the caller. Export
 * and import both turn a project name into a path with ProjectFilePath, which may refuse the name.
 * Import runs all its checks before it writes the project file, and each refusal returns early
 * with a message for the user.
 */
#include "web_project_files.h"

#include <algorithm>

#include "platform/filesystem.h"
#include "storage/project_format.h"
#include "storage/project_paths.h"

namespace tvx {

std::vector<std::string> ExportableProjects(const FileSystem& files) {
  std::vector<std::string> names;
  const std::string extension(kProjectFileExtension);
  for (const FileEntry& f : files.ListFiles(ProjectsDirectory(files.DataDir()))) {
    // The size test also skips a file named just like the extension, which would give an empty
    // project name.
    if (f.name.size() <= extension.size() || !f.name.ends_with(extension)) continue;
    names.push_back(f.name.substr(0, f.name.size() - extension.size()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool ExportProject(const FileSystem& files, const std::string& name, std::string& text) {
  const auto path = ProjectFilePath(files.DataDir(), name);
  if (!path) return false;
  auto content = files.ReadText(*path);
  if (!content) return false;
  // `text` is assigned only on success; a refused name or a failed read leaves it as it was.
  text = std::move(*content);
  return true;
}

ImportResult ImportProject(FileSystem& files, std::string_view text) {
  ImportResult result;
  const ProjectReadResult read = ReadProjectText(text);
  if (!read.ok()) {
    result.message = "This is not a project file (" + read.failure + ").";
    return result;
  }
  // Set before the remaining checks, so a later refusal still reports the name; text that cannot
  // be read leaves it empty.
  result.name = read.document.name;
  const auto path = ProjectFilePath(files.DataDir(), result.name);
  if (!path) {
    result.message = "The project name \"" + result.name + "\" cannot be used.";
    return result;
  }
  if (files.FileExists(*path)) {
    result.message = "There already is a project called \"" + result.name + "\".";
    return result;
  }
  const std::string directory = ProjectsDirectory(files.DataDir());
  if (!files.DirectoryExists(directory) && !files.CreateDirectory(directory)) {
    result.message = "The projects folder cannot be created.";
    return result;
  }
  // The file as the app writes it, from what the reader read.
  if (!files.WriteText(*path, ProjectText(read.document))) {
    result.message = "The project could not be saved.";
    return result;
  }
  result.ok = true;
  result.message = "Imported \"" + result.name + "\".";
  return result;
}

}  // namespace tvx
