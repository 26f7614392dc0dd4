// The cost of one simulated frame for generated circuits of 1k to 1M components.
//
//   BM_SimulationFrame  every component behaviour's frame pass and every output pin
//                       hole's transport pass, called as the runtime calls them
//                       (no wire routing, pin sprites or other runtime work)
//   BM_ComponentPasses  only the component behaviours' passes
//   BM_TransportPasses  only the transport passes
//   BM_RuntimeFrame     a whole Runtime::Step of the same scene, for reference:
//                       adds wire routing, pin sprites, fixed steps and timers
//   BM_FlatArrayFloor   the same gates and wires as plain arrays: the floor
//
// Circuits mix the catalogue's kinds (mostly two-input gates), every input pin fed
// by one wire from a random output pin (feedback included), built once per size.
// Counters: ns_per_component (per frame), allocs_per_frame (heap allocations in
// the measured loop; steady state should be 0), bytes_per_component (resident
// memory of the scene / component count).
//
// The scene's objects are spread over gigabytes at 1M components, so the passes
// are bound by memory latency and TLB misses; running with transparent huge pages
// for the heap (GLIBC_TUNABLES=glibc.malloc.hugetlb=1) shows how much of it is
// the TLB.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "workspace/workspace_scene.h"
#include "platform/debug_log.h"
#include "platform/drawing.h"
#include "platform/watched.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "components/component_templates.h"
#include "simulation/catalogue.h"
#include "simulation/component_factory.h"
#include "simulation/pin_records.h"
#include "wiring/send_pin_state_v2.h"
#include "wiring/line_generator_v2.h"
#include "alloc_counter.h"
#include "resident_memory.h"

// ---- counting heap allocations ----

