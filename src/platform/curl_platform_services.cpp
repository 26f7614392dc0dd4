#include <sys/stat.h>

#include <cstdio>

#include "platform/curl_http.h"
#include "platform/desktop_system.h"
#include "platform/platform_services.h"
#include "platform/stand_in_clients.h"
#include "platform/test_system.h"

namespace tvx {

namespace {

std::unique_ptr<PlatformServices> MakeCommon(const std::string& dataDir) {
  auto services = std::make_unique<PlatformServices>();
  services->log = std::make_unique<DebugLog>();
  services->files = MakeDiskFileSystem(dataDir);
  // Needs files first: the store works on that file system and its resolved data directory.
  services->prefs = MakeJsonPreferenceStore(*services->files, services->files->DataDir() + "/preferences.json");
  services->http = MakeCurlHttpClient();
  services->ads = std::make_unique<LoggingAdsClient>(*services->log);
  auto push = std::make_unique<StandInPushClient>(*services->log);
  // Taken before the move empties push; the pointer does not own the client.
  services->pushStandIn = push.get();
  services->push = std::move(push);
  return services;
}

}  // namespace

std::unique_ptr<PlatformServices> MakeDesktopPlatform(const std::string& dataDir) {
  auto services = MakeCommon(dataDir);
  // Appended to across runs; the log rotates itself into debug.log.1 at its size cap.
  services->log->OpenFile(services->files->DataDir() + "/debug.log");
  services->system = std::make_unique<DesktopSystemServices>(services->log.get());
  return services;
}

std::unique_ptr<PlatformServices> MakeTestPlatform(const std::string& dataDir) {
  auto services = MakeCommon(dataDir);
  services->log->SetCapture(true);
  auto system = std::make_unique<RecordingSystemServices>();
  // A non-owning view for tests; system keeps the object alive.
  services->recordingSystem = system.get();
  services->system = std::move(system);
  return services;
}

}  // namespace tvx
