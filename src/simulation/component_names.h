#pragma once
// How the component kinds are shown to people: a readable name per type name, and
// the order of the component list (sources, gates, storage, blocks, outputs), both
// from the kind table.
#include <span>
#include <string>
#include <string_view>

namespace tvx {

// "JKff" → "JK flip-flop", "PulseGen0p2Hz" → "Pulse 0.2 Hz", "AND" → "AND gate".
// A type name outside the catalogue is shown as it is.
std::string DisplayName(std::string_view typeName);

// Every catalogue type name once, in the order a person looks for them.
std::span<const std::string_view> ComponentListOrder();

}  // namespace tvx
