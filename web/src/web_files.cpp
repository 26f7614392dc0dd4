// The browser's file system: the ordinary disk file system (which emscripten backs
// with IDBFS for the data directory), wrapped so that every change that succeeded
// asks for the directory to be written back to IndexedDB.
#include <memory>
#include <utility>

#include "platform/filesystem.h"
#include "web_files.h"
#include "web_platform.h"

namespace tvx {

namespace {

// Hands the text to the wrapped file and asks for a write-back only when Commit succeeds. Write
// alone asks for nothing, so a file that is begun but not committed causes no request through this
// class.
class SyncingAtomicFile final : public AtomicTextFile {
 public:
  explicit SyncingAtomicFile(std::unique_ptr<AtomicTextFile> inner) : inner_(std::move(inner)) {}
  bool Write(std::string_view text) override { return inner_->Write(text); }
  bool Commit() override {
    const bool ok = inner_->Commit();
    if (ok) RequestWebDataSync();
    return ok;
  }

 private:
  std::unique_ptr<AtomicTextFile> inner_;
};

// Queries go straight to the wrapped file system. Changes run there first, and their result
// decides whether a write-back is requested; callers get that result unchanged.
class SyncingFileSystem final : public FileSystem {
 public:
  explicit SyncingFileSystem(std::unique_ptr<FileSystem> inner) : inner_(std::move(inner)) {}

  const std::string& DataDir() const override { return inner_->DataDir(); }
  bool DirectoryExists(const std::string& path) const override { return inner_->DirectoryExists(path); }
  bool CreateDirectory(const std::string& path) override { return Synced(inner_->CreateDirectory(path)); }
  bool FileExists(const std::string& path) const override { return inner_->FileExists(path); }
  std::vector<FileEntry> ListFiles(const std::string& dir) const override { return inner_->ListFiles(dir); }
  std::optional<std::string> ReadText(const std::string& path) const override { return inner_->ReadText(path); }
  bool WriteText(const std::string& path, std::string_view text) override {
    return Synced(inner_->WriteText(path, text));
  }
  // The returned file must be wrapped too: its Commit happens later, outside this class, and would
  // otherwise request nothing. A null from the inner file system is passed on, so callers still
  // see that the write could not begin.
  std::unique_ptr<AtomicTextFile> BeginWrite(const std::string& path) override {
    auto file = inner_->BeginWrite(path);
    if (!file) return nullptr;
    return std::make_unique<SyncingAtomicFile>(std::move(file));
  }
  bool RemoveFile(const std::string& path) override { return Synced(inner_->RemoveFile(path)); }
  bool RenameFile(const std::string& from, const std::string& to) override {
    return Synced(inner_->RenameFile(from, to));
  }
  bool SetLastWriteTime(const std::string& path, int64_t ns) override {
    return Synced(inner_->SetLastWriteTime(path, ns));
  }
  std::optional<FileStamp> Stamp(const std::string& path) const override { return inner_->Stamp(path); }
  size_t RemoveStaleTempFiles(const std::string& dir) override {
    const size_t removed = inner_->RemoveStaleTempFiles(dir);
    // The result here is a count, so it cannot go through Synced; a count of 0 means nothing
    // changed and no request is made.
    if (removed > 0) RequestWebDataSync();
    return removed;
  }

 private:
  // The argument is the result of a finished call, so the request always comes after the change it
  // is meant to carry.
  static bool Synced(bool ok) {
    if (ok) RequestWebDataSync();
    return ok;
  }
  std::unique_ptr<FileSystem> inner_;
};

}  // namespace

// Takes ownership of `inner`, which must not be null: the methods use it without a check.
std::unique_ptr<FileSystem> MakeSyncingFileSystem(std::unique_ptr<FileSystem> inner) {
  return std::make_unique<SyncingFileSystem>(std::move(inner));
}

}  // namespace tvx
