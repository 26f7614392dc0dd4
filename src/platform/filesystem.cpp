/*
 * Implements the file system on POSIX calls, with relative paths resolved inside a fixed data
 * directory. Writes go to a temp file beside the target and reach the target's name only by a
 * rename in Commit, so a reader sees the old content or the new, not a part. Reads accept regular
 * files only and are bounded in size. Temp files carry their writer's process id in the name,
 * which lets RemoveStaleTempFiles find those left by processes that ended early.
 */
#include "platform/filesystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <time.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tvx {

namespace {

namespace fs = std::filesystem;

// Writes all of `size` bytes, retrying on interruption and short writes.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // write may take fewer bytes than asked: if 3 of 10 are taken, the next turn offers the
    // remaining 7.
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string ParentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // "a.json" gives ".", "/a.json" gives "/", and "/x/a.json" gives "/x".
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes a rename durable: the directory entry itself is flushed.
void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Best effort: the rename has already happened, so a failure here does not turn the commit into
  // an error.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A file under construction: bytes go to "<target>.tmp-<pid>-<n>" beside the target
// (same directory, so the final rename never crosses file systems).
class DiskAtomicFile final : public AtomicTextFile {
 public:
  // Takes ownership of the open descriptor and of the temp file's name.
  DiskAtomicFile(std::string target, std::string temp, int fd)
      : target_(std::move(target)), temp_(std::move(temp)), fd_(fd) {}

  ~DiskAtomicFile() override {
    if (fd_ >= 0) ::close(fd_);
    // Dropping the object without a successful Commit removes the temp file and leaves the target
    // as it was.
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
  }

  bool Write(std::string_view text) override {
    if (failed_ || done_) return false;
    buffer_.append(text);
    // Small writes gather in memory, so true here may only mean the text was buffered; a disk
    // error can first show in a later Write or in Commit.
    if (buffer_.size() >= kFlushAt) return Flush();
    return true;
  }

  bool Commit() override {
    if (failed_ || done_) return false;
    // Set before any step can fail, so Commit gets one attempt and later calls to Write or Commit
    // return false.
    done_ = true;
    if (!Flush()) return false;
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on incomplete content.
    if (::fsync(fd_) != 0) return false;
    const int fd = fd_;
    // Cleared before close, so the destructor cannot close the same number again, even when close
    // reports an error.
    fd_ = -1;
    if (::close(fd) != 0) return false;
    if (::rename(temp_.c_str(), target_.c_str()) != 0) return false;
    // From here the temp name no longer exists, and the destructor must not unlink it.
    committed_ = true;
    SyncDirectory(ParentOf(target_));
    return true;
  }

 private:
  static constexpr size_t kFlushAt = 64 * 1024;

  bool Flush() {
    if (buffer_.empty()) return true;
    if (!WriteAll(fd_, buffer_.data(), buffer_.size())) {
      failed_ = true;
      return false;
    }
    buffer_.clear();
    return true;
  }

