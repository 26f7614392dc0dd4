#pragma once
// Owns one full set of adapters and hands the runtime its non-owning view.
#include <memory>
#include <string>

#include "platform/ads_push.h"
#include "platform/debug_log.h"
#include "platform/filesystem.h"
#include "platform/http.h"
#include "platform/platform.h"
#include "platform/preferences.h"
#include "platform/system_services.h"

namespace tvx {

class RecordingSystemServices;
class StandInPushClient;

struct PlatformServices {
  // Declared so that users go before what they use: prefs write through files, the
  // stand-ins and the system services log.
  std::unique_ptr<DebugLog> log;
  std::unique_ptr<FileSystem> files;
  std::unique_ptr<PreferenceStore> prefs;
  std::unique_ptr<HttpClient> http;
  std::unique_ptr<SystemServices> system;
  std::unique_ptr<AdsClient> ads;
  std::unique_ptr<PushClient> push;

  // The same objects with their concrete types, for tests that drive them.
  StandInPushClient* pushStandIn = nullptr;
  RecordingSystemServices* recordingSystem = nullptr;  // MakeTestPlatform only

  Platform view() const {
    return Platform{log.get(), prefs.get(), files.get(), http.get(), system.get(), ads.get(), push.get()};
  }
};

// The desktop app: files rooted at `dataDir` (created when missing), preferences in
// dataDir/preferences.json, the log appended to dataDir/debug.log, libcurl HTTP, the
// desktop system services, the logging ads and push stand-ins.
std::unique_ptr<PlatformServices> MakeDesktopPlatform(const std::string& dataDir);
// The same for tests: the log is captured in memory and written to no file, and the
// system services are a RecordingSystemServices (network reachable).
std::unique_ptr<PlatformServices> MakeTestPlatform(const std::string& dataDir);

}  // namespace tvx
