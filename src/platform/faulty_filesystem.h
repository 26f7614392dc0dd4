#pragma once
// A FileSystem for tests that passes every call to a real one, except the failures
// it is told to inject: a write that fails part-way (a full disk), a commit whose
// rename is refused, a temp file that cannot be created. A failed write or commit
// never changes the target file, as with the real disk.
#include <memory>

#include "platform/filesystem.h"

namespace tvx {

class FaultyFileSystem final : public FileSystem {
 public:
  // Borrows `inner`, which must outlive this object.
  explicit FaultyFileSystem(FileSystem& inner);
  // Owns `inner`.
  explicit FaultyFileSystem(std::unique_ptr<FileSystem> inner);

  // The n-th AtomicTextFile::Write from now on (1 = the next one, counted over every
  // file begun through this object) fails, and so does every later Write and the
  // Commit of that same file. 0 turns it off.
  void FailNthWrite(int n);
  // While on, every Commit fails and leaves the target as it was.
  void FailCommits(bool on = true) { failCommits_ = on; }
  // While on, BeginWrite cannot create its temp file: Write and Commit return false.
  void FailBeginWrite(bool on = true) { failBeginWrite_ = on; }
  // While on, every RenameFile is refused and moves nothing.
  void FailRenames(bool on = true) { failRenames_ = on; }
  void ClearFaults();

  // What went through, for checks.
  int WriteCalls() const { return writeCalls_; }
  int Commits() const { return commits_; }  // successful ones

  FileSystem& Inner() { return inner_; }

  const std::string& DataDir() const override { return inner_.DataDir(); }
  bool DirectoryExists(const std::string& path) const override { return inner_.DirectoryExists(path); }
  bool CreateDirectory(const std::string& path) override { return inner_.CreateDirectory(path); }
  bool FileExists(const std::string& path) const override { return inner_.FileExists(path); }
  std::vector<FileEntry> ListFiles(const std::string& dir) const override { return inner_.ListFiles(dir); }
  std::optional<std::string> ReadText(const std::string& path) const override { return inner_.ReadText(path); }
  bool WriteText(const std::string& path, std::string_view text) override;
  std::unique_ptr<AtomicTextFile> BeginWrite(const std::string& path) override;
  bool RemoveFile(const std::string& path) override { return inner_.RemoveFile(path); }
  bool RenameFile(const std::string& from, const std::string& to) override {
    return !failRenames_ && inner_.RenameFile(from, to);
  }
  bool SetLastWriteTime(const std::string& path, int64_t ns) override { return inner_.SetLastWriteTime(path, ns); }
  std::optional<FileStamp> Stamp(const std::string& path) const override { return inner_.Stamp(path); }
  size_t RemoveStaleTempFiles(const std::string& dir) override { return inner_.RemoveStaleTempFiles(dir); }

 private:
  class File;

  // Called by File: whether this Write is the one to fail.
  bool WriteShouldFail();

  std::unique_ptr<FileSystem> owned_;
  FileSystem& inner_;
  int failWriteAt_ = 0;  // index of the Write to fail, counted from writeCalls_; 0 = none
  bool failCommits_ = false;
  bool failBeginWrite_ = false;
  bool failRenames_ = false;
  int writeCalls_ = 0;
  int commits_ = 0;
};

}  // namespace tvx
