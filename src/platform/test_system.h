/*
 * Stands in for the operating system in tests by keeping addresses and quit requests in memory and
 * returning preset answers. Nothing is opened and the process does not exit.
 */
#pragma once
// System services for tests: records what it was asked and answers as it is told.
#include <string>
#include <vector>

#include "platform/system_services.h"

namespace tvx {

class RecordingSystemServices final : public SystemServices {
 public:
  void OpenUrl(const std::string& url) override { opened_.push_back(url); }
  void Quit() override { ++quitCount_; }
  // Stays true after the first Quit until Reset clears the count.
  bool QuitRequested() const override { return quitCount_ > 0; }
  std::string VersionText() const override { return version_; }
  bool IsNetworkReachable() const override { return reachable_; }

  const std::vector<std::string>& OpenedUrls() const { return opened_; }
  int QuitCount() const { return quitCount_; }
  void SetReachable(bool reachable) { reachable_ = reachable; }
  void SetVersion(std::string version) { version_ = std::move(version); }
  // Clears only what was recorded; the reachability and version a test has set stay as they are.
  void Reset() {
    opened_.clear();
    quitCount_ = 0;
  }

 private:
  std::vector<std::string> opened_;
  int quitCount_ = 0;
  bool reachable_ = true;
#ifdef TRONIVEX_VERSION
  std::string version_ = TRONIVEX_VERSION;
#else
  std::string version_ = "dev";
#endif
};

}  // namespace tvx
