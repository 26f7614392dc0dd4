// The combinational kinds against their truth tables, each behaviour on a bare
// component (see KindBench): every input combination, as the row names the pins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/kind_bench.h"

namespace tvx::testing {
namespace {

// A kind's outputs as a function of its inputs, in row pin order: input bit i
// (most significant first) drives input pin i; outputs likewise.
struct TruthTable {
  const char* type;
  std::vector<std::string> inputs, outputs;
  unsigned (*fn)(unsigned in);
};

unsigned Bit(unsigned v, unsigned n, unsigned i) { return (v >> (n - 1 - i)) & 1u; }

const TruthTable kTables[] = {
    {"AND", {"A", "B"}, {"Y"}, [](unsigned v) { return unsigned(v == 3); }},
    {"OR", {"A", "B"}, {"Y"}, [](unsigned v) { return unsigned(v != 0); }},
    {"NAND", {"A", "B"}, {"Y"}, [](unsigned v) { return unsigned(v != 3); }},
    {"NOR", {"A", "B"}, {"Y"}, [](unsigned v) { return unsigned(v == 0); }},
    {"XOR", {"A", "B"}, {"Y"}, [](unsigned v) { return unsigned(v == 1 || v == 2); }},
    {"XNOR", {"A", "B"}, {"Y"}, [](unsigned v) { return unsigned(v == 0 || v == 3); }},
    {"NOT", {"A"}, {"Y"}, [](unsigned v) { return v ^ 1u; }},
    {"Buffer", {"A"}, {"Y"}, [](unsigned v) { return v; }},
    // Sum, CarryOut of A + B + CarryIn.
    {"OneBitFullAdder", {"A", "B", "CarryIn"}, {"Sum", "CarryOut"},
     [](unsigned v) {
       const unsigned sum = Bit(v, 3, 0) + Bit(v, 3, 1) + Bit(v, 3, 2);
       return ((sum & 1u) << 1) | (sum >> 1);
     }},
    // Y = D[S1 S0].
    {"4X1MUX", {"D0", "D1", "D2", "D3", "S0", "S1"}, {"Y"},
     [](unsigned v) {
       const unsigned sel = Bit(v, 6, 4) | (Bit(v, 6, 5) << 1);
       return Bit(v, 6, sel);
     }},
    // Y[S1 S0] = D, the others low.
    {"4X1DEMUX", {"D", "S0", "S1"}, {"Y0", "Y1", "Y2", "Y3"},
     [](unsigned v) {
       const unsigned sel = Bit(v, 3, 1) | (Bit(v, 3, 2) << 1);
       return Bit(v, 3, 0) << (3 - sel);
     }},
};

TEST(KindTruthTables, EveryInputCombination) {
  for (const TruthTable& t : kTables) {
    const unsigned n = static_cast<unsigned>(t.inputs.size()), m = static_cast<unsigned>(t.outputs.size());
    KindBench bench(t.type);
    for (unsigned v = 0; v < (1u << n); ++v) {
      for (unsigned i = 0; i < n; ++i) bench.Set(t.inputs[i], Bit(v, n, i) != 0);
      bench.Step();
      const unsigned want = t.fn(v);
      for (unsigned o = 0; o < m; ++o)
        EXPECT_EQ(bench.Get(t.outputs[o]), Bit(want, m, o) != 0) << t.type << " inputs " << v << " " << t.outputs[o];
    }
  }
}

}  // namespace
}  // namespace tvx::testing
