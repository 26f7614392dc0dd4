#pragma once
// What copy puts on the clipboard and paste takes from it: some parts and the
// wires among them, as the text of a project file (so a copy pastes into another
// project, survives the app through the system clipboard and reads in a text
// editor).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "editing/circuit_snapshot.h"
#include "editing/compact_circuit.h"
#include "platform/math.h"

namespace tvx {

class Object;

// The parts of `snapshot` that are in `parts` (in snapshot order) and every wire
// whose two ends are among them, renumbered; named and seen as the snapshot.
ProjectDocument FragmentOf(const CircuitSnapshot& snapshot, const std::vector<Object*>& parts);
// The same fragment from the circuit as the edit history keeps it (`memo` names
// the object of each part), under the name and camera of `header`: only the
// parts copied become records.
ProjectDocument FragmentOf(const CompactCircuit& circuit, const CaptureMemo& memo, const std::vector<Object*>& parts,
                           const ProjectDocument& header);

struct FragmentLimits {
  size_t maxBytes = 16u << 20;
  size_t maxParts = 100000;
};

struct ParsedFragment {
  ProjectDocument document;
  std::string refusal;  // plain words for the user; empty when the text is a fragment
  bool ok() const { return refusal.empty(); }
};

// Reads clipboard text as a fragment: a project text that reads completely, holds
// at least one part, only kinds of the catalogue, and wires whose ends name its
// own parts.
ParsedFragment ParseFragment(std::string_view text, const FragmentLimits& limits = {});

// The middle of the parts' positions.
Vec2 FragmentCentre(const ProjectDocument& fragment);
// Moves every part by (dx, dy).
void MoveFragment(ProjectDocument& fragment, float dx, float dy);

}  // namespace tvx
