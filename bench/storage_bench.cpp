// Loading and saving generated projects of 1k, 10k and 100k components with as
// many wires (a ring of NOT gates, each output wired to the next gate's input).
// Medians of repeated runs; the complexity fit shows how close to linear each
// step grows. The floors say what a load and a save cannot go below in this
// process: reading the file and cutting it into its tokens (BM_ReadAndTokenise),
// and writing the same bytes the same way a save writes them (BM_WriteSameBytes).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench_workspace.h"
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

void BM_ReadProjectText(benchmark::State& state) {
  const std::string text = bench::RingProject(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ProjectReadResult r = ReadProjectText(text);
    if (!r.ok()) state.SkipWithError(r.failure.c_str());
    benchmark::DoNotOptimize(r);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The load's floor: the file read from disk and cut into its whitespace-separated
// tokens (every tag and value), each kept as a view, as any reader must at least.
void BM_ReadAndTokenise(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  bench::BenchWorkspace w("Ring" + std::to_string(n), bench::RingProject(n));
  FileSystem& files = *w.runtime().platform().files;
  std::vector<std::string_view> tokens;
  for (auto _ : state) {
    const std::optional<std::string> text = files.ReadText(w.path());
    if (!text) state.SkipWithError("read failed");
    tokens.clear();
    const char* p = text->data();
    const char* end = p + text->size();
    while (p < end) {
      while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
      const char* start = p;
      while (p < end && *p != ' ' && *p != '\n' && *p != '\r' && *p != '\t') ++p;
      if (p > start) tokens.emplace_back(start, static_cast<size_t>(p - start));
    }
    benchmark::DoNotOptimize(tokens.data());
  }
  state.counters["tokens"] = static_cast<double>(tokens.size());
  state.SetComplexityN(state.range(0));
}

// File to running circuit: read, parse, create every component, replay every wire.
void BM_LoadProject(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  bench::BenchWorkspace w("Ring" + std::to_string(n), bench::RingProject(n));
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
  const int n = static_cast<int>(state.range(0));
  bench::BenchWorkspace w("Ring" + std::to_string(n), bench::RingProject(n));
  if (!w.Load()) state.SkipWithError("load failed");
  for (auto _ : state) {
    if (!w.Save()) state.SkipWithError("save failed");
  }
  state.SetComplexityN(state.range(0));
}

// The save's floor: the bytes a save writes, written through the same atomic
// file a line at a time (with its flush to disk), without building them.
void BM_WriteSameBytes(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  bench::BenchWorkspace w("Ring" + std::to_string(n), bench::RingProject(n));
  if (!w.Load() || !w.Save()) state.SkipWithError("load or save failed");
  FileSystem& files = *w.runtime().platform().files;
  const std::optional<std::string> saved = files.ReadText(w.path());
  if (!saved) state.SkipWithError("read failed");
  std::vector<std::string_view> lines;
  for (size_t start = 0; start < saved->size();) {
    const size_t feed = saved->find('\n', start);
    const size_t stop = feed == std::string::npos ? saved->size() : feed + 1;
    lines.emplace_back(saved->data() + start, stop - start);
    start = stop;
  }
  const std::string path = w.path() + ".floor";
  for (auto _ : state) {
    const std::unique_ptr<AtomicTextFile> file = files.BeginWrite(path);
    bool ok = file != nullptr;
    for (std::string_view line : lines) ok = ok && file->Write(line);
    if (!ok || !file->Commit()) state.SkipWithError("write failed");
  }
  state.SetComplexityN(state.range(0));
}

#define TRONIVEX_STORAGE_SIZES                                                                    \
  RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Repetitions(5)          \
      ->ReportAggregatesOnly(true)->Complexity(benchmark::oN)

BENCHMARK(BM_ReadProjectText)->TRONIVEX_STORAGE_SIZES;
BENCHMARK(BM_ReadAndTokenise)->TRONIVEX_STORAGE_SIZES;
BENCHMARK(BM_LoadProject)->TRONIVEX_STORAGE_SIZES;
BENCHMARK(BM_WriteSameBytes)->TRONIVEX_STORAGE_SIZES;
BENCHMARK(BM_SaveProject)->TRONIVEX_STORAGE_SIZES;

}  // namespace
}  // namespace tvx

BENCHMARK_MAIN();
