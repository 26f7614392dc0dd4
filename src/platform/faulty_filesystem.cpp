/*
 * Wraps each file begun on the inner file system in a File that consults the owner's fault
 * switches. WriteText goes through the same path, so injected faults reach it too. Files refer
 * back to their FaultyFileSystem, which must outlive them.
 */
#include "platform/faulty_filesystem.h"

namespace tvx {

class FaultyFileSystem::File final : public AtomicTextFile {
 public:
  File(FaultyFileSystem& owner, std::unique_ptr<AtomicTextFile> inner)
      : owner_(owner), inner_(std::move(inner)) {}

  bool Write(std::string_view text) override {
    // Asked even for a file already broken, so every Write counts towards the n-th.
    if (owner_.WriteShouldFail()) broken_ = true;
    if (broken_ || inner_ == nullptr) return false;
    return inner_->Write(text);
  }

  bool Commit() override {
    if (broken_ || owner_.failCommits_ || inner_ == nullptr) {
      inner_.reset();  // the real file is dropped uncommitted: its temp goes away
      return false;
    }
    const bool ok = inner_->Commit();
    if (ok) ++owner_.commits_;
    return ok;
  }

 private:
  FaultyFileSystem& owner_;
  std::unique_ptr<AtomicTextFile> inner_;  // null when the open itself was refused
  bool broken_ = false;
};

FaultyFileSystem::FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

FaultyFileSystem::FaultyFileSystem(std::unique_ptr<FileSystem> inner)
    : owned_(std::move(inner)), inner_(*owned_) {}

// Stored as an absolute index: after 5 calls, n = 2 makes call 7 fail.
void FaultyFileSystem::FailNthWrite(int n) { failWriteAt_ = n > 0 ? writeCalls_ + n : 0; }

void FaultyFileSystem::ClearFaults() {
  failWriteAt_ = 0;
  failCommits_ = false;
  failBeginWrite_ = false;
  failRenames_ = false;
}

bool FaultyFileSystem::WriteShouldFail() {
  ++writeCalls_;
  if (failWriteAt_ != 0 && writeCalls_ == failWriteAt_) {
    // Disarmed after one hit; the file itself remembers being broken.
    failWriteAt_ = 0;
    return true;
  }
  return false;
}

bool FaultyFileSystem::WriteText(const std::string& path, std::string_view text) {
  auto file = BeginWrite(path);
  return file->Write(text) && file->Commit();
}

std::unique_ptr<AtomicTextFile> FaultyFileSystem::BeginWrite(const std::string& path) {
  // A null inner makes Write and Commit return false without touching the disk.
  if (failBeginWrite_) return std::make_unique<File>(*this, nullptr);
  return std::make_unique<File>(*this, inner_.BeginWrite(path));
}

}  // namespace tvx