namespace tvx {
namespace {

constexpr double kFrame = 1.0 / 60;

// ---- the circuit plan, shared by the scene and the flat arrays ----

enum class Kind : uint8_t { And, Or, Nand, Nor, Xor, Xnor, Not, Buffer, Mux, Adder, Dff, Demux, Toggle, High, Clock1Hz, Monitor };

struct KindInfo {
  Kind kind;
  const char* type;
  int weight;  // share in the mix
};
constexpr KindInfo kMix[] = {
    {Kind::And, "AND", 14},         {Kind::Or, "OR", 14},         {Kind::Nand, "NAND", 12},
    {Kind::Nor, "NOR", 10},         {Kind::Xor, "XOR", 10},       {Kind::Xnor, "XNOR", 6},
    {Kind::Not, "NOT", 12},         {Kind::Buffer, "Buffer", 4},  {Kind::Mux, "4X1MUX", 3},
    {Kind::Adder, "OneBitFullAdder", 4}, {Kind::Dff, "Dff", 4},   {Kind::Demux, "4X1DEMUX", 2},
    {Kind::Toggle, "ToggleButton", 1}, {Kind::High, "HighConstant", 1}, {Kind::Clock1Hz, "PulseGen1Hz", 2},
    {Kind::Monitor, "OneBitMonitor", 1},
};

struct Plan {
  std::vector<uint8_t> mixIndex;   // per component: index into kMix
  std::vector<uint32_t> firstIn;   // per component: first global input pin
  std::vector<uint32_t> firstOut;  // per component: first global output pin
  std::vector<uint32_t> source;    // per global input pin: the global output pin feeding it
  uint32_t inputs = 0, outputs = 0;
};

uint64_t Next(uint64_t& s) {
  s = s * 6364136223846793005ull + 1442695040888963407ull;
  return s >> 33;
}

Plan MakePlan(size_t n) {
  int total = 0;
  for (const auto& k : kMix) total += k.weight;
  Plan p;
  uint64_t seed = 12345;
  for (size_t i = 0; i < n; ++i) {
    int pick = static_cast<int>(Next(seed) % static_cast<uint64_t>(total));
    uint8_t m = 0;
    while (pick >= kMix[m].weight) pick -= kMix[m++].weight;
    const CatalogueEntry* e = FindCatalogueEntry(kMix[m].type);
    p.mixIndex.push_back(m);
    p.firstIn.push_back(p.inputs);
    p.firstOut.push_back(p.outputs);
    p.inputs += static_cast<uint32_t>(e->inputPins.size());
    p.outputs += static_cast<uint32_t>(e->outputPins.size());
  }
  p.source.resize(p.inputs);
  for (auto& s : p.source) s = static_cast<uint32_t>(Next(seed) % p.outputs);
  return p;
}

// ---- the scene ----

struct World {
  size_t n = 0;
  DebugLog log;  // no sinks: lines go nowhere
  ComponentTemplates templates = MakeComponentTemplates();
  Runtime runtime{Platform{&log}};
  std::vector<ObjRef> components;
  std::vector<Behaviour*> frameBehaviours;  // the kinds' behaviours with a frame pass
  std::vector<Behaviour*> transports;       // SendPinStateV2 of every output pin hole
  size_t bytes = 0;
  size_t wires = 0;
};

std::unique_ptr<World> BuildWorld(size_t n) {
  const size_t before = bench::ResidentBytes();
  auto w = std::make_unique<World>();
  w->n = n;
  World* raw = w.get();
  w->runtime.RegisterScene("Workspace", [raw](Scene& s) { BuildWorkspaceBase(s, raw->templates); });
  w->runtime.LoadSceneNow(0);
  Scene& scene = w->runtime.scene();
  const Plan plan = MakePlan(n);

  std::vector<Object*> inHoles, outHoles;
  inHoles.reserve(plan.inputs);
  outHoles.reserve(plan.outputs);
  const int side = static_cast<int>(std::sqrt(static_cast<double>(n))) + 1;
  for (size_t i = 0; i < n; ++i) {
    const float x = static_cast<float>(static_cast<int>(i) % side) * 8;
    const float y = static_cast<float>(static_cast<int>(i) / side) * 10;
    Object* c = GenerateCompo(scene, w->templates, w->components, kMix[plan.mixIndex[i]].type, x, y, 0);
    const CatalogueEntry* e = FindCatalogueEntry(kMix[plan.mixIndex[i]].type);
    for (auto name : e->inputPins) inHoles.push_back(c->FindChild(name)->FindChild("PinHole"));
    for (auto name : e->outputPins) outHoles.push_back(c->FindChild(name)->FindChild("PinHole"));
  }
  for (uint32_t i = 0; i < plan.inputs; ++i) {
    Object* from = outHoles[plan.source[i]];
    from->Get<LineGeneratorV2>()->GenerateWireObject(inHoles[i]);
    inHoles[i]->Get<PinSpecification>()->isInputConnectedAnyOutput = "Yes";
  }
  w->wires = plan.inputs;
  // The behaviours the runtime would call in a frame pass, in its order.
  // The kind's behaviour follows the body sprite on every component; the toggle
  // button has no frame pass.
  for (size_t i = 0; i < n; ++i)
    if (kMix[plan.mixIndex[i]].kind != Kind::Toggle) w->frameBehaviours.push_back(w->components[i]->behaviours()[1].get());
  for (Object* h : outHoles) w->transports.push_back(h->Get<SendPinStateV2>());
  // Start everything and let the first frames allocate what they keep.
  for (int i = 0; i < 3; ++i) w->runtime.Step(kFrame);
  w->bytes = bench::ResidentBytes() - before;
  return w;
}

// One world at a time: the benchmarks of one size run back to back and share it.
std::unique_ptr<World>& CurrentWorld() {
  static std::unique_ptr<World> current;
  return current;
}
World& WorldOf(size_t n) {
  auto& current = CurrentWorld();
  if (!current || current->n != n) {
    current.reset();
    current = BuildWorld(n);
  }
  return *current;
}

void Report(benchmark::State& state, size_t n, uint64_t allocations) {
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_SimulationFrame(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  World& w = WorldOf(n);
  const uint64_t before = tvx::bench::AllocationCount();
  for (auto _ : state) {
    for (Behaviour* b : w.frameBehaviours) b->Update();
    for (Behaviour* t : w.transports) t->Update();
  }
  Report(state, n, tvx::bench::AllocationCount() - before);
  state.counters["bytes_per_component"] = static_cast<double>(w.bytes) / static_cast<double>(n);
  state.counters["wires_per_component"] = static_cast<double>(w.wires) / static_cast<double>(n);
}

// The two halves of BM_SimulationFrame apart.
void BM_ComponentPasses(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  World& w = WorldOf(n);
  const uint64_t before = tvx::bench::AllocationCount();
  for (auto _ : state)
    for (Behaviour* b : w.frameBehaviours) b->Update();
  Report(state, n, tvx::bench::AllocationCount() - before);
}

void BM_TransportPasses(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  World& w = WorldOf(n);
  const uint64_t before = tvx::bench::AllocationCount();
  for (auto _ : state)
    for (Behaviour* t : w.transports) t->Update();
  Report(state, n, tvx::bench::AllocationCount() - before);
}

void BM_RuntimeFrame(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  World& w = WorldOf(n);
  const uint64_t before = tvx::bench::AllocationCount();
  const uint64_t edits = WatchedEdits::count, sprites = SpriteIdEdits::others;
  for (auto _ : state) w.runtime.Step(kFrame);
  Report(state, n, tvx::bench::AllocationCount() - before);
  // Lamps and switches change sprite ids as the circuit runs; wiring records
  // should see no writes in a running circuit.
  const auto perFrame = [&](uint64_t d) { return static_cast<double>(d) / static_cast<double>(state.iterations()); };
  state.counters["watched_edits_per_frame"] = perFrame(WatchedEdits::count - edits);
  state.counters["sprite_id_writes_per_frame"] = perFrame(SpriteIdEdits::others - sprites);
}

// ---- the floor: the same circuit as flat arrays ----

struct Flat {
  std::vector<uint8_t> kind;  // per component: Kind
  std::vector<uint32_t> firstIn, firstOut;
  std::vector<uint8_t> in, out;       // levels of every input and output pin
  std::vector<uint8_t> state;         // per component: last clock (Dff)
  std::vector<uint32_t> wireStart;    // per output: its wires in wireTarget
  std::vector<uint32_t> wireTarget;   // input pin of each wire, grouped by source output
  uint8_t clock1Hz = 0;
};

Flat MakeFlat(size_t n) {
  const Plan plan = MakePlan(n);
  Flat f;
  for (uint8_t m : plan.mixIndex) f.kind.push_back(static_cast<uint8_t>(kMix[m].kind));
  f.firstIn = plan.firstIn;
  f.firstOut = plan.firstOut;
  f.in.assign(plan.inputs, 0);
  f.out.assign(plan.outputs, 0);
  f.state.assign(n, 0);
  std::vector<uint32_t> count(plan.outputs + 1, 0);
  for (uint32_t s : plan.source) ++count[s + 1];
  for (size_t i = 1; i < count.size(); ++i) count[i] += count[i - 1];
  f.wireStart = count;
  f.wireTarget.resize(plan.inputs);
  std::vector<uint32_t> fill(count.begin(), count.end() - 1);
  for (uint32_t i = 0; i < plan.inputs; ++i) f.wireTarget[fill[plan.source[i]]++] = i;
  return f;
}

void FlatFrame(Flat& f) {
  const size_t n = f.kind.size();
  const uint8_t* in = f.in.data();
  uint8_t* out = f.out.data();
  for (size_t c = 0; c < n; ++c) {
    const uint8_t* i = in + f.firstIn[c];
    uint8_t* o = out + f.firstOut[c];
    switch (static_cast<Kind>(f.kind[c])) {
      case Kind::And: o[0] = i[0] & i[1]; break;
      case Kind::Or: o[0] = i[0] | i[1]; break;
      case Kind::Nand: o[0] = !(i[0] & i[1]); break;
      case Kind::Nor: o[0] = !(i[0] | i[1]); break;
      case Kind::Xor: o[0] = i[0] ^ i[1]; break;
      case Kind::Xnor: o[0] = !(i[0] ^ i[1]); break;
      case Kind::Not: o[0] = !i[0]; break;
      case Kind::Buffer: o[0] = i[0]; break;
      case Kind::Mux: o[0] = i[i[4] + 2 * i[5]]; break;
      case Kind::Adder: {
        const int h = i[0] + i[1] + i[2];
        o[0] = h & 1;
        o[1] = h >= 2;
        break;
      }
      case Kind::Dff: {
        const bool set = i[1], reset = i[2];
        if (set && !reset) o[0] = 1, o[1] = 0;
        else if (!set && reset) o[0] = 0, o[1] = 1;
        if (i[3] && !f.state[c] && !set && !reset) o[1] = !i[0], o[0] = i[0];
        f.state[c] = i[3];
        break;
      }
      case Kind::Demux: {
        const int s = i[1] + 2 * i[2];
        for (int y = 0; y < 4; ++y) o[y] = y == s && i[0];
        break;
      }
      case Kind::Toggle: break;
      case Kind::High: o[0] = 1; break;
      case Kind::Clock1Hz: o[0] = f.clock1Hz; break;
      case Kind::Monitor: break;
    }
  }
  uint8_t* inw = f.in.data();
  for (size_t s = 0; s + 1 < f.wireStart.size(); ++s) {
    const uint8_t level = out[s];
    for (uint32_t k = f.wireStart[s]; k < f.wireStart[s + 1]; ++k) inw[f.wireTarget[k]] = level;
  }
}

void BM_FlatArrayFloor(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  Flat f = MakeFlat(n);
  uint64_t frame = 0;
  const uint64_t before = tvx::bench::AllocationCount();
  for (auto _ : state) {
    f.clock1Hz = ((++frame / 30) & 1) == 0;
    FlatFrame(f);
    benchmark::DoNotOptimize(f.out.data());
  }
  Report(state, n, tvx::bench::AllocationCount() - before);
}

}  // namespace
}  // namespace tvx

int main(int argc, char** argv) {
  using namespace tvx;
  // Registered per size so that the two scene benchmarks of one size share a world.
  for (long n : {1'000L, 10'000L, 100'000L, 1'000'000L}) {
    benchmark::RegisterBenchmark("BM_SimulationFrame", BM_SimulationFrame)->Arg(n)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ComponentPasses", BM_ComponentPasses)->Arg(n)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_TransportPasses", BM_TransportPasses)->Arg(n)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RuntimeFrame", BM_RuntimeFrame)->Arg(n)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FlatArrayFloor", BM_FlatArrayFloor)->Arg(n)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  CurrentWorld().reset();  // before the runtime's own statics go
  benchmark::Shutdown();
  return 0;
}
