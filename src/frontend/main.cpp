// tronivex: the desktop app.
//
//   tronivex [--data-dir DIR] [--size WxH] [--stats] [--demo [N]]
//
// --data-dir sets the app data directory (as TRONIVEX_DATA_DIR does); --size the
// window size in window units; --stats shows frame times; --demo opens a showcase
// of every picture instead of the app, with N more gates for a crowded view.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app_setup.h"
#include "frontend/app_window.h"
#include "frontend/demo_scene.h"
#include "frontend/sdl_clipboard.h"
#include "platform/filesystem.h"
#include "platform/platform_services.h"
#include "platform/runtime.h"

namespace {

void Usage(std::FILE* to) {
  std::fprintf(to, "usage: tronivex [--data-dir DIR] [--size WxH] [--stats] [--demo [N]]\n");
}

}  // namespace

int main(int argc, char** argv) {
  tvx::WindowOptions options;
  bool demo = false;
  int demoExtra = 0;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "tronivex: %s needs a value\n", a);
        Usage(stderr);
        std::exit(2);
      }
      return argv[++i];
    };
    if (!std::strcmp(a, "--data-dir")) {
      setenv("TRONIVEX_DATA_DIR", value(), 1);
    } else if (!std::strcmp(a, "--size")) {
      if (std::sscanf(value(), "%dx%d", &options.width, &options.height) != 2 || options.width <= 0 ||
          options.height <= 0) {
        std::fprintf(stderr, "tronivex: --size takes WIDTHxHEIGHT\n");
        return 2;
      }
    } else if (!std::strcmp(a, "--stats")) {
      options.stats = true;
    } else if (!std::strcmp(a, "--demo")) {
      demo = true;
      if (i + 1 < argc && argv[i + 1][0] >= '0' && argv[i + 1][0] <= '9') demoExtra = std::atoi(argv[++i]);
    } else if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
      Usage(stdout);
      return 0;
    } else {
      std::fprintf(stderr, "tronivex: unknown option %s\n", a);
      Usage(stderr);
      return 2;
    }
  }

  const std::string dataDir = tvx::DefaultDataDir();
  auto services = tvx::MakeDesktopPlatform(dataDir);
  tvx::SdlClipboard clipboard;
  tvx::Platform platform = services->view();
  platform.clipboard = &clipboard;
  tvx::Runtime runtime(platform);
  if (demo)
    tvx::RegisterDemoScenes(runtime, demoExtra);
  else
    tvx::RegisterAppScenes(runtime, tvx::LoadAppConfig(dataDir));

  tvx::AppWindow window;
  if (!window.Open(options)) return 1;
  window.ApplyScreenSize(runtime);
  runtime.LoadSceneNow(0);
  window.Run(runtime);
  return 0;
}
