// What the edit history costs on circuits of 1k, 10k and 100k components (a ring
// of NOT gates): recording one edit (the circuit is captured and compared), and
// undoing a move (parts moved back) and a deletion in the middle (the part and
// its two wires put back in their places; it used to be a rebuild), each
// beside a save of the same circuit for scale, and what a kept step costs
// (step_bytes). Then edits as a user makes them, each with the frame after it:
// placing and deleting a part, deleting a part and undoing it, duplicating a
// part and undoing it, moving a part (as a drag does), beside a frame with no
// edit. Medians of repeated runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench_workspace.h"
#include "editing/edit_history.h"
#include "editing/edit_commands.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "simulation/component_factory.h"
#include "wiring/destroy_component.h"
#include "workspace/selection.h"

namespace tvx {
namespace {

struct Loaded {
  explicit Loaded(int n) : w("Ring" + std::to_string(n), bench::RingProject(n)) {
    w.Load();
    w.runtime().Step(1.0 / 60);
  }
  EditHistory& history() { return *EditHistoryOf(w.runtime().scene()); }
  EditCommands& commands() { return *w.runtime().scene().Find(kEditCommandsObjectName)->Get<EditCommands>(); }
  void Frame() { w.runtime().Step(1.0 / 60); }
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

// One edit and the frame after it, then the edit taken back and the frame after
// that; reported per edit and frame. The frames are timed: they pay for what the
// edit leaves the next frame to redo (records remade, objects freed).
enum EditKind { kPlaceAndDelete, kDeleteAndUndo, kDuplicateAndUndo, kMoveAndBack };
void BM_EditAndFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Loaded l(n);
  Scene& scene = l.w.runtime().scene();
  Object* middle = l.part(static_cast<size_t>(n / 2));
  const auto editAndFrames = [&] {
    switch (state.range(1)) {
      case kPlaceAndDelete: {
        std::vector<ObjRef> made;
        Object* part = GenerateCompo(scene, *l.history().templates, made, "NOT", 3, -4, 0);
        l.Frame();
        part->Get<DestroyComponent>()->RemoveWithWires();
        l.Frame();
        break;
      }
      case kDeleteAndUndo:
        l.part(static_cast<size_t>(n / 2))->Get<DestroyComponent>()->RemoveWithWires();
        l.Frame();
        l.history().Undo();
        l.Frame();
        break;
      case kMoveAndBack:  // a drag's frames: the part and its wires follow
        middle->SetWorldPosition(middle->WorldPosition() + Vec3{1, 0, 0});
        l.Frame();
        middle->SetWorldPosition(middle->WorldPosition() - Vec3{1, 0, 0});
        l.Frame();
        break;
      case kDuplicateAndUndo:
        SelectionOf(scene)->Set({middle});
        l.commands().Duplicate();
        l.Frame();
        l.history().Undo();
        l.Frame();
        break;
    }
  };
  // The first edit after a load captures the whole circuit once (the frames
  // after the load touched too much to follow): not what each edit costs.
  editAndFrames();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) editAndFrames();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  state.counters["ms_per_edit_and_frame"] = took.count() * 1e3 / static_cast<double>(state.iterations()) / 2;
  static const char* const kLabels[] = {"place, delete", "delete, undo", "duplicate, undo", "move, move back"};
  state.SetLabel(kLabels[state.range(1)]);
}

// A frame with no edit, for scale.
void BM_FrameForScale(benchmark::State& state) {
  Loaded l(static_cast<int>(state.range(0)));
  for (auto _ : state) l.Frame();
}

#define TRONIVEX_EDIT_SIZES                                                                       \
  RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Repetitions(3)          \
      ->ReportAggregatesOnly(true)->Complexity(benchmark::oN)

BENCHMARK(BM_RecordAnEdit)->TRONIVEX_EDIT_SIZES;
BENCHMARK(BM_UndoAMove)->TRONIVEX_EDIT_SIZES;
BENCHMARK(BM_UndoADeletion)->TRONIVEX_EDIT_SIZES;
BENCHMARK(BM_SaveForScale)->TRONIVEX_EDIT_SIZES;
BENCHMARK(BM_EditAndFrame)
    ->ArgsProduct({{1000, 100000}, {kPlaceAndDelete, kDeleteAndUndo, kDuplicateAndUndo, kMoveAndBack}})
    ->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameForScale)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tvx

BENCHMARK_MAIN();
