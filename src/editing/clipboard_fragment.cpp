/*
 * Turns chosen parts of a circuit into a small project document of their own, and checks pasted
 * text before it is accepted as one. Both ways of building a fragment walk the whole circuit in
 * section order, keep the chosen parts, and note each one's new section so that the wires can be
 * rewritten to match. Parsing stops at the first failed check and gives a refusal in place of a
 * document. The centre and move helpers work on the part positions of a finished fragment.
 */
#include "editing/clipboard_fragment.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "simulation/catalogue.h"

namespace tvx {

namespace {
// A document with the name and camera of `header` and nothing in it.
ProjectDocument EmptyLike(const ProjectDocument& header) {
  ProjectDocument d;
  d.name = header.name;
  d.cameraX = header.cameraX;
  d.cameraY = header.cameraY;
  d.cameraZ = header.cameraZ;
  d.cameraSize = header.cameraSize;
  return d;
}
}  // namespace

ProjectDocument FragmentOf(const CircuitSnapshot& snapshot, const std::vector<Object*>& parts) {
  ProjectDocument fragment = EmptyLike(snapshot.document);
  // Keys and values are section numbers as decimal text, the form wire ends take in a record. With
  // sections 2 and 5 copied, "2" maps to "0" and "5" to "1", so a wire from "5" to "2" becomes one
  // from "1" to "0".
  std::unordered_map<std::string, std::string> renumbered;  // snapshot section -> fragment section
  for (size_t i = 0; i < snapshot.components.size(); ++i) {
    if (std::find(parts.begin(), parts.end(), snapshot.components[i]) == parts.end()) continue;
    renumbered.emplace(std::to_string(i), std::to_string(fragment.components.size()));
    fragment.components.push_back(snapshot.document.components[i]);
  }
  for (const WireRecord& w : snapshot.document.wires) {
    const auto from = renumbered.find(w.from), to = renumbered.find(w.target);
    if (from == renumbered.end() || to == renumbered.end()) continue;
    fragment.wires.push_back({from->second, w.fromChild, to->second, w.targetChild});
  }
  return fragment;
}

ProjectDocument FragmentOf(const CompactCircuit& circuit, const CaptureMemo& memo, const std::vector<Object*>& parts,
                           const ProjectDocument& header) {
  ProjectDocument fragment = EmptyLike(header);
  // Sorted for the binary search below; the fragment's order still comes from the circuit, not
  // from this list.
  std::vector<const Object*> copied(parts.begin(), parts.end());
  std::sort(copied.begin(), copied.end());
  constexpr uint32_t kLeft = ~uint32_t{0};
  std::vector<uint32_t> renumbered(circuit.parts.size(), kLeft);  // section -> fragment section
  // circuit.parts and memo.parts run in parallel: entry i of the memo names the object behind part
  // i.
  for (size_t i = 0; i < circuit.parts.size() && i < memo.parts.size(); ++i) {
    if (!std::binary_search(copied.begin(), copied.end(), memo.parts[i].object)) continue;
    renumbered[i] = static_cast<uint32_t>(fragment.components.size());
    fragment.components.push_back(RecordOf(circuit.parts[i]));
  }
  for (const CompactWire& w : circuit.wires) {
    // Checked first because the ends index renumbered directly on the next line.
    if (w.from >= renumbered.size() || w.target >= renumbered.size()) continue;
    if (renumbered[w.from] == kLeft || renumbered[w.target] == kLeft) continue;
    fragment.wires.push_back(RecordOf(w, renumbered[w.from], renumbered[w.target]));
  }
  return fragment;
}

ParsedFragment ParseFragment(std::string_view text, const FragmentLimits& limits) {
  ParsedFragment parsed;
  const char* notCircuit = "The clipboard does not hold parts of a circuit";
  // Comes before the parse, so oversized text is never read.
  if (text.size() > limits.maxBytes) {
    parsed.refusal = "The clipboard holds too much text to paste";
    return parsed;
  }
  ProjectReadResult read = ReadProjectText(text);
  if (!read.ok() || read.document.components.empty()) {
    parsed.refusal = notCircuit;
    return parsed;
  }
  if (read.document.components.size() > limits.maxParts) {
    parsed.refusal = "The clipboard holds more parts than can be pasted at once";
    return parsed;
  }
  // Positions a user could have made: finite, and not beyond any reach.
  constexpr float kFar = 1e6f;
  // The finite test is needed beside the range test: a NaN compares false with kFar and would
  // pass.
  for (const ComponentRecord& c : read.document.components)
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z) || std::fabs(c.x) > kFar ||
        std::fabs(c.y) > kFar || std::fabs(c.z) > kFar) {
      parsed.refusal = notCircuit;
      return parsed;
    }
  for (const ComponentRecord& c : read.document.components)
    if (FindCatalogueEntry(c.type) == nullptr) {
      parsed.refusal = "The clipboard holds a part of a kind this version does not know";
      return parsed;
    }
  const size_t n = read.document.components.size();
  for (const WireRecord& w : read.document.wires)
    if (!SectionNumber(w.from, n) || !SectionNumber(w.target, n)) {
      parsed.refusal = notCircuit;
      return parsed;
    }
  // Filled only after every check has passed, so a refusal comes with an empty document.
  parsed.document = std::move(read.document);
  return parsed;
}

Vec2 FragmentCentre(const ProjectDocument& fragment) {
  if (fragment.components.empty()) return {};
  float x0 = fragment.components[0].x, x1 = x0, y0 = fragment.components[0].y, y1 = y0;
  for (const ComponentRecord& c : fragment.components) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  // The middle of the bounding box, not the average: x values 0, 1 and 10 give 5.
  return {(x0 + x1) / 2, (y0 + y1) / 2};
}

void MoveFragment(ProjectDocument& fragment, float dx, float dy) {
  // Wires name their parts by section, not position, so they need no change.
  for (ComponentRecord& c : fragment.components) {
    c.x += dx;
    c.y += dy;
  }
}

}  // namespace tvx
