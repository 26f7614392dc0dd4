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

// What a file looked like when it was read: enough to tell that something else
// replaced or changed it since (a second instance of the app, another program).
struct FileStamp {
  int64_t size = 0;
  int64_t modifiedNs = 0;
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileStamp& o) const {
    return size == o.size && modifiedNs == o.modifiedNs && device == o.device && inode == o.inode;
  }
  bool operator!=(const FileStamp& o) const { return !(*this == o); }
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
  // Moves the regular file `from` to `to` (another name, or another directory of
  // the same file system). Never replaces anything: refused when `to` exists.
  virtual bool RenameFile(const std::string& from, const std::string& to) = 0;
  // Sets a regular file's last write time (nanoseconds since the epoch).
  virtual bool SetLastWriteTime(const std::string& path, int64_t ns) = 0;
  // The stamp of a regular file; none when there is no such file, or when this
  // file system cannot tell (then nothing is compared).
  virtual std::optional<FileStamp> Stamp(const std::string& path) const {
    (void)path;
    return std::nullopt;
  }
  // Removes the temp files that writes into `dir` left behind when their process
  // died before committing. A temp file of a live process is kept (it may be
  // writing right now) unless it is older than a day. Returns how many went.
  virtual size_t RemoveStaleTempFiles(const std::string& dir) {
    (void)dir;
    return 0;
  }
};

// Whether `name` is the name of an AtomicTextFile's temp file:
// "<target name>.tmp-<pid>-<n>". Listings never show such files. `pid`, when
// given, receives the process that made it.
bool IsAtomicTempName(std::string_view name, long* pid = nullptr);

// What the readers take in at most. A project file is read whole into memory and
// a 1M-component circuit takes about 400 MB of text; settings and preferences are
// a few lines.
inline constexpr size_t kMaxProjectFileBytes = size_t{1} << 30;  // 1 GiB
inline constexpr size_t kMaxSettingsFileBytes = size_t{1} << 20;  // 1 MiB

// Reads a whole regular file of at most `maxBytes`. Anything else (a directory, a
// FIFO, a device such as /dev/zero, a file that is or grows too large) is refused
// without blocking: none, with `why` (when given) saying why in plain words.
std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes, std::string* why = nullptr);

// The real file system. `dataDir` is created when missing.
std::unique_ptr<FileSystem> MakeDiskFileSystem(const std::string& dataDir);
// The default data directory: $TRONIVEX_DATA_DIR, else $XDG_DATA_HOME/tronivex,
// else ~/.local/share/tronivex.
std::string DefaultDataDir();

}  // namespace tvx
