// The scene runtime's per-object costs: frame step, lookups, template instancing.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/debug_log.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/templates.h"

namespace tvx {
namespace {

// Builds a world with one registered scene, fills it through a builder callback, then times one
// runtime operation on it. Two tiny behaviours separate the frame costs: one overrides Update and
// gives a step work per object, the other overrides nothing. For frames and lookups the scene is
// populated before the timed loop and its size is the benchmark's argument. The template benchmark
// instead creates its objects inside the timed part, in a new world per iteration.
class Ticker : public Behaviour {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
};

class Inert : public Behaviour {
 public:
  int value = 0;
};

struct World {
  // Declared before the runtime, which is handed its address: members are destroyed in reverse
  // order, so the log outlives the runtime.
  DebugLog log;
  Runtime runtime{Platform{&log}};
  explicit World(Runtime::SceneBuilder build) {
    runtime.RegisterScene("Bench", std::move(build));
    runtime.LoadSceneNow(0);
  }
};

// Frame cost with N objects that each have an Update callback.
void BM_FrameWithUpdates(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World w([n](Scene& s) {
    for (int i = 0; i < n; ++i) s.CreateObject("o")->Add<Ticker>();
  });
  // One untimed step keeps first-frame work out of the measured frames.
  w.runtime.Step(1.0 / 60);
  for (auto _ : state) w.runtime.Step(1.0 / 60);
  // The rate is n times iterations over elapsed time, and kInvert turns it into seconds per
  // object: 100,000 objects in a 2 ms frame give 20 ns.
  state.counters["ns_per_object"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithUpdates)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Frame cost with N objects whose behaviours have no callbacks: should be flat.
void BM_FrameWithoutCallbacks(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World w([n](Scene& s) {
    for (int i = 0; i < n; ++i) s.CreateObject("o")->Add<Inert>();
  });
  w.runtime.Step(1.0 / 60);
  for (auto _ : state) w.runtime.Step(1.0 / 60);
}
BENCHMARK(BM_FrameWithoutCallbacks)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// Lookups by name and tag in a scene of N objects with unique names.
void BM_FindByName(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World w([n](Scene& s) {
    for (int i = 0; i < n; ++i) s.CreateObject(std::to_string(i));
  });
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(w.runtime.scene().Find(std::to_string(i)));
    // 7919 is prime and shares no factor with the sizes used, so the walk reaches every name
    // before repeating; with n = 10,000 it goes 0, 7919, 5838.
    i = (i + 7919) % n;
  }
}
BENCHMARK(BM_FindByName)->Arg(10'000)->Arg(100'000)->Arg(1'000'000);

void BM_FindWithTag(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World w([n](Scene& s) {
    // Exactly one object, the middle one, carries the tag searched for.
    for (int i = 0; i < n; ++i) s.CreateObject("o")->SetTag(i == n / 2 ? "Controller" : "Line");
  });
  for (auto _ : state) benchmark::DoNotOptimize(w.runtime.scene().FindWithTag("Controller"));
}
BENCHMARK(BM_FindWithTag)->Arg(10'000)->Arg(100'000)->Arg(1'000'000);

// Instantiating a 20-object template (a component with pins) 100k times.
void BM_Instantiate20ObjectTemplate(benchmark::State& state) {
  Template t("part", [](Scene& s) {
    Object* root = s.CreateObject("part");
    root->Add<Inert>();
    for (int p = 0; p < 19; ++p) s.CreateObject("pin", root)->Add<Inert>();
    return root;
  });
  for (auto _ : state) {
    state.PauseTiming();
    {
      World w([](Scene& s) { s.CreateObject("Project"); });
      Object* project = w.runtime.scene().Find("Project");
      state.ResumeTiming();
      for (int i = 0; i < 100'000; ++i) t.Instantiate(w.runtime.scene(), project, false);
      // Timing stops before the block closes, so destroying the world and its two million objects
      // is not counted.
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["ns_per_instance"] =
      benchmark::Counter(100'000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Instantiate20ObjectTemplate)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tvx

BENCHMARK_MAIN();
