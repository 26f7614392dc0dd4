#pragma once
// What the app asks of the operating system.
#include <string>

namespace tvx {

class SystemServices {
 public:
  virtual ~SystemServices() = default;
  // Opens an address in the desktop's browser; the address is one argument of the
  // opener, never command text.
  virtual void OpenUrl(const std::string& url) = 0;
  virtual void Quit() = 0;
  virtual bool QuitRequested() const = 0;
  virtual std::string VersionText() const = 0;
  virtual bool IsNetworkReachable() const = 0;
  // Hands a file to the user as a download (the browser); false where files are
  // written into the data directory instead.
  virtual bool OfferDownload(const std::string& /*fileName*/, const std::string& /*text*/) { return false; }
};

}  // namespace tvx
