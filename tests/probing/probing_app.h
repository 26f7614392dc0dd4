/*
 * Opens a project file in the workspace scene, inside a temporary data directory, and steps it
 * frame by frame with a fixed frame time. RunSim starts the simulator binary as a child process
 * and returns what it prints, so a test can hold the two runs against each other. Pins are probed
 * by component and pin name, and the probes are looked up in the current scene at each call. Slurp
 * reads whole files, both for comparisons and for the child's error output.
 */
#pragma once
// The app's own workspace scene opened on a project file, as tronivex-sim opens
// it, with the probes of the app; and the runner itself, to compare against.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_setup.h"
#include "names/app_names.h"
#include "platform/object.h"
#include "platform/platform_services.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/temp_dir.h"
#include "probing/probes.h"

namespace tvx::testing {

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// tronivex-sim with `args`; its standard output.
inline std::string RunSim(const TempDir& dir, const std::vector<std::string>& args) {
  // Single quotes let the shell pass paths with spaces as one argument, so no argument may contain
  // a single quote itself.
  std::string command = "'" + std::string(TRONIVEX_SIM_BINARY) + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " 2>'" + dir / "sim-stderr.txt" + "'";
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int status = ::pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Slurp(dir / "sim-stderr.txt");
  return out;
}

class ProbingApp {
 public:
  static constexpr double kDt = 0.016666667;  // the runner's default frame time

  explicit ProbingApp(const std::string& projectFile) {
    services_ = MakeDesktopPlatform(data_.path());
    runtime_ = std::make_unique<Runtime>(services_->view());
    runtime_->fixedDeltaTime = 0.02;
    AppConfig config = LoadAppConfig(data_.path());
    config.autosave = false;
    RegisterAppScenes(*runtime_, config);
    // The project reaches the scene only through this preference, so it must be stored before the
    // scene loads.
    services_->prefs->SetString(kOpeningPathKey, std::filesystem::absolute(projectFile).lexically_normal().string());
    runtime_->LoadSceneNow(kWorkspaceScene);
  }

  Runtime& runtime() { return *runtime_; }
  Scene& scene() { return runtime_->scene(); }
  Probes& probes() { return *ProbesOf(scene()); }

  Object* Component(const std::string& name) {
    Object* project = scene().FindWithTag(kProjectTag);
    for (Object* c : project->children())
      if (c->name() == name) return c;
    return nullptr;
  }
  // Probes "C/PIN".
  void Probe(const std::string& path) {
    // Splits at the first slash: "0/Out" gives component "0" and pin "Out". A failed ASSERT leaves
    // only this method, and the calling test runs on.
    const size_t slash = path.find('/');
    Object* c = Component(path.substr(0, slash));
    ASSERT_NE(c, nullptr) << path;
    Object* pin = c->FindChild(path.substr(slash + 1));
    ASSERT_NE(pin, nullptr) << path;
    ASSERT_TRUE(probes().Add(*c, *pin)) << path;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime_->Step(kDt);
  }

 private:
  // Declared first so that it is destroyed last: the runtime goes first, then the services, then
  // the directory they were given.
  TempDir data_;
  std::unique_ptr<PlatformServices> services_;
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace tvx::testing
