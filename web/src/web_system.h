#pragma once
// System services of the browser build: an address opens in a new tab, quitting
// stops the frame loop and replaces the page with a closed notice, the network
// counts as reachable while the browser says it is online, an exported file
// becomes a download.
#include <string>

#include "platform/system_services.h"

namespace tvx {

class WebSystemServices final : public SystemServices {
 public:
  // An empty address, or one with a script scheme, is refused.
  void OpenUrl(const std::string& url) override;
  void Quit() override;
  bool QuitRequested() const override { return quit_; }
  std::string VersionText() const override;
  bool IsNetworkReachable() const override;
  // The page saves the text as a file download.
  bool OfferDownload(const std::string& fileName, const std::string& text) override;

 private:
  bool quit_ = false;
};

}  // namespace tvx
