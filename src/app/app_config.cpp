// Where the app's addresses come from: the environment, then the settings file in
// the data directory, then the bundled defaults.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/app_setup.h"

namespace tvx {

namespace {

std::string ExecutableDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

// The bundled examples index: beside the app (installed or built), else in the
// source tree the app was built from.
std::string BundledExamplesIndex() {
  namespace fs = std::filesystem;
  std::vector<fs::path> candidates;
  std::string dir = ExecutableDir();
  if (!dir.empty()) {
    candidates.push_back(fs::path(dir) / "examples" / "index");
    candidates.push_back(fs::path(dir) / ".." / "share" / "tronivex" / "examples" / "index");
  }
  candidates.push_back(fs::path(TRONIVEX_SOURCE_DIR) / "examples" / "index");
  for (const auto& c : candidates) {
    std::error_code ec;
    if (fs::is_regular_file(c, ec)) return "file://" + fs::weakly_canonical(c, ec).string();
  }
  return "file://" + (fs::path(TRONIVEX_SOURCE_DIR) / "examples" / "index").string();
}

}  // namespace

AppConfig LoadAppConfig(const std::string& dataDir) {
  AppConfig config;
  config.examplesUrl = BundledExamplesIndex();
  std::ifstream in(dataDir + "/settings.json");
  if (in) {
    nlohmann::json j = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (j.is_object() && j.contains("examplesUrl") && j["examplesUrl"].is_string())
      config.examplesUrl = j["examplesUrl"].get<std::string>();
  }
  if (const char* url = std::getenv("TRONIVEX_EXAMPLES_URL"); url && *url) config.examplesUrl = url;
  return config;
}

}  // namespace tvx
