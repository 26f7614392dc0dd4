#pragma once
// System services of the desktop app.
#include <atomic>
#include <string>

#include "platform/system_services.h"

namespace tvx {

class DebugLog;

class DesktopSystemServices final : public SystemServices {
 public:
  // `opener` is the program that opens addresses (found on PATH); it gets the address
  // as its only argument. Failures to start it go to `log` when one is given.
  explicit DesktopSystemServices(DebugLog* log = nullptr, std::string opener = "xdg-open");

  // Starts the opener and returns at once; the child is reaped in the background.
  // An empty address, or one starting with '-' (it would read as an option), is
  // refused.
  void OpenUrl(const std::string& url) override;
  void Quit() override { quit_.store(true); }
  bool QuitRequested() const override { return quit_.load(); }
  std::string VersionText() const override;
  // True when some interface other than loopback is up and has an IPv4 address or
  // an IPv6 address that is not link-local.
  bool IsNetworkReachable() const override;

 private:
  DebugLog* log_;
  std::string opener_;
  std::atomic<bool> quit_{false};
};

}  // namespace tvx
