#pragma once
// The app's workspace scene, as tronivex-sim runs it, on the real disk in a
// temporary directory that holds one project file; Load opens it as the main menu
// does (the path under "OpeningPath", then the workspace scene).
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app_setup.h"
#include "platform/debug_log.h"
#include "platform/filesystem.h"
#include "platform/object.h"
#include "platform/platform.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/stand_in_clients.h"
#include "platform/test_system.h"
#include "storage/open_project.h"
#include "storage/project_format.h"
#include "storage/save_project.h"

namespace tvx::bench {

// A ring of n NOT gates, each output wired to the next gate's input, 100 to a row.
inline std::string RingProject(int n) {
  ProjectDocument d;
  d.name = "Ring" + std::to_string(n);
  d.components.reserve(n);
  d.wires.reserve(n);
  for (int i = 0; i < n; ++i) d.components.push_back({"NOT", 4.0f * (i % 100), -3.0f * (i / 100), 0});
  for (int i = 0; i < n; ++i) d.wires.push_back({std::to_string(i), "Y", std::to_string((i + 1) % n), "A"});
  return ProjectText(d);
}

class BenchWorkspace {
 public:
  // The text goes to the file and is not kept: benchmarks that count the memory a
  // loaded circuit holds would count the copy too.
  BenchWorkspace(const std::string& projectName, const std::string& text) {
    char pattern[] = "/tmp/tronivex-bench-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    files_ = MakeDiskFileSystem(dir_);
    prefs_ = MakeMemoryPreferenceStore();
    runtime_ = std::make_unique<Runtime>(
        Platform{&log_, prefs_.get(), files_.get(), nullptr, &system_, &ads_, &push_});
    RegisterAppScenes(*runtime_, AppConfig{});
    files_->CreateDirectory(ProjectsDirectory(dir_));
    path_ = *ProjectFilePath(dir_, projectName);
    files_->WriteText(path_, text);
  }
  ~BenchWorkspace() {
    runtime_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // File to running circuit: the workspace scene reads the file, creates every
  // component and replays every wire.
  bool Load() {
    prefs_->SetString(kOpeningPathKey, path_);
    runtime_->LoadSceneNow(kWorkspaceScene);
    return !runtime_->scene().Find("OpenProject")->Get<OpenProject>()->loadFailed;
  }
  // Tears the workspace down, so a timed load does not pay for the last one's end.
  void Unload() { runtime_->LoadSceneNow(kSplashScene); }
  bool Save() { return runtime_->scene().Find(kSaveProjectObjectName)->Get<SaveProject>()->Save(); }
  const std::string& path() const { return path_; }
  Runtime& runtime() { return *runtime_; }

 private:
  std::string dir_;
  DebugLog log_;  // no sink: lines cost only their formatting
  RecordingSystemServices system_;
  LoggingAdsClient ads_{log_};
  StandInPushClient push_{log_};
  std::unique_ptr<FileSystem> files_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<Runtime> runtime_;
  std::string path_;
};

}  // namespace tvx::bench
