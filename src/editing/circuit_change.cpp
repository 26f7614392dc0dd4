/*
 * Stores the step from one circuit to another as the records that differ, plus how many to keep at
 * each end. ChangeBetween builds it and Applied replays it on the same starting circuit. Replaced
 * records are not kept, so going back needs a change made the other way round.
 */
#include "editing/circuit_change.h"

#include <algorithm>
#include <cstring>

namespace tvx {

namespace {

template <class Record>
bool Same(const Record& a, const Record& b) {
  // Compares raw bytes, so records that differ only in padding count as different; that lengthens
  // the run but not the result.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The run of `to` that differs from `from`, with the lengths kept around it.
template <class Record>
void Run(const std::vector<Record>& from, const std::vector<Record>& to, size_t& before, size_t& after,
         std::vector<Record>& run) {
  const size_t most = std::min(from.size(), to.size());
  before = 0;
  while (before < most && Same(from[before], to[before])) ++before;
  // Stopping at `most - before` keeps the two ends from overlapping: from A A to A A A gives
  // before 2, after 0 and the run A.
  after = 0;
  while (after < most - before && Same(from[from.size() - 1 - after], to[to.size() - 1 - after])) ++after;
  run.assign(to.begin() + static_cast<std::ptrdiff_t>(before), to.end() - static_cast<std::ptrdiff_t>(after));
}

template <class Record>
std::vector<Record> Joined(const std::vector<Record>& from, size_t before, size_t after,
                           const std::vector<Record>& run) {
  // Keeps the iterators below inside `from` when it is shorter than the change expects.
  if (before + after > from.size()) return run;
  std::vector<Record> out;
  out.reserve(before + run.size() + after);
  out.insert(out.end(), from.begin(), from.begin() + static_cast<std::ptrdiff_t>(before));
  out.insert(out.end(), run.begin(), run.end());
  out.insert(out.end(), from.end() - static_cast<std::ptrdiff_t>(after), from.end());
  return out;
}

}  // namespace

size_t CircuitChange::bytes() const {
  return sizeof *this + parts.capacity() * sizeof(CompactPart) + wires.capacity() * sizeof(CompactWire);
}

CircuitChange ChangeBetween(const CompactCircuit& from, const CompactCircuit& to) {
  CircuitChange change;
  Run(from.parts, to.parts, change.partsBefore, change.partsAfter, change.parts);
  Run(from.wires, to.wires, change.wiresBefore, change.wiresAfter, change.wires);
  return change;
}

CompactCircuit Applied(const CompactCircuit& from, const CircuitChange& change) {
  CompactCircuit out;
  out.parts = Joined(from.parts, change.partsBefore, change.partsAfter, change.parts);
  out.wires = Joined(from.wires, change.wiresBefore, change.wiresAfter, change.wires);
  return out;
}

}  // namespace tvx
