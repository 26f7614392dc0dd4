// Loading and saving generated projects of 1k, 10k and 100k components with as
// many wires (a ring of NOT gates, each output wired to the next gate's input).
// Medians of repeated runs; the complexity fit shows how close to linear each
// step grows.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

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

#define TRONIVEX_STORAGE_SIZES                                                                    \
  RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Repetitions(5)          \
      ->ReportAggregatesOnly(true)->Complexity(benchmark::oN)

BENCHMARK(BM_ReadProjectText)->TRONIVEX_STORAGE_SIZES;
BENCHMARK(BM_LoadProject)->TRONIVEX_STORAGE_SIZES;
BENCHMARK(BM_SaveProject)->TRONIVEX_STORAGE_SIZES;

}  // namespace
}  // namespace tvx

BENCHMARK_MAIN();
