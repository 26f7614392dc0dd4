// The component list offers every catalogue kind exactly once, under a readable name.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "simulation/catalogue.h"
#include "simulation/component_names.h"

namespace tvx {
namespace {

// Checks the component list from two sides. Compared with the catalogue, it may hold no unknown,
// repeated or missing kind; compared with a written-out table, it must keep its order and wording.
// A new kind therefore needs a place in the list, a display name and a row in the table.
TEST(ComponentNames, ListOrderHoldsEveryCatalogueKindOnce) {
  std::set<std::string> listed;
  for (std::string_view t : ComponentListOrder()) {
    EXPECT_NE(FindCatalogueEntry(t), nullptr) << t;
    // The second member of insert's result is false when the type is already in the set.
    EXPECT_TRUE(listed.insert(std::string(t)).second) << t << " twice";
  }
  // Every entry is known and none repeats, so equal counts mean that no kind is left out.
  EXPECT_EQ(listed.size(), Catalogue().size());
}

// The list as people see it: every kind in its place, under its name.
TEST(ComponentNames, ListOrderAndReadableNames) {
  const std::pair<const char*, const char*> list[] = {
      {"ToggleButton", "Toggle switch"},
      {"HighConstant", "Constant 1"},
      {"LowConstant", "Constant 0"},
      {"PulseGen0p2Hz", "Pulse 0.2 Hz"},
      {"PulseGen0p5Hz", "Pulse 0.5 Hz"},
      {"PulseGen1Hz", "Pulse 1 Hz"},
      {"PulseGen2Hz", "Pulse 2 Hz"},
      {"PulseGen5Hz", "Pulse 5 Hz"},
      {"PulseGen10Hz", "Pulse 10 Hz"},
      {"AND", "AND gate"},
      {"OR", "OR gate"},
      {"NOT", "NOT gate"},
      {"NAND", "NAND gate"},
      {"NOR", "NOR gate"},
      {"XOR", "XOR gate"},
      {"XNOR", "XNOR gate"},
      {"Buffer", "Buffer"},
      {"Dff", "D flip-flop"},
      {"SRff", "SR flip-flop"},
      {"JKff", "JK flip-flop"},
      {"Tff", "T flip-flop"},
      {"OneBitFullAdder", "Full adder"},
      {"4X1MUX", "4:1 multiplexer"},
      {"4X1DEMUX", "1:4 demultiplexer"},
      {"BCDto7segmentDecoder", "BCD decoder"},
      {"OneBitMonitor", "Lamp"},
      {"RedSevenSegmentDisplay", "7-segment display"},
      {"Red8x8LedMatrixDisplay", "8x8 LED matrix"},
  };
  const auto order = ComponentListOrder();
  // Fatal, because the loop below indexes the table by positions in the order.
  ASSERT_EQ(order.size(), std::size(list));
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(order[i], list[i].first) << "entry " << i + 1;
    EXPECT_EQ(DisplayName(list[i].first), list[i].second) << list[i].first;
  }
  // An unknown type comes back unchanged as its own display name.
  EXPECT_EQ(DisplayName("NoSuchKind"), "NoSuchKind");
}

}  // namespace
}  // namespace tvx
