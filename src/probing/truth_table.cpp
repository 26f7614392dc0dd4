/*
 * Works out a truth table by simulation and prints it as text. ComputeTruthTable first turns away
 * selections it cannot tabulate, then builds the parts in a private runtime, finds the level
 * objects of the inputs and outputs, and for each combination sets the inputs and steps until the
 * levels rest. Refusals come back as text in the table, not as errors, so a caller looks at ok()
 * before the rows. Component indices tie it together: fragment.components, the copied parts and
 * the names share one order.
 */
#include "probing/truth_table.h"

#include <algorithm>
#include <set>

#include "editing/circuit_snapshot.h"
#include "names/app_names.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "simulation/catalogue.h"
#include "simulation/pin_records.h"
#include "workspace/workspace_scene.h"

namespace tvx {

namespace {

constexpr double kFrame = 1.0 / 60;
// Levels unchanged over this many frames in a row count as settled.
constexpr int kQuietFrames = 3;

// An unknown type counts as a Buffer, so Toggle and Monitor come only from a found entry; that is
// why the code below uses such entries without a null check.
KindArt ArtOf(const ComponentRecord& record) {
  const CatalogueEntry* entry = FindCatalogueEntry(record.type);
  return entry != nullptr ? entry->art : KindArt::Buffer;
}

// Null when any link from component to pin to hole is missing; ComputeTruthTable checks for that
// once, after collecting.
PinState* LevelOf(Object* component, std::string_view pin) {
  Object* p = component != nullptr ? component->FindChild(pin) : nullptr;
  Object* hole = p != nullptr ? p->FindChild(kPinHoleName) : nullptr;
  return hole != nullptr ? hole->Get<PinState>() : nullptr;
}

// Every pin level of the copy, in a fixed order.
std::vector<bool> AllLevels(const std::vector<Object*>& parts) {
  std::vector<bool> levels;
  for (Object* c : parts)
    for (Object* pin : c->children())
      if (Object* hole = pin->FindChild(kPinHoleName))
        if (const PinState* s = hole->Get<PinState>()) levels.push_back(s->pinState);
  return levels;
}

}  // namespace

TruthTable ComputeTruthTable(const ProjectDocument& fragment, const ComponentTemplates& templates,
                             const std::vector<std::string>& names, int maxFrames) {
  TruthTable table;
  const auto nameOf = [&](size_t i) { return i < names.size() ? names[i] : std::to_string(i); };
  std::vector<size_t> inputParts;
  for (size_t i = 0; i < fragment.components.size(); ++i) {
    const KindArt art = ArtOf(fragment.components[i]);
    if (art == KindArt::PulseGen) {
      table.refusal = "The selection has a clock, so its outputs never settle";
      return table;
    }
    if (art == KindArt::Toggle) inputParts.push_back(i);
  }
  if (inputParts.empty()) {
    table.refusal = "Select some toggle switches with the parts they drive";
    return table;
  }
  if (inputParts.size() > TruthTable::kMaxInputs) {
    table.refusal = "A truth table takes at most 8 toggle switches";
    return table;
  }

  // A runtime of its own, with no platform: nothing is logged, saved or shown.
  Runtime runtime;
  runtime.fixedDeltaTime = 0.02;
  runtime.RegisterScene("TruthTable", [&templates](Scene& s) { BuildWorkspaceBase(s, templates); });
  runtime.LoadSceneNow(0);
  bool made = false;
  const std::vector<Object*> parts = AppendParts(runtime.scene(), templates, fragment.components, fragment.wires, made);
  if (!made || parts.size() != fragment.components.size()) {
    table.refusal = "The selection could not be copied";
    return table;
  }

  // These point into the local runtime's scene, so they are valid only within this call; the table
  // keeps strings alone.
  std::vector<PinState*> inputs;
  for (size_t i : inputParts) {
    const CatalogueEntry* entry = FindCatalogueEntry(fragment.components[i].type);
    const std::string pin(entry->outputPins.empty() ? "Out" : entry->outputPins[0]);
    inputs.push_back(LevelOf(parts[i], pin));
    table.inputs.push_back(nameOf(i) + "/" + pin);
  }
  // The outputs: the lamps; without lamps, the outputs that feed nothing selected.
  std::vector<PinState*> outputs;
  for (size_t i = 0; i < fragment.components.size(); ++i)
    if (ArtOf(fragment.components[i]) == KindArt::Monitor) {
      const CatalogueEntry* entry = FindCatalogueEntry(fragment.components[i].type);
      for (std::string_view pin : entry->inputPins) {
        outputs.push_back(LevelOf(parts[i], pin));
        table.outputs.push_back(nameOf(i) + "/" + std::string(pin));
      }
    }
  if (outputs.empty()) {
    // Wires name their source by index and pin, so a wire from {"2", "Y"} keeps 2/Y out of the
    // outputs.
    std::set<std::pair<std::string, std::string>> feeding;
    for (const WireRecord& w : fragment.wires) feeding.insert({w.from, w.fromChild});
    for (size_t i = 0; i < fragment.components.size(); ++i) {
      if (ArtOf(fragment.components[i]) == KindArt::Toggle) continue;
      const CatalogueEntry* entry = FindCatalogueEntry(fragment.components[i].type);
      if (entry == nullptr) continue;
      for (std::string_view pin : entry->outputPins)
        if (!feeding.count({std::to_string(i), std::string(pin)})) {
          outputs.push_back(LevelOf(parts[i], pin));
          table.outputs.push_back(nameOf(i) + "/" + std::string(pin));
        }
    }
  }
  if (std::count(inputs.begin(), inputs.end(), nullptr) > 0 || std::count(outputs.begin(), outputs.end(), nullptr) > 0 ||
      outputs.empty()) {
    table.refusal = outputs.empty() ? "The selection has no outputs to show" : "The selection could not be copied";
    return table;
  }

  // Zero or less picks a limit that grows with the selection: 10 parts get 100 frames. A limit
  // under kQuietFrames could never settle.
  if (maxFrames <= 0) maxFrames = 4 * static_cast<int>(parts.size()) + 60;
  const size_t n = inputs.size();
  for (size_t combo = 0; combo < (size_t{1} << n); ++combo) {
    // The first input takes the highest bit: with 3 inputs, combination 6 (110) sets them to 1, 1,
    // 0. Nothing is reset in between, so a part that holds state carries it into the next row.
    for (size_t b = 0; b < n; ++b) inputs[b]->pinState = ((combo >> (n - 1 - b)) & 1) != 0;
    // Taken after the inputs are set, so their own change does not count as movement.
    std::vector<bool> last = AllLevels(parts);
    int quiet = 0;
    for (int frame = 0; frame < maxFrames && quiet < kQuietFrames; ++frame) {
      runtime.Step(kFrame);
      std::vector<bool> now = AllLevels(parts);
      quiet = now == last ? quiet + 1 : 0;
      last = std::move(now);
    }
    if (quiet < kQuietFrames) {
      // Rows found so far are dropped, so a refusal never comes with part of a table.
      table.rows.clear();
      table.refusal = "The selection does not settle (a loop that keeps changing)";
      return table;
    }
    std::string row;
    for (const PinState* o : outputs) row += o->pinState ? '1' : '0';
    table.rows.push_back(row);
  }
  return table;
}

std::string TruthTableText(const TruthTable& table) {
  if (!table.ok()) return table.refusal;
  std::string text;
  for (const std::string& name : table.inputs) text += name + " ";
  text += "|";
  for (const std::string& name : table.outputs) text += " " + name;
  text += "\n";
  const size_t n = table.inputs.size();
  for (size_t combo = 0; combo < table.rows.size(); ++combo) {
    for (size_t b = 0; b < n; ++b) {
      const std::string& name = table.inputs[b];
      // Centres the digit under its name in name.size() + 1 characters: "0/Out" gives 2 blanks,
      // the digit and 3 blanks.
      text += std::string(name.size() / 2, ' ') + (((combo >> (n - 1 - b)) & 1) != 0 ? '1' : '0') +
              std::string(name.size() - name.size() / 2, ' ');
    }
    text += "|";
    for (size_t o = 0; o < table.outputs.size(); ++o) {
      const std::string& name = table.outputs[o];
      // Same width, but with the blank in front as in the heading. The name must not be empty, or
      // the unsigned count would wrap; those built above hold at least a slash.
      text += std::string(1 + name.size() / 2, ' ') + table.rows[combo][o] +
              std::string(name.size() - name.size() / 2 - 1, ' ');
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    text += "\n";
  }
  return text;
}

}  // namespace tvx
