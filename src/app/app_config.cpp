// Where the app's addresses come from: the environment, then the settings file in
// the data directory, then the bundled defaults.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/app_setup.h"
#include "platform/filesystem.h"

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

// The settings file's text; none when there is no such file. Anything else there
// (a directory, a FIFO, a device, a file too large) is ignored with one line on
// stderr, and the defaults are used: a bad settings file never stops the app.
std::optional<std::string> ReadSettingsText(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return std::nullopt;
  std::string why;
  std::optional<std::string> text = ReadRegularFile(path, kMaxSettingsFileBytes, &why);
  if (!text) std::fprintf(stderr, "tronivex: ignoring %s: %s\n", path.c_str(), why.c_str());
  return text;
}

}  // namespace

AppConfig LoadAppConfig(const std::string& dataDir) {
  AppConfig config;
  config.examplesUrl = BundledExamplesIndex();
  if (const std::optional<std::string> text = ReadSettingsText(dataDir + "/settings.json")) {
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (j.is_object() && j.contains("examplesUrl") && j["examplesUrl"].is_string())
      config.examplesUrl = j["examplesUrl"].get<std::string>();
  }
  if (const char* url = std::getenv("TRONIVEX_EXAMPLES_URL"); url && *url) config.examplesUrl = url;
  return config;
}

}  // namespace tvx
