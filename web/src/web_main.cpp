// tronivex in a browser tab. The data directory is read in from IndexedDB first;
// then the scenes are registered, the canvas window opens and the browser runs
// the frames. The examples index is the bundled one, served beside the page.
#include <cstdio>
#include <memory>

#include "app/app_setup.h"
#include "platform/platform_services.h"
#include "platform/runtime.h"
#include "web_app.h"
#include "web_platform.h"

namespace {

constexpr const char* kDataDir = "/data";
constexpr const char* kExamplesIndex = "examples/index";  // relative to the page

// The app outlives main: the browser calls back into it for every frame.
std::unique_ptr<tvx::PlatformServices> g_services;
std::unique_ptr<tvx::Runtime> g_runtime;

void Start() {
  g_services = tvx::MakeWebPlatform(kDataDir);
  g_runtime = std::make_unique<tvx::Runtime>(g_services->view());
  tvx::AppConfig config;
  config.examplesUrl = kExamplesIndex;
  tvx::RegisterAppScenes(*g_runtime, config);
  if (!tvx::StartWebApp(*g_runtime)) std::fprintf(stderr, "tronivex: the app cannot run in this browser\n");
}

}  // namespace

int main() {
  tvx::MountWebDataDir(kDataDir, &Start);
  return 0;
}