  std::string target_;
  std::string temp_;
  int fd_ = -1;
  std::string buffer_;
  bool failed_ = false;     // a write failed: the content is incomplete
  bool done_ = false;       // Commit was called
  bool committed_ = false;  // the temp file became the target
};

// Returned when the temp file cannot even be created: nothing touches the disk.
class RefusedAtomicFile final : public AtomicTextFile {
 public:
  bool Write(std::string_view) override { return false; }
  bool Commit() override { return false; }
};

// Fixed once, so a later change of working directory moves nothing.
std::string Absolute(const std::string& path) {
  std::error_code ec;
  const fs::path full = fs::absolute(path, ec);
  if (ec) return path;
  // Resolves "." and ".." by text alone, without following symbolic links; the loop then drops a
  // trailing slash so that joining with "/" gives one separator.
  std::string text = full.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

class DiskFileSystem final : public FileSystem {
 public:
  explicit DiskFileSystem(const std::string& dataDir) : dataDir_(Absolute(dataDir)) {
    std::error_code ec;
    // A failure is not reported here; if the directory is missing, BeginWrite later returns a file
    // that refuses everything.
    fs::create_directories(dataDir_, ec);
  }

  const std::string& DataDir() const override { return dataDir_; }

  bool DirectoryExists(const std::string& path) const override {
    struct stat st {};
    return ::stat(Resolve(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }

  bool CreateDirectory(const std::string& path) override {
    const std::string full = Resolve(path);
    std::error_code ec;
    fs::create_directories(full, ec);
    // Checks the outcome itself, because create_directories returns false for a directory that was
    // already there.
    return DirectoryExists(full);
  }

  bool FileExists(const std::string& path) const override {
    struct stat st {};
    return ::stat(Resolve(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }

  std::vector<FileEntry> ListFiles(const std::string& dir) const override {
    std::vector<FileEntry> files;
    const std::string full = Resolve(dir);
    DIR* d = ::opendir(full.c_str());
    if (d == nullptr) return files;
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      // Files still being written stay out of listings.
      if (name == "." || name == ".." || IsAtomicTempName(name)) continue;
      FileEntry entry;
      entry.path = full.empty() || full.back() == '/' ? full + name : full + "/" + name;
      struct stat st {};
      // stat follows links, so a link to a regular file is listed; an entry that vanished since
      // readdir is skipped.
      if (::stat(entry.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      entry.name = name;
      entry.lastWriteNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
      files.push_back(std::move(entry));
    }
    ::closedir(d);
    // readdir gives no particular order; sorting by name bytes makes the listing repeatable.
    std::stable_sort(files.begin(), files.end(),
                     [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
    return files;
  }

  std::optional<std::string> ReadText(const std::string& path) const override {
    return ReadRegularFile(Resolve(path), kMaxProjectFileBytes);
  }

  bool WriteText(const std::string& path, std::string_view text) override {
    auto file = BeginWrite(path);
    // If Write fails, Commit is skipped and the file's destructor cleans up the temp file.
    return file->Write(text) && file->Commit();
  }

  std::unique_ptr<AtomicTextFile> BeginWrite(const std::string& path) override {
    // Shared by every instance in the process, so two writers to one target get different temp
    // names.
    static std::atomic<unsigned> counter{0};
    const std::string target = Resolve(path);
    // A replaced file keeps its permissions; a new one gets 0666 less the umask.
    mode_t mode = 0666;
    struct stat st {};
    const bool replacing = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (replacing) mode = st.st_mode & 07777;
    for (int attempt = 0; attempt < 16; ++attempt) {
      const std::string temp = target + ".tmp-" + std::to_string(::getpid()) + "-" +
                               std::to_string(counter.fetch_add(1));
      // O_EXCL refuses a name that already exists, perhaps left by an earlier process with the
      // same id; the loop then tries the next number. Any other error ends the attempts.
      const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd >= 0) {
        // The umask may have removed bits from the mode given to open, so a replaced file's
        // permissions are set again explicitly.
        if (replacing) ::fchmod(fd, mode);
        return std::make_unique<DiskAtomicFile>(target, temp, fd);
      }
      if (errno != EEXIST) break;
    }
    return std::make_unique<RefusedAtomicFile>();
  }

  bool RemoveFile(const std::string& path) override {
    // A file that is already gone counts as removed.
    return ::unlink(Resolve(path).c_str()) == 0 || errno == ENOENT;
  }

  bool RenameFile(const std::string& from, const std::string& to) override {
    const std::string source = Resolve(from);
    const std::string target = Resolve(to);
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    // Does the check and the move in one step: an existing target is refused, not overwritten.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;  // EINVAL/ENOSYS: the file system cannot, check below
#endif
    // lstat does not follow links, so even a dangling link counts as an existing target. Only
    // ENOENT shows that the name is free; any other error refuses the rename.
    if (::lstat(target.c_str(), &st) == 0 || errno != ENOENT) return false;
    return ::rename(source.c_str(), target.c_str()) == 0;
  }

  bool SetLastWriteTime(const std::string& path, int64_t ns) override {
    const std::string full = Resolve(path);
    struct stat st {};
    if (::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;  // access time unchanged
    times[1].tv_sec = static_cast<time_t>(ns / 1000000000);
    times[1].tv_nsec = static_cast<long>(ns % 1000000000);
    // Division rounds towards zero, but tv_nsec must lie in 0 to 999999999. For ns = -1 the pair 0
    // and -1 becomes -1 seconds and 999999999 nanoseconds.
    if (times[1].tv_nsec < 0) {
      times[1].tv_nsec += 1000000000;
      --times[1].tv_sec;
    }
    return ::utimensat(AT_FDCWD, full.c_str(), times, 0) == 0;
  }

  std::optional<FileStamp> Stamp(const std::string& path) const override {
    struct stat st {};
    if (::stat(Resolve(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    FileStamp stamp;
    stamp.size = static_cast<int64_t>(st.st_size);
    stamp.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // Device and inode identify the file itself, so a replacement by rename shows even when size
    // and time match.
    stamp.device = static_cast<uint64_t>(st.st_dev);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    return stamp;
  }

  size_t RemoveStaleTempFiles(const std::string& dir) override {
    constexpr int64_t kAbandonedAfterNs = int64_t{24} * 3600 * 1000000000;
    const std::string full = Resolve(dir);
    DIR* d = ::opendir(full.c_str());
    if (d == nullptr) return 0;
    // Names are collected first and unlinked after the directory is closed, so the scan does not
    // run over a changing directory.
    std::vector<std::string> stale;
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const int64_t nowNs = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    while (const dirent* e = ::readdir(d)) {
      long pid = 0;
      if (!IsAtomicTempName(e->d_name, &pid)) continue;
      const std::string path = full + "/" + e->d_name;
      struct stat st {};
      if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      const int64_t ageNs = nowNs - (static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec);
      // Signal 0 sends nothing and only tests for the process. Only ESRCH means it is gone; a
      // permission error means it exists under another user.
      const bool writerGone = ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
      // The age limit covers a process id that now belongs to an unrelated process: after 24 hours
      // without a write the file goes anyway.
      if (writerGone || ageNs > kAbandonedAfterNs) stale.push_back(path);
    }
    ::closedir(d);
    size_t removed = 0;
    for (const std::string& path : stale)
      if (::unlink(path.c_str()) == 0) ++removed;
    return removed;
  }

 private:
  // Relative paths are taken inside the data directory.
  std::string Resolve(const std::string& path) const {
    // An empty path stays empty instead of naming the data directory, so the system call fails on
    // it.
    if (path.empty() || path.front() == '/') return path;
    return dataDir_ + "/" + path;
  }

  std::string dataDir_;  // absolute
};

bool AllDigits(std::string_view s) {
  // At most 18 digits always fit in 64 bits, which keeps the std::stol in IsAtomicTempName in
  // range where long is that wide.
  if (s.empty() || s.size() > 18) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Lets each failure in ReadRegularFile give its reason and return in one statement; a caller that
// wants no reason passes null.
std::optional<std::string> Refuse(std::string* why, std::string text) {
  if (why != nullptr) *why = std::move(text);
  return std::nullopt;
}

}  // namespace

bool IsAtomicTempName(std::string_view name, long* pid) {
  // "<target>.tmp-<pid>-<n>", as BeginWrite names them.
  const size_t mark = name.rfind(".tmp-");
  // A mark at position 0 would leave no target name, so ".tmp-1-2" is not a temp name.
  if (mark == std::string_view::npos || mark == 0) return false;
  // For "a.json.tmp-123-4" the mark is at 6, the rest is "123-4", and the parts are 123 and 4. In
  // "1-2-3" the second part is "2-3", which is refused.
  const std::string_view rest = name.substr(mark + 5);
  const size_t dash = rest.find('-');
  if (dash == std::string_view::npos) return false;
  const std::string_view pidText = rest.substr(0, dash);
  if (!AllDigits(pidText) || !AllDigits(rest.substr(dash + 1))) return false;
  if (pid != nullptr) *pid = std::stol(std::string(pidText));
  return true;
}

std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes, std::string* why) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Refuse(why, std::string("it cannot be opened (") + std::strerror(errno) + ")");
  struct stat st {};
  // Checked on the open descriptor, not the path, so the file examined is the one that is read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Refuse(why, "it is not a regular file");
  }
  if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return Refuse(why, "it is larger than " + std::to_string(maxBytes) + " bytes");
  }
  // Sized from the file's length and read straight into place: a large project
  // is then read without copies. A file that grows meanwhile is read on to its
  // end, up to the limit (files of /proc say they are empty and are read this
  // way); one that shrinks is cut where its data ends.
  std::string text(static_cast<size_t>(st.st_size), '\0');
  size_t used = 0;
  char more[4096];
  for (;;) {
    // For a file that reports size 0 this holds from the first turn: each block is appended, text
    // grows with used, and reading goes on until read returns 0.
    const bool full = used == text.size();  // at the expected end: look for more
    const ssize_t n = full ? ::read(fd, more, sizeof more) : ::read(fd, text.data() + used, text.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved because close may overwrite errno before the message is built.
      const int error = errno;
      ::close(fd);
      return Refuse(why, std::string("reading it failed (") + std::strerror(error) + ")");
    }
    if (n == 0) break;
    if (full) {
      // The size check above used the length at opening; growth since then is checked here before
      // it is kept.
      if (used + static_cast<size_t>(n) > maxBytes) {
        ::close(fd);
        return Refuse(why, "it is larger than " + std::to_string(maxBytes) + " bytes");
      }
      text.append(more, static_cast<size_t>(n));
    }
    used += static_cast<size_t>(n);
  }
  ::close(fd);
  text.resize(used);
  return text;
}

namespace {

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

std::unique_ptr<FileSystem> MakeDiskFileSystem(const std::string& dataDir) {
  return std::make_unique<DiskFileSystem>(dataDir);
}

std::string DefaultDataDir() {
  // The order is TRONIVEX_DATA_DIR as given, an absolute XDG_DATA_HOME, HOME, the user database,
  // then /tmp. An empty variable counts as unset.
  if (std::string dir = EnvOrEmpty("TRONIVEX_DATA_DIR"); !dir.empty()) return dir;
  // The base directory rules ignore a relative XDG_DATA_HOME.
  if (std::string xdg = EnvOrEmpty("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
    return xdg + "/tronivex";
  }
  std::string home = EnvOrEmpty("HOME");
  if (home.empty()) {
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
      home = pw->pw_dir;
    }
  }
  if (home.empty()) home = "/tmp";
  return home + "/.local/share/tronivex";
}

}  // namespace tvx
