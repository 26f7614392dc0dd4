// The workspace on the layered circuit (bench/layered_circuit.h) at 1k, 10k, 100k
// and 1M gates, everything in one run so that ratios compare like with like:
//
//   BM_FlatArrayFloor  the same circuit as flat arrays: the floor
//   BM_Load            project file to running circuit (read, create, replay wires)
//   BM_Frame           one whole Runtime::Step of the app's workspace scene, all but
//                      drawing: component updates, fixed steps, invocations,
//                      transport, wire routing, pin sprites, dock, camera
//   BM_SimulationPart  only component updates and transport, as the frame calls them
//   BM_SimulationThreads  the same with the compiled passes split over threads from
//                      the second argument's records on (0: never, one thread)
//   BM_FrameByClass    the Update pass class by class (counters: ns per component
//                      spent in each class's list)
//   BM_EditFrame       a wire removed or made on the running circuit, and the frame after
//   BM_QuietFrame      BM_Frame with the source stopped and every level settled
//   BM_Save            numbering, wire walk, formatting and the atomic write
//
// Counters: ns_per_component (per frame), x_floor (that over the median of the floor's repetitions of
// the same size in this run), allocs_per_frame (steady state should be 0),
// bytes_per_component (resident memory of the loaded scene over components,
// pins and wires included), peak_bytes_per_component (the same for the process's
// peak while loading: the text and the parsed records are still there).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench_workspace.h"
#include "layered_circuit.h"
#include "platform/watched.h"
#include "simulation/gates.h"
#include "simulation/pass_threads.h"
#include "wiring/send_pin_state_v2.h"
#include "simulation/switches.h"
#include "wiring/connect.h"
#include "wiring/line.h"
#include "wiring/line_generator_v2.h"
#include "wiring/pin_sprite_controller.h"
#include "alloc_counter.h"
#include "resident_memory.h"


