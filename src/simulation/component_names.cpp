#include "simulation/component_names.h"

namespace tvx {

std::string DisplayName(std::string_view kind) {
  struct Name {
    std::string_view type, shown;
  };
  static constexpr Name kNames[] = {
      {"ToggleButton", "Toggle switch"},
      {"OneBitMonitor", "Lamp"},
      {"LowConstant", "Constant 0"},
      {"HighConstant", "Constant 1"},
      {"Buffer", "Buffer"},
      {"Dff", "D flip-flop"},
      {"JKff", "JK flip-flop"},
      {"SRff", "SR flip-flop"},
      {"Tff", "T flip-flop"},
      {"OneBitFullAdder", "Full adder"},
      {"4X1MUX", "4:1 multiplexer"},
      {"4X1DEMUX", "1:4 demultiplexer"},
      {"BCDto7segmentDecoder", "BCD decoder"},
      {"RedSevenSegmentDisplay", "7-segment display"},
      {"Red8x8LedMatrixDisplay", "8x8 LED matrix"},
  };
  for (const Name& n : kNames)
    if (n.type == kind) return std::string(n.shown);
  if (kind.rfind("PulseGen", 0) == 0 && kind.size() > 10) {
    std::string f(kind.substr(8, kind.size() - 10));  // "0p2" of "PulseGen0p2Hz"
    for (char& ch : f)
      if (ch == 'p') ch = '.';
    return "Pulse " + f + " Hz";
  }
  return std::string(kind) + " gate";
}

const std::array<std::string_view, 28>& ComponentListOrder() {
  static constexpr std::array<std::string_view, 28> kOrder = {
      "ToggleButton", "HighConstant", "LowConstant", "PulseGen0p2Hz", "PulseGen0p5Hz", "PulseGen1Hz",
      "PulseGen2Hz", "PulseGen5Hz", "PulseGen10Hz", "AND", "OR", "NOT", "NAND", "NOR", "XOR", "XNOR", "Buffer",
      "Dff", "SRff", "JKff", "Tff", "OneBitFullAdder", "4X1MUX", "4X1DEMUX", "BCDto7segmentDecoder",
      "OneBitMonitor", "RedSevenSegmentDisplay", "Red8x8LedMatrixDisplay"};
  return kOrder;
}

}  // namespace tvx
