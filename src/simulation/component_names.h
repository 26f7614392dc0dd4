#pragma once
// How the component kinds are shown to people: a readable name per type name, and
// the order of the component list (sources, gates, storage, blocks, outputs).
#include <array>
#include <string>
#include <string_view>

namespace tvx {

// "JKff" → "JK flip-flop", "PulseGen0p2Hz" → "Pulse 0.2 Hz", "AND" → "AND gate".
std::string DisplayName(std::string_view typeName);

// Every catalogue type name once, in the order a person looks for them.
const std::array<std::string_view, 28>& ComponentListOrder();

}  // namespace tvx
