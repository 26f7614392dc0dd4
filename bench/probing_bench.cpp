// What the timing diagram costs on the 10k layered circuit: a frame without
// probes, a frame with 16 probed outputs (sampling included), and building the
// diagram's records for those 16 after a minute of history at the default span
// and zoomed in. Run with --benchmark_repetitions=5 for medians.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_workspace.h"
#include "layered_circuit.h"
#include "names/app_names.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "probing/probes.h"
#include "probing/timing_diagram.h"

namespace tvx {
namespace {

constexpr size_t kGates = 10000;
constexpr double kDt = 1.0 / 60;

struct Probed {
  explicit Probed(int probes) : w("Layered", ProjectText(bench::LayeredProject(kGates))) {
    w.Load();
    w.runtime().Step(kDt);
    Scene& scene = w.runtime().scene();
    Object* project = scene.FindWithTag(kProjectTag);
    // Outputs spread over the rows: every one toggles at its own rate.
    for (int i = 0; i < probes; ++i) {
      Object* gate = project->child(1 + static_cast<size_t>(i) * (kGates / 16));
      ProbesOf(scene)->Add(*gate, *gate->FindChild("Y"));
    }
  }
  Probes& probes() { return *ProbesOf(w.runtime().scene()); }
  bench::BenchWorkspace w;
};

void BM_FrameWithProbes(benchmark::State& state) {
  Probed p(static_cast<int>(state.range(0)));
  for (auto _ : state) p.w.runtime().Step(kDt);
}

void BM_DiagramRecords(benchmark::State& state) {
  Probed p(16);
  for (int i = 0; i < 3600; ++i) p.w.runtime().Step(kDt);  // a minute
  DiagramView view;
  view.width = 1700;
  view.span = static_cast<double>(state.range(0)) / 1000;
  view.cursorX = 850;
  size_t points = 0;
  for (auto _ : state) {
    const DiagramRecords r = BuildTimingDiagram(p.probes(), view);
    for (const DiagramRow& row : r.rows) points += row.line.size();
    benchmark::DoNotOptimize(points);
  }
}

BENCHMARK(BM_FrameWithProbes)->Arg(0)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiagramRecords)->Arg(5000)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tvx

BENCHMARK_MAIN();
