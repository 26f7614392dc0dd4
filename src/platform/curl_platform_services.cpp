#include <sys/stat.h>

#include <cstdio>

#include "platform/curl_http.h"
#include "platform/desktop_system.h"
#include "platform/platform_services.h"
#include "platform/stand_in_clients.h"
#include "platform/test_system.h"

namespace tvx {

namespace {

// The log file is appended to across runs; past this size the previous one is kept
// as debug.log.1 and a new one is started.
constexpr off_t kLogFileLimit = 4 * 1024 * 1024;

std::unique_ptr<PlatformServices> MakeCommon(const std::string& dataDir) {
  auto services = std::make_unique<PlatformServices>();
  services->log = std::make_unique<DebugLog>();
  services->files = MakeDiskFileSystem(dataDir);
  services->prefs = MakeJsonPreferenceStore(*services->files, services->files->DataDir() + "/preferences.json");
  services->http = MakeCurlHttpClient();
  services->ads = std::make_unique<LoggingAdsClient>(*services->log);
  auto push = std::make_unique<StandInPushClient>(*services->log);
  services->pushStandIn = push.get();
  services->push = std::move(push);
  return services;
}

}  // namespace

std::unique_ptr<PlatformServices> MakeDesktopPlatform(const std::string& dataDir) {
  auto services = MakeCommon(dataDir);
  const std::string logPath = services->files->DataDir() + "/debug.log";
  struct stat st {};
  if (::stat(logPath.c_str(), &st) == 0 && st.st_size > kLogFileLimit) {
    std::rename(logPath.c_str(), (logPath + ".1").c_str());
  }
  services->log->OpenFile(logPath);
  services->system = std::make_unique<DesktopSystemServices>(services->log.get());
  return services;
}

std::unique_ptr<PlatformServices> MakeTestPlatform(const std::string& dataDir) {
  auto services = MakeCommon(dataDir);
  services->log->SetCapture(true);
  auto system = std::make_unique<RecordingSystemServices>();
  services->recordingSystem = system.get();
  services->system = std::move(system);
  return services;
}

}  // namespace tvx
