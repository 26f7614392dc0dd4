/*
 * Connects the app to the page's JavaScript and builds the browser's set of platform services.
 * Mounting is asynchronous: MountWebDataDir stores the callback and starts the mount, and
 * tronivex_data_ready later runs that callback, from which the services can be made.
 */
#include "web_platform.h"

#include <emscripten.h>

#include "platform/debug_log.h"
#include "platform/stand_in_clients.h"
#include "web_files.h"
#include "web_http.h"
#include "web_system.h"

// web_library.js
extern "C" void tronivex_mount_data(const char* dir);
extern "C" void tronivex_request_sync();
extern "C" void tronivex_keep_unsaved();

namespace tvx {

namespace {
void (*g_ready)() = nullptr;
}  // namespace

}  // namespace tvx

extern "C" EMSCRIPTEN_KEEPALIVE void tronivex_data_ready() {
  if (auto ready = tvx::g_ready) {
    // Cleared before the call, so a repeated signal does nothing and the callback may itself start
    // another mount.
    tvx::g_ready = nullptr;
    ready();
  }
}

namespace tvx {

void MountWebDataDir(const std::string& dataDir, void (*ready)()) {
  g_ready = ready;
  tronivex_mount_data(dataDir.c_str());
}

void RequestWebDataSync() { tronivex_request_sync(); }

void KeepUnsavedWebData() { tronivex_keep_unsaved(); }

std::unique_ptr<PlatformServices> MakeWebPlatform(const std::string& dataDir) {
  auto services = std::make_unique<PlatformServices>();
  services->log = std::make_unique<DebugLog>();
  services->log->SetEchoToStderr(true);  // the browser console is the log
  services->files = MakeSyncingFileSystem(MakeDiskFileSystem(dataDir));
  // Built on the syncing file system made just above, so a preference change written through it
  // requests a write-back too.
  services->prefs = MakeJsonPreferenceStore(*services->files, services->files->DataDir() + "/preferences.json");
  services->http = MakeWebHttpClient();
  services->system = std::make_unique<WebSystemServices>();
  services->ads = std::make_unique<LoggingAdsClient>(*services->log);
  auto push = std::make_unique<StandInPushClient>(*services->log);
  // A non-owning pointer, taken before the move below leaves `push` empty.
  services->pushStandIn = push.get();
  services->push = std::move(push);
  return services;
}

}  // namespace tvx
