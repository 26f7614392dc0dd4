#pragma once
// A selection's truth table: every combination of its toggle switches, run on a
// copy of the selected parts in a runtime and workspace scene of its own (the
// user's circuit is never touched) until every level has stopped changing.
#include <string>
#include <vector>

#include "storage/project_format.h"

namespace tvx {

struct ComponentTemplates;

struct TruthTable {
  static constexpr size_t kMaxInputs = 8;

  std::vector<std::string> inputs;   // the toggle switches' outputs, "0/Out"
  std::vector<std::string> outputs;  // the lamps' inputs, or the outputs that feed nothing selected
  // One row per combination, inputs counting up in binary (the first input the
  // most significant): the outputs' levels, '0' or '1'.
  std::vector<std::string> rows;
  // Why there is no table, in plain words; empty when there is one.
  std::string refusal;
  bool ok() const { return refusal.empty(); }
};

// `names`: what each part of `fragment` is called in the user's circuit (its
// number there); missing ones are named by their place in the fragment.
// `maxFrames`: how long one combination may take to settle.
TruthTable ComputeTruthTable(const ProjectDocument& fragment, const ComponentTemplates& templates,
                             const std::vector<std::string>& names = {}, int maxFrames = 0);

// The table as text, one line per row: "A B | Y" headed by the names.
std::string TruthTableText(const TruthTable& table);

}  // namespace tvx
