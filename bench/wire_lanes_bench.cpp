// Cost of laying out the drawn wires (lanes and junction dots) of a whole
// circuit: what the screen pays on a frame where some wire moved. N nets, each an
// output fanning out to three inputs in the next column, routed as the router
// routes them (halfway verticals), so many runs share lines.
#include <benchmark/benchmark.h>

#include <vector>

#include "wiring/wire_lanes.h"

namespace tvx {
namespace {

std::vector<LaneWire> Circuit(int nets) {
  std::vector<LaneWire> wires;
  constexpr int kRows = 40;
  for (int n = 0; n < nets; ++n) {
    const float x = 8.0f * static_cast<float>(n / kRows), y = 3.0f * static_cast<float>(n % kRows);
    for (int k = 0; k < 3; ++k) {
      const float tx = x + 6, ty = y + static_cast<float>(k) - 1 + 1.5f * static_cast<float>(n % 2);
      const float mid = (x + tx) * 0.5f;
      wires.push_back({static_cast<uint64_t>(n + 1), {{x, y}, {mid, y}, {mid, ty}, {tx, ty}}});
    }
  }
  return wires;
}

void BM_LayOutWires(benchmark::State& state) {
  const std::vector<LaneWire> wires = Circuit(static_cast<int>(state.range(0)));
  WireDrawing out;
  for (auto _ : state) {
    LayOutWires(wires, kDefaultLaneSpacing, out);
    benchmark::DoNotOptimize(out.polylines.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(wires.size()));
}
BENCHMARK(BM_LayOutWires)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tvx

BENCHMARK_MAIN();
