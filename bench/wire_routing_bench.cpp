// Per-frame cost of the wiring behaviours: routing one wire, and the Update of
// many wire objects and pin sprites in a scene. "allocs/frame" counts heap
// allocations during the measured frames; in steady state it should stay 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/debug_log.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "simulation/pin_records.h"
#include "wiring/line.h"
#include "wiring/line_generator_v2.h"
#include "wiring/pin_sprite_controller.h"
#include "wiring/routing.h"
#include "wiring/wire_template.h"
#include "wiring/editor_mode.h"
#include "alloc_counter.h"


namespace tvx {
namespace {

// Every shape in turn, from fixed ends.
void BM_RouteWire(benchmark::State& state) {
  const PinClearance right{PinSide::Right}, left{PinSide::Left}, up{PinSide::Up}, down{PinSide::Down};
  struct Ends {
    Vec3 T;
    PinClearance Mi;
  };
  // The loop's mask of 7 relies on this table holding exactly eight entries; adding or removing
  // one means changing the mask too.
  const Ends ends[] = {{{4, 2, 0}, left},  {{-4, -3, 0}, left}, {{-4, 3, 0}, left}, {{-3, -4, 0}, up},
                       {{3, 4, 0}, up},    {{3, -4, 0}, up},    {{3, 2, 0}, down},  {{-3, 5, 0}, down}};
  std::vector<Vec3> out;
  // Reserved before the timed loop, so a route of up to six points needs no growth of this vector
  // while it is being timed.
  out.reserve(6);
  size_t i = 0;
  for (auto _ : state) {
    // The mask wraps the index: iteration 8 takes entry 0 again, so the reported time is an
    // average over the mix of ends.
    const Ends& e = ends[i++ & 7];
    RouteWire({0, 0, 0}, e.T, right, e.Mi, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RouteWire);

// N wires, each from its own output pin to its own input pin, as the connection
// records leave them; then frames of Line::Update and PinSpriteController::Update.
struct WiredScene {
  // Declared before the runtime, which is given its address: members are destroyed in reverse
  // order, so the log outlives the runtime.
  DebugLog log;
  Runtime runtime{Platform{&log}};
  // Plain pointers into the loaded scene, filled by the scene builder; they own nothing.
  std::vector<Line*> lines;
  std::vector<PinSpriteController*> sprites;

  // The builder captures this, so the struct must stay at its address while the scene can be
  // built. Building it twice would append to both lists again.
  explicit WiredScene(int n) {
    runtime.RegisterScene("Bench", [this, n](Scene& s) {
      Object* controller = s.CreateObject("Controller");
      controller->Add<ModeV2>()->SelectedMode = "GenerateLine";
      Template wire = MakeWireTemplate();
      for (int i = 0; i < n; ++i) {
        // A grid of 100 wires per row: wire 250 has its output at (400, 6) and its input at (405,
        // 7).
        Object* out = MakePin(s, "OUTPUT", {static_cast<float>(i % 100) * 8, static_cast<float>(i / 100) * 3, 0});
        Object* in = MakePin(s, "INPUT", {static_cast<float>(i % 100) * 8 + 5, static_cast<float>(i / 100) * 3 + 1, 0});
        Object* w = wire.Instantiate(s, out, false);
        w->Get<Line>()->TargetPos = in;
        auto* gen = out->Get<LineGeneratorV2>();
        gen->Targets.Edit().push_back(w);
        // Two parents up from the hole, past P, is the component C. Pushed together with the wire
        // above, so both lists keep matching indices.
        gen->TargetVar.Edit().push_back(in->parent()->parent());
        in->Get<PinSpecification>()->isInputConnectedAnyOutput = "Yes";
        lines.push_back(w->Get<Line>());
      }
    });
    runtime.LoadSceneNow(0);
    // One frame runs here, so first-frame work stays out of the measured loops.
    runtime.Step(1.0 / 60);
  }

  // Builds C, P and PinHole as a chain and returns the hole; only C is given a position.
  Object* MakePin(Scene& s, const char* status, Vec3 at) {
    Object* component = s.CreateObject("C");
    component->SetLocalPosition(at);
    Object* pin = s.CreateObject("P", component);
    // Only the first letter decides: INPUT gives Left, anything else Right.
    pin->Add<PinMargins>()->PinDirection = status[0] == 'I' ? "Left" : "Right";
    Object* hole = s.CreateObject("PinHole", pin);
    hole->Add<Sprite>();
    hole->Add<PinSpecification>()->Status = status;
    hole->Add<LineGeneratorV2>();
    sprites.push_back(hole->Add<PinSpriteController>());
    return hole;
  }
};

void BM_LineUpdate(benchmark::State& state) {
  WiredScene scene(static_cast<int>(state.range(0)));
  for (Line* l : scene.lines) l->Update();  // reach steady state
  long allocations = 0, frames = 0;
  for (auto _ : state) {
    const long before = static_cast<long>(tvx::bench::AllocationCount());
    // Update is called directly instead of stepping the runtime, so no other class's work is
    // timed.
    for (Line* l : scene.lines) l->Update();
    allocations += static_cast<long>(tvx::bench::AllocationCount()) - before;
    ++frames;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["allocs/frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_LineUpdate)->Arg(1000)->Arg(100000);

void BM_PinSpriteUpdate(benchmark::State& state) {
  WiredScene scene(static_cast<int>(state.range(0)));
  long allocations = 0, frames = 0;
  for (auto _ : state) {
    const long before = static_cast<long>(tvx::bench::AllocationCount());
    for (PinSpriteController* p : scene.sprites) p->Update();
    allocations += static_cast<long>(tvx::bench::AllocationCount()) - before;
    ++frames;
  }
  // Both ends of a wire add a sprite, so 1000 wires count as 2000 items per iteration, while
  // allocs/frame stays a figure for the whole frame.
  state.SetItemsProcessed(state.iterations() * static_cast<long>(scene.sprites.size()));
  state.counters["allocs/frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_PinSpriteUpdate)->Arg(1000)->Arg(100000);

}  // namespace
}  // namespace tvx

BENCHMARK_MAIN();
