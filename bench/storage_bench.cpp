// Loading and saving generated projects of 1k, 10k and 100k components with as
// many wires (a ring of NOT gates, each output wired to the next gate's input).
// Medians of repeated runs; the complexity fit shows how close to linear each
// step grows.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/workspace_scene.h"
#include "platform/debug_log.h"
#include "platform/filesystem.h"
#include "platform/object.h"
#include "platform/platform.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "simulation/catalogue.h"
#include "storage/open_project.h"
#include "storage/project_format.h"
#include "storage/save_project.h"
#include "storage/storage_setup.h"

namespace tvx {
namespace {

std::string RingProject(int n) {
  ProjectDocument d;
  d.name = "Ring" + std::to_string(n);
  d.components.reserve(n);
  d.wires.reserve(n);
  for (int i = 0; i < n; ++i) d.components.push_back({"NOT", 4.0f * (i % 100), -3.0f * (i / 100), 0});
  for (int i = 0; i < n; ++i) d.wires.push_back({std::to_string(i), "Y", std::to_string((i + 1) % n), "A"});
  return ProjectText(d);
}

// A workspace on the real disk in a temporary directory, holding one generated
// project file.
class BenchWorkspace {
 public:
  explicit BenchWorkspace(int n) {
    char pattern[] = "/tmp/tronivex-bench-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    files_ = MakeDiskFileSystem(dir_);
    prefs_ = MakeMemoryPreferenceStore();
    runtime_ = std::make_unique<Runtime>(Platform{&log_, prefs_.get(), files_.get()});
    runtime_->RegisterScene("Workspace", [this](Scene& s) {
      BuildWorkspaceBase(s, templates_);
      AddProjectStorage(s, templates_);
    });
    runtime_->RegisterScene("Empty", [](Scene&) {});
    text_ = RingProject(n);
    files_->CreateDirectory(ProjectsDirectory(dir_));
    path_ = *ProjectFilePath(dir_, "Ring" + std::to_string(n));
    files_->WriteText(path_, text_);
  }
  ~BenchWorkspace() {
    runtime_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool Load() {
    prefs_->SetString(kOpeningPathKey, path_);
    runtime_->LoadSceneNow(0);
    return !runtime_->scene().Find("OpenProject")->Get<OpenProject>()->loadFailed;
  }
  // Tears the workspace down, so a timed load does not pay for the last one's end.
  void Unload() { runtime_->LoadSceneNow(1); }
  bool Save() { return runtime_->scene().Find(kSaveProjectObjectName)->Get<SaveProject>()->Save(); }
  const std::string& text() const { return text_; }

 private:
  std::string dir_;
  DebugLog log_;  // no sink: lines cost only their formatting
  std::unique_ptr<FileSystem> files_;
  std::unique_ptr<PreferenceStore> prefs_;
  ComponentTemplates templates_ = MakeComponentTemplates();
  std::unique_ptr<Runtime> runtime_;
  std::string text_, path_;
};

void BM_ReadProjectText(benchmark::State& state) {
  const std::string text = RingProject(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ProjectReadResult r = ReadProjectText(text);
    if (!r.ok()) state.SkipWithError(r.failure.c_str());
    benchmark::DoNotOptimize(r);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// File to running circuit: read, parse, create every component, replay every wire.
void BM_LoadProject(benchmark::State& state) {
  BenchWorkspace w(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    w.Unload();
    state.ResumeTiming();
    if (!w.Load()) state.SkipWithError("load failed");
  }
  state.SetComplexityN(state.range(0));
}

// Numbering, wire walk, formatting and the atomic write (with its flush to disk).
void BM_SaveProject(benchmark::State& state) {
  BenchWorkspace w(static_cast<int>(state.range(0)));
  if (!w.Load()) state.SkipWithError("load failed");
  for (auto _ : state) {
    if (!w.Save()) state.SkipWithError("save failed");
  }
  state.SetComplexityN(state.range(0));
}

#define TRONIVEX_STORAGE_SIZES                                                                    \
  RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Repetitions(5)          \
      ->ReportAggregatesOnly(true)->Complexity(benchmark::oN)

BENCHMARK(BM_ReadProjectText)->TRONIVEX_STORAGE_SIZES;
BENCHMARK(BM_LoadProject)->TRONIVEX_STORAGE_SIZES;
BENCHMARK(BM_SaveProject)->TRONIVEX_STORAGE_SIZES;

}  // namespace
}  // namespace tvx

BENCHMARK_MAIN();
