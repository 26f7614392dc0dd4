#pragma once
// One step of the edit history, kept as a difference: an edit changes a run of
// parts and a run of wires and leaves what comes before and after each run as it
// was, so a step holds only the runs it replaces (a move is one part; a deletion
// the part and the wires numbered after it).
#include <cstddef>
#include <vector>

#include "editing/compact_circuit.h"

namespace tvx {

struct CircuitChange {
  size_t partsBefore = 0, partsAfter = 0;  // parts kept at the front and at the back
  std::vector<CompactPart> parts;          // what goes between them
  size_t wiresBefore = 0, wiresAfter = 0;
  std::vector<CompactWire> wires;
  size_t bytes() const;  // about what it costs to keep
};

// What makes `to` out of `from`.
CircuitChange ChangeBetween(const CompactCircuit& from, const CompactCircuit& to);

// `from` with `change` made: `from` is the circuit the change was taken against
// (a circuit too short for what the change keeps gives what the change holds).
CompactCircuit Applied(const CompactCircuit& from, const CircuitChange& change);

}  // namespace tvx
