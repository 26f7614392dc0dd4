// Multiplexer, demultiplexer and full adder: truth tables, and adders in a chain.
#include <gtest/gtest.h>

#include <string>

#include "support/workspace_fixture.h"

namespace tvx {
namespace {

using testing::Workspace;

// The selects form a two-bit number with S1 as the high bit, so selected = 2 * s1 + s0: S1 = 1, S0
// = 0 gives 2.
struct SelectRow {
  bool s1, s0;
  int selected;  // the data input (MUX) or output (DEMUX) the selects pick
};
constexpr SelectRow kSelects[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 2}, {1, 1, 3}};

TEST(Multiplexer, PassesTheSelectedDataInput) {
  // Bit d of a pattern drives input Dd. The one-hot patterns tell the inputs apart: with 2
  // selected, 0b0100 must give high and 0b1000 low. The same mux runs through all rows, so a level
  // left over from an earlier row would show.
  constexpr int kDataPatterns[] = {0b0000, 0b0001, 0b0010, 0b0100, 0b1000, 0b1111, 0b0110};
  Workspace ws;
  Object* mux = ws.Place("4X1MUX");
  ws.Step();
  EXPECT_FALSE(ws.Level(mux, "Y"));  // fresh: D0 selected, and low
  for (const auto& row : kSelects) {
    for (int data : kDataPatterns) {
      for (int d = 0; d < 4; ++d) ws.SetLevel(mux, "D" + std::to_string(d), ((data >> d) & 1) != 0);
      ws.SetLevel(mux, "S0", row.s0);
      ws.SetLevel(mux, "S1", row.s1);
      ws.Step();
      EXPECT_EQ(ws.Level(mux, "Y"), ((data >> row.selected) & 1) != 0)
          << "S1 S0 = " << row.s1 << row.s0 << ", data " << data;
    }
  }
}

TEST(Demultiplexer, RoutesDataToTheSelectedOutputOnly) {
  Workspace ws;
  Object* demux = ws.Place("4X1DEMUX");
  // High data runs first on the same demux, so the low pass also proves that an output driven high
  // earlier drops again.
  for (bool data : {true, false}) {
    for (const auto& row : kSelects) {
      ws.SetLevel(demux, "D", data);
      ws.SetLevel(demux, "S0", row.s0);
      ws.SetLevel(demux, "S1", row.s1);
      ws.Step();
      for (int y = 0; y < 4; ++y)
        EXPECT_EQ(ws.Level(demux, "Y" + std::to_string(y)), data && y == row.selected)
            << "data " << data << ", S1 S0 = " << row.s1 << row.s0 << ", Y" << y;
    }
  }
}

TEST(FullAdder, TruthTable) {
  struct Row {
    bool a, b, cin, sum, cout;
  };
  // Each row satisfies a + b + cin = sum + 2 * cout; for example 1 + 1 + 0 = 2 gives sum 0, cout
  // 1.
  constexpr Row kRows[] = {
      {0, 0, 0, 0, 0}, {0, 0, 1, 1, 0}, {0, 1, 0, 1, 0}, {0, 1, 1, 0, 1},
      {1, 0, 0, 1, 0}, {1, 0, 1, 0, 1}, {1, 1, 0, 0, 1}, {1, 1, 1, 1, 1},
  };
  Workspace ws;
  Object* adder = ws.Place("OneBitFullAdder");
  for (const auto& r : kRows) {
    ws.SetLevel(adder, "A", r.a);
    ws.SetLevel(adder, "B", r.b);
    ws.SetLevel(adder, "CarryIn", r.cin);
    ws.Step();
    EXPECT_EQ(ws.Level(adder, "Sum"), r.sum) << r.a << r.b << r.cin;
    EXPECT_EQ(ws.Level(adder, "CarryOut"), r.cout) << r.a << r.b << r.cin;
  }
}

// Two adders through carry out → carry in add two two-bit numbers once settled.
TEST(FullAdder, ChainAddsTwoBitNumbers) {
  struct Sum {
    int a, b;
  };
  // The pairs differ in their carries: 3+1 carries out of both adders, 2+3 only out of bit1, 1+1
  // only out of bit0, and 0+2 out of neither.
  for (Sum s : {Sum{3, 1}, Sum{2, 3}, Sum{1, 1}, Sum{0, 2}}) {
    Workspace ws;
    Object* high = ws.Place("HighConstant", {-8, 0, 0});
    Object* low = ws.Place("LowConstant", {-8, 6, 0});
    Object* bit0 = ws.Place("OneBitFullAdder", {0, 0, 0});
    Object* bit1 = ws.Place("OneBitFullAdder", {0, 6, 0});
    // Picks the constant for one bit of a number; each constant may feed several inputs.
    auto source = [&](int number, int bit) { return ((number >> bit) & 1) != 0 ? high : low; };
    ASSERT_NE(ws.Wire(source(s.a, 0), "Out", bit0, "A"), nullptr);
    ASSERT_NE(ws.Wire(source(s.b, 0), "Out", bit0, "B"), nullptr);
    ASSERT_NE(ws.Wire(low, "Out", bit0, "CarryIn"), nullptr);
    ASSERT_NE(ws.Wire(source(s.a, 1), "Out", bit1, "A"), nullptr);
    ASSERT_NE(ws.Wire(source(s.b, 1), "Out", bit1, "B"), nullptr);
    ASSERT_NE(ws.Wire(bit0, "CarryOut", bit1, "CarryIn"), nullptr);
    // Three stages in a row, constant, bit0 and bit1, at up to two frames each for a part and its
    // wire.
    ws.Step(6);
    const int total = s.a + s.b;
    EXPECT_EQ(ws.Level(bit0, "Sum"), (total & 1) != 0) << s.a << "+" << s.b;
    EXPECT_EQ(ws.Level(bit1, "Sum"), (total & 2) != 0) << s.a << "+" << s.b;
    // The last carry is the sum's third bit: 3+1 = 4 leaves both Sum pins low and only this one
    // high.
    EXPECT_EQ(ws.Level(bit1, "CarryOut"), (total & 4) != 0) << s.a << "+" << s.b;
  }
}

}  // namespace
}  // namespace tvx
