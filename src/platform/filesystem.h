#pragma once
// File access rooted at the app data directory. Every system call of the storage
// code goes through this seam, so tests can inject failures (a full disk, a
// refused rename) without touching the real disk.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvx {

struct FileEntry {
  std::string path;  // full path
  std::string name;  // file name without directory
  int64_t lastWriteNs = 0;
};

// A file being written: lines go to a temporary file beside the target, which
// replaces the target only on Commit. Dropping it without Commit removes the temp.
class AtomicTextFile {
 public:
  virtual ~AtomicTextFile() = default;
  virtual bool Write(std::string_view text) = 0;
  virtual bool Commit() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual const std::string& DataDir() const = 0;
  virtual bool DirectoryExists(const std::string& path) const = 0;
  virtual bool CreateDirectory(const std::string& path) = 0;
  virtual bool FileExists(const std::string& path) const = 0;
  // Regular files directly in `dir`, in a stable order (by name).
  virtual std::vector<FileEntry> ListFiles(const std::string& dir) const = 0;
  virtual std::optional<std::string> ReadText(const std::string& path) const = 0;
  // Whole-file write through an AtomicTextFile.
  virtual bool WriteText(const std::string& path, std::string_view text) = 0;
  virtual std::unique_ptr<AtomicTextFile> BeginWrite(const std::string& path) = 0;
  // Removing a file that does not exist succeeds.
  virtual bool RemoveFile(const std::string& path) = 0;
};

// The real file system. `dataDir` is created when missing.
std::unique_ptr<FileSystem> MakeDiskFileSystem(const std::string& dataDir);
// The default data directory: $TRONIVEX_DATA_DIR, else $XDG_DATA_HOME/tronivex,
// else ~/.local/share/tronivex.
std::string DefaultDataDir();

}  // namespace tvx
