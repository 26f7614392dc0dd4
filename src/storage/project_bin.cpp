/*
 * Deleting and restoring are renames between two directories, so no file content is read or copied
 * here. No index is kept: a bin file's name carries the project name, and its last write time
 * stands for the moment of deletion. MoveToBin sets that time, BinFiles sorts by it and PurgeBin
 * measures age from it, so the times passed in must come from the same clock as the file times.
 */
#include "storage/project_bin.h"

#include <algorithm>
#include <chrono>

#include "storage/project_paths.h"

namespace tvx {

namespace {

bool IsPlainFileName(const std::string& name) {
  // The explicit length 2 keeps the NUL in the searched set; built from the literal alone, the
  // view would end before it.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

// "dir/file" → "file".
std::string FileNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "stem.ext" with " (n)" put before the project ending, or after the whole name
// when it has none.
std::string NumberedFileName(const std::string& fileName, int n) {
  const std::string extension(kProjectFileExtension);
  const std::string number = " (" + std::to_string(n) + ")";
  // The number goes before the ending because ProjectNameOfBinFile accepts only names that still
  // end with it: "amp" plus the ending becomes "amp (2)" plus the ending.
  if (fileName.size() > extension.size() &&
      fileName.compare(fileName.size() - extension.size(), extension.size(), extension) == 0)
    return fileName.substr(0, fileName.size() - extension.size()) + number + extension;
  return fileName + number;
}

}  // namespace

std::string BinDirectory(const std::string& dataDir) { return dataDir + "/" + std::string(kBinDirectoryName); }

std::optional<std::string> BinFilePath(const std::string& dataDir, const std::string& fileName) {
  if (!IsPlainFileName(fileName)) return std::nullopt;
  return BinDirectory(dataDir) + "/" + fileName;
}

std::optional<std::string> ProjectNameOfBinFile(const std::string& fileName) {
  const std::string extension(kProjectFileExtension);
  if (fileName.size() < extension.size() ||
      fileName.compare(fileName.size() - extension.size(), extension.size(), extension) != 0)
    return std::nullopt;
  std::string name = fileName.substr(0, fileName.size() - extension.size());
  if (!IsAcceptableProjectName(name)) return std::nullopt;
  return name;
}

std::optional<std::string> MoveToBin(FileSystem& files, const std::string& projectPath, int64_t nowNs) {
  const std::string fileName = FileNameOf(projectPath);
  const std::string bin = BinDirectory(files.DataDir());
  if (!files.DirectoryExists(bin) && !files.CreateDirectory(bin)) return std::nullopt;
  // The first pass tries the file's own name and later ones the numbers 2 to 999; when all are
  // held, the project stays in place.
  for (int n = 1; n < 1000; ++n) {
    const std::optional<std::string> target = BinFilePath(files.DataDir(), n == 1 ? fileName : NumberedFileName(fileName, n));
    if (!target) return std::nullopt;
    if (files.FileExists(*target)) continue;
    if (!files.RenameFile(projectPath, *target)) return std::nullopt;
    // Without this stamp, age would count from the time the file already carried: a project last
    // written 40 days ago could go at the next purge.
    files.SetLastWriteTime(*target, nowNs);  // a failure only shortens its stay
    return target;
  }
  return std::nullopt;
}

std::optional<std::string> RestoreFromBin(FileSystem& files, const std::string& binPath, const std::string& name) {
  const std::string data = files.DataDir();
  auto taken = [&](const std::string& candidate) {
    const std::optional<std::string> path = ProjectFilePath(data, candidate);
    // A name that yields no path counts as taken, so it is not used as it stands.
    return !path || files.FileExists(*path);
  };
  std::optional<std::string> free = name;
  if (!IsAcceptableProjectName(name)) return std::nullopt;
  if (taken(name)) {
    const std::string restored = name + " (restored)";
    free = taken(restored) ? FreeCopyName(restored, taken) : std::optional<std::string>(restored);
  }
  if (!free) return std::nullopt;
  const std::optional<std::string> target = ProjectFilePath(data, *free);
  if (!target) return std::nullopt;
  const std::string projects = ProjectsDirectory(data);
  if (!files.DirectoryExists(projects) && !files.CreateDirectory(projects)) return std::nullopt;
  if (!files.RenameFile(binPath, *target)) return std::nullopt;
  return free;
}

std::vector<FileEntry> BinFiles(const FileSystem& files) {
  std::vector<FileEntry> listing = files.ListFiles(BinDirectory(files.DataDir()));
  std::stable_sort(listing.begin(), listing.end(),
                   [](const FileEntry& a, const FileEntry& b) { return a.lastWriteNs > b.lastWriteNs; });
  return listing;
}

size_t PurgeBin(FileSystem& files, int64_t nowNs, int64_t keepNs) {
  const std::string bin = BinDirectory(files.DataDir());
  if (!files.DirectoryExists(bin)) return 0;
  size_t removed = 0;
  for (const FileEntry& f : files.ListFiles(bin)) {
    // A file exactly keepNs old stays, and so does one stamped later than nowNs, whose age is
    // negative.
    if (nowNs - f.lastWriteNs <= keepNs) continue;
    const std::optional<std::string> path = BinFilePath(files.DataDir(), f.name);
    if (path && files.RemoveFile(*path)) ++removed;
  }
  return removed;
}

int64_t WallClockNowNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace tvx