namespace tvx::bench {
namespace {

constexpr double kFrame = 1.0 / 60;

// Per size: the floor's ns per component in each timed run so far, with its
// iteration count. The others take the median of the runs that kept the final
// count (the repetitions; the library's shorter runs that pick the count come
// first), as the reported aggregate of the floor is.
struct FloorRun {
  benchmark::IterationCount iterations;
  double ns;
};
std::map<size_t, std::vector<FloorRun>>& FloorRuns() {
  static std::map<size_t, std::vector<FloorRun>> runs;
  return runs;
}
double FloorNs(size_t n) {
  auto runs = FloorRuns().find(n);
  if (runs == FloorRuns().end() || runs->second.empty()) return 0;
  const benchmark::IterationCount final = runs->second.back().iterations;
  std::vector<double> kept;
  for (const FloorRun& r : runs->second)
    if (r.iterations == final) kept.push_back(r.ns);
  std::sort(kept.begin(), kept.end());
  const size_t mid = kept.size() / 2;
  return kept.size() % 2 == 1 ? kept[mid] : (kept[mid - 1] + kept[mid]) / 2;
}

// One loaded workspace at a time; the benchmarks of one size share it.
struct Loaded {
  size_t n = 0;
  std::unique_ptr<BenchWorkspace> workspace;
  std::vector<Behaviour*> components;  // the kinds' behaviours, in frame order
  std::vector<Behaviour*> transports;  // SendPinStateV2 of every output pin hole
  size_t bytes = 0;
  size_t peakBytes = 0;  // the process's peak during the load over what it held before
};
Loaded& Current() {
  static Loaded current;
  return current;
}
Loaded& LoadedOf(size_t n) {
  Loaded& c = Current();
  if (c.workspace && c.n == n) return c;
  c = Loaded{};
  c.n = n;
  const size_t before = ResidentBytes();
  c.workspace = std::make_unique<BenchWorkspace>("Layered" + std::to_string(n), ProjectText(LayeredProject(n)));
  if (!c.workspace->Load()) std::abort();
  for (int i = 0; i < 3; ++i) c.workspace->runtime().Step(kFrame);  // start everything
  c.bytes = ResidentBytes() - before;
  c.peakBytes = PeakResidentBytes() - before;
  // Until the source's waves reach the last row (at most 2,000 rows in: 1M stays
  // partly quiet), so that steady frames change as many levels as they will.
  for (size_t i = 0; i < std::min<size_t>(n / kRowWidth + 4, 2000); ++i) c.workspace->runtime().Step(kFrame);
  Object* project = c.workspace->runtime().scene().FindWithTag("Project");
  for (Object* comp : project->children()) {
    c.components.push_back(comp->behaviours()[1].get());  // the kind's, after the body sprite
    for (Object* pin : comp->children())
      if (Object* hole = pin->FindChild("PinHole"))
        if (auto* t = hole->Get<SendPinStateV2>()) c.transports.push_back(t);
  }
  return c;
}

void Report(benchmark::State& state, size_t n, double seconds, uint64_t allocations) {
  const double ns = seconds * 1e9 / static_cast<double>(state.iterations()) / static_cast<double>(n);
  state.counters["ns_per_component"] = ns;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  const double floor = FloorNs(n);
  if (floor > 0) state.counters["x_floor"] = ns / floor;
}

template <class Fn>
void TimedFrames(benchmark::State& state, size_t n, Fn frame) {
  const uint64_t before = tvx::bench::AllocationCount();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) frame();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  Report(state, n, took.count(), tvx::bench::AllocationCount() - before);
}

// Share of the components whose output changed in the last frame, counted
// outside the timed frames.
double ChangedShare(Loaded& c) {
  Object* project = c.workspace->runtime().scene().FindWithTag("Project");
  auto levels = [&] {
    std::vector<uint8_t> out;
    for (Object* comp : project->children())
      out.push_back(comp->FindChild("Y")->FindChild("PinHole")->Get<PinState>()->pinState ? 1 : 0);
    return out;
  };
  const std::vector<uint8_t> before = levels();
  c.workspace->runtime().Step(kFrame);
  const std::vector<uint8_t> after = levels();
  size_t changed = 0;
  for (size_t k = 0; k < before.size(); ++k) changed += before[k] != after[k] ? 1 : 0;
  return static_cast<double>(changed) / static_cast<double>(before.size());
}

void BM_FlatArrayFloor(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  FlatLayered flat(n);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    flat.Frame();
    benchmark::DoNotOptimize(flat.levels().data());
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const double ns = took.count() * 1e9 / static_cast<double>(state.iterations()) / static_cast<double>(n);
  FloorRuns()[n].push_back({state.iterations(), ns});
  state.counters["ns_per_component"] = ns;
}

void BM_Load(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  Current() = Loaded{};
  BenchWorkspace w("Layered" + std::to_string(n), ProjectText(LayeredProject(n)));
  for (auto _ : state) {
    state.PauseTiming();
    w.Unload();
    state.ResumeTiming();
    if (!w.Load()) state.SkipWithError("load failed");
  }
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Frame(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  Loaded& c = LoadedOf(n);
  Runtime& runtime = c.workspace->runtime();
  state.counters["changed_share"] = ChangedShare(c);
  const uint64_t editsBefore = WatchedEdits::count;
  TimedFrames(state, n, [&] { runtime.Step(kFrame); });
  state.counters["bytes_per_component"] = static_cast<double>(c.bytes) / static_cast<double>(n);
  state.counters["peak_bytes_per_component"] = static_cast<double>(c.peakBytes) / static_cast<double>(n);
  // Steady frames should write no watched field (else every pin re-reads its records).
  state.counters["watched_edits_per_frame"] =
      static_cast<double>(WatchedEdits::count - editsBefore) / static_cast<double>(state.iterations());
}

// The classes of the circuit's own kinds and the transport, in frame order.
std::vector<TypeId> SimulationClasses(Scene& scene) {
  const TypeId kinds[] = {TypeOf<SendPinStateV2>(), TypeOf<XOR>(), TypeOf<NotGate>(), TypeOf<AndGate>(),
                          TypeOf<ToggleButton>()};
  std::vector<TypeId> classes;
  scene.ForEachUpdateList([&](TypeId type, const std::vector<Behaviour*>&) {
    for (TypeId k : kinds)
      if (k == type) classes.push_back(type);
  });
  return classes;
}

void BM_SimulationPart(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  Loaded& c = LoadedOf(n);
  Scene& scene = c.workspace->runtime().scene();
  const std::vector<TypeId> classes = SimulationClasses(scene);
  TimedFrames(state, n, [&] {
    for (TypeId type : classes) scene.RunUpdateListOf(type);
  });
}

void BM_SimulationThreads(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  const size_t splitAt = state.range(1) > 0 ? static_cast<size_t>(state.range(1)) : SIZE_MAX;
  Loaded& c = LoadedOf(n);
  Scene& scene = c.workspace->runtime().scene();
  const std::vector<TypeId> classes = SimulationClasses(scene);
  const size_t threshold = PassThreads::threshold;
  const auto remake = [&](size_t at) {  // the records decide at their making whether they split
    PassThreads::threshold = at;
    ++ActivityEdits::count;
    for (TypeId type : classes) scene.RunUpdateListOf(type);
  };
  remake(splitAt);
  const uint64_t splitBefore = PassThreads::splitPasses;
  TimedFrames(state, n, [&] {
    for (TypeId type : classes) scene.RunUpdateListOf(type);
  });
  state.counters["split_passes_per_frame"] =
      static_cast<double>(PassThreads::splitPasses - splitBefore) / static_cast<double>(state.iterations());
  state.counters["helpers"] = PassThreads::helpers;
  remake(threshold);
}

// One edit on the running circuit and the frame after it, twice per iteration:
// a wire in the middle of the circuit removed, then made again (the wire removal
// and Connect a user's taps run), each followed by one Runtime::Step. Reported per
// edit and frame; compare with BM_Frame of the same size.
void BM_EditFrame(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  Loaded& c = LoadedOf(n);
  Runtime& runtime = c.workspace->runtime();
  Scene& scene = runtime.scene();
  Object* source = scene.FindPath(std::to_string(n / 2) + "/Y/PinHole");
  auto* wires = source != nullptr ? source->Get<LineGeneratorV2>() : nullptr;
  if (wires == nullptr || wires->Targets.value().empty()) {
    state.SkipWithError("no wire in the middle of the circuit");
    return;
  }
  Object* target = wires->Targets.value().back().get()->Get<Line>()->TargetPos.get();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    wires->DeleteLineToDestroyComponent(static_cast<int>(wires->Targets.value().size()) - 1);
    runtime.Step(kFrame);
    if (!Connect(scene, source, target).connected()) state.SkipWithError("could not wire again");
    runtime.Step(kFrame);
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  state.counters["ms_per_edit_and_frame"] = took.count() * 1e3 / static_cast<double>(state.iterations()) / 2;
}

// The frame's Update pass split by class: ns per component for each class's list,
// in the order the frame runs them. Names the classes of the circuit's own kinds.
void BM_FrameByClass(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  Loaded& c = LoadedOf(n);
  const std::map<TypeId, const char*> names = {
      {TypeOf<PinSpriteController>(), "pin_sprites"}, {TypeOf<Line>(), "wire_routing"},
      {TypeOf<SendPinStateV2>(), "transport"},        {TypeOf<XOR>(), "xor"},
      {TypeOf<NotGate>(), "not"},                     {TypeOf<AndGate>(), "and"},
      {TypeOf<ToggleButton>(), "source"}};
  struct Timed {
    const char* name;
    TypeId type;
    double seconds = 0;
  };
  std::vector<Timed> lists;
  Scene& scene = c.workspace->runtime().scene();
  scene.ForEachUpdateList([&](TypeId type, const std::vector<Behaviour*>&) {
    auto name = names.find(type);
    lists.push_back({name != names.end() ? name->second : "other", type});
  });
  for (auto _ : state) {
    for (Timed& t : lists) {
      const auto start = std::chrono::steady_clock::now();
      scene.RunUpdateListOf(t.type);
      t.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
  }
  std::map<std::string, double> perClass;
  for (const Timed& t : lists) perClass[t.name] += t.seconds;
  for (const auto& [name, seconds] : perClass)
    state.counters[name] = seconds * 1e9 / static_cast<double>(state.iterations()) / static_cast<double>(n);
}

// BM_Frame on the same circuit with its source stopped (the wire that feeds it
// back removed) once every level has settled: no output changes. Runs last for
// its size: the circuit stays stopped.
void BM_QuietFrame(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  Loaded& c = LoadedOf(n);
  Runtime& runtime = c.workspace->runtime();
  Scene& scene = runtime.scene();
  Object* sourceIn = scene.FindPath("0/A/PinHole");
  auto* wires = scene.FindPath("0/Y/PinHole")->Get<LineGeneratorV2>();
  for (size_t k = 0; k < wires->Targets.value().size(); ++k)
    if (wires->Targets.value()[k].get()->Get<Line>()->TargetPos.get() == sourceIn) {
      wires->DeleteLineToDestroyComponent(static_cast<int>(k));  // the source's wire to itself
      for (size_t i = 0; i < n / kRowWidth + 4; ++i) runtime.Step(kFrame);
      break;
    }
  state.counters["changed_share"] = ChangedShare(c);
  TimedFrames(state, n, [&] { runtime.Step(kFrame); });
}

void BM_Save(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  Loaded& c = LoadedOf(n);
  for (auto _ : state)
    if (!c.workspace->Save()) state.SkipWithError("save failed");
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace
}  // namespace tvx::bench

int main(int argc, char** argv) {
  using namespace tvx::bench;
  // Per size, the floor first: the others report their ratio to it.
  for (long n : {1'000L, 10'000L, 100'000L, 1'000'000L}) {
    const int slow = n >= 1'000'000 ? 1 : n >= 100'000 ? 3 : 10;  // iterations of load and save
    benchmark::RegisterBenchmark("BM_FlatArrayFloor", BM_FlatArrayFloor)->Arg(n)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Load", BM_Load)->Arg(n)->Unit(benchmark::kMillisecond)->Iterations(slow);
    benchmark::RegisterBenchmark("BM_Frame", BM_Frame)->Arg(n)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SimulationPart", BM_SimulationPart)->Arg(n)->Unit(benchmark::kMillisecond);
    for (long at : {0L, 1000L})
      benchmark::RegisterBenchmark("BM_SimulationThreads", BM_SimulationThreads)->Args({n, at})->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FrameByClass", BM_FrameByClass)->Arg(n)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_EditFrame", BM_EditFrame)->Arg(n)->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("BM_Save", BM_Save)->Arg(n)->Unit(benchmark::kMillisecond)->Iterations(slow);
    if (n <= 100'000)  // settling takes a frame per row
      benchmark::RegisterBenchmark("BM_QuietFrame", BM_QuietFrame)->Arg(n)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  Current() = Loaded{};  // before the runtime's own statics go
  benchmark::Shutdown();
  return 0;
}
