// What the edit history costs on circuits of 1k, 10k and 100k components (a ring
// of NOT gates): recording one edit (the circuit is captured and compared), and
// undoing a move (parts moved back) and a deletion in the middle (the part and
// its two wires put back in their places; it used to be a rebuild), each
// beside a save of the same circuit for scale, and what a kept step costs
// (step_bytes). Medians of repeated runs.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_workspace.h"
#include "editing/edit_history.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "wiring/destroy_component.h"

namespace tvx {
namespace {

struct Loaded {
  explicit Loaded(int n) : w("Ring" + std::to_string(n), bench::RingProject(n)) {
    w.Load();
    w.runtime().Step(1.0 / 60);
  }
  EditHistory& history() { return *EditHistoryOf(w.runtime().scene()); }
  Object* part(size_t i) { return w.runtime().scene().FindWithTag("Project")->child(i); }
  bench::BenchWorkspace w;
};

// A part moved and the change recorded: one capture and one comparison.
void BM_RecordAnEdit(benchmark::State& state) {
  Loaded l(static_cast<int>(state.range(0)));
  float x = 0;
  for (auto _ : state) {
    l.part(0)->SetWorldPosition({x += 1, 5, 0});
    l.history().Commit();
  }
  state.counters["step_bytes"] = static_cast<double>(l.history().storedBytes()) / l.history().undoSteps();
  state.SetComplexityN(state.range(0));
}

void BM_UndoAMove(benchmark::State& state) {
  Loaded l(static_cast<int>(state.range(0)));
  l.part(0)->SetWorldPosition({-7, 5, 0});
  l.history().Commit();
  for (auto _ : state) {
    l.history().Undo();
    l.history().Redo();
  }
  state.SetComplexityN(state.range(0));
}

// Undoing a deletion in the middle puts the part and its wires back in their
// places (the frames that free the old objects are not timed).
void BM_UndoADeletion(benchmark::State& state) {
  Loaded l(static_cast<int>(state.range(0)));
  l.part(static_cast<size_t>(state.range(0) / 2))->Get<DestroyComponent>()->RemoveWithWires();
  l.history().Commit();
  state.counters["step_bytes"] = static_cast<double>(l.history().storedBytes());
  for (auto _ : state) {
    l.history().Undo();
    state.PauseTiming();
    l.w.runtime().Step(1.0 / 60);  // the old objects go at the frame's end
    l.history().Redo();
    l.w.runtime().Step(1.0 / 60);
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

void BM_SaveForScale(benchmark::State& state) {
  Loaded l(static_cast<int>(state.range(0)));
  for (auto _ : state)
    if (!l.w.Save()) state.SkipWithError("save failed");
  state.SetComplexityN(state.range(0));
}

#define TRONIVEX_EDIT_SIZES                                                                       \
  RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Repetitions(3)          \
      ->ReportAggregatesOnly(true)->Complexity(benchmark::oN)

BENCHMARK(BM_RecordAnEdit)->TRONIVEX_EDIT_SIZES;
BENCHMARK(BM_UndoAMove)->TRONIVEX_EDIT_SIZES;
BENCHMARK(BM_UndoADeletion)->TRONIVEX_EDIT_SIZES;
BENCHMARK(BM_SaveForScale)->TRONIVEX_EDIT_SIZES;

}  // namespace
}  // namespace tvx

BENCHMARK_MAIN();
