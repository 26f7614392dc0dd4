#pragma once
// The bin: deleted project files wait in dataDir/Bin, under the name they had, so
// a deletion can be undone or the file restored later. Restoring never replaces a
// project; files that stayed in the bin for 30 days go for good.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/filesystem.h"

namespace tvx {

inline constexpr std::string_view kBinDirectoryName = "Bin";
inline constexpr int64_t kBinKeepNs = int64_t{30} * 24 * 3600 * 1000000000;

// dataDir + "/Bin".
std::string BinDirectory(const std::string& dataDir);

// The full path of `fileName` in the bin, or none when it is not a plain file name
// (empty, ".", "..", or holding "/" or a NUL).
std::optional<std::string> BinFilePath(const std::string& dataDir, const std::string& fileName);

// The project name a bin file comes back as: the file name without its
// ".tronivexprj" ending; none when the file has no such ending or what is left
// is not an acceptable project name.
std::optional<std::string> ProjectNameOfBinFile(const std::string& fileName);

// Moves the project file at `projectPath` into the bin under its own file name,
// or "name (2)", "name (3)", ... when the bin holds that name already, and stamps
// it with `nowNs` so its time in the bin counts from now. Returns its path in the
// bin; none when it could not be moved (the file stays where it was).
std::optional<std::string> MoveToBin(FileSystem& files, const std::string& projectPath, int64_t nowNs);

// Moves the bin file `binPath` back into the projects directory as project `name`,
// or "name (restored)" (then "name (restored) (2)", ...) when that project exists.
// Returns the name it now has; none when the name is refused or the move failed
// (the file stays in the bin).
std::optional<std::string> RestoreFromBin(FileSystem& files, const std::string& binPath, const std::string& name);

// The bin's files, newest deletion first.
std::vector<FileEntry> BinFiles(const FileSystem& files);

// Removes the bin files deleted before nowNs - keepNs; returns how many went.
size_t PurgeBin(FileSystem& files, int64_t nowNs, int64_t keepNs = kBinKeepNs);

// Now, in nanoseconds since the epoch, as the file times count.
int64_t WallClockNowNs();

}  // namespace tvx
