#pragma once
// The scene setup of the whole app: which objects and behaviours each scene holds.
// Used unchanged by the desktop app, tronivex-sim and the tests.
#include <string>

#include "names/app_names.h"

namespace tvx {

class Runtime;

struct AppConfig {
  std::string examplesUrl;  // the examples index address
  // The workspace saves its project as it changes (the app); the runner saves
  // only when asked.
  bool autosave = true;
};

// The configuration from the settings file in the data directory and the
// environment (TRONIVEX_EXAMPLES_URL); by default the bundled examples index.
AppConfig LoadAppConfig(const std::string& dataDir);

// Registers scenes 0 to 3 on the runtime (nothing is loaded).
void RegisterAppScenes(Runtime& runtime, const AppConfig& config);

}  // namespace tvx
