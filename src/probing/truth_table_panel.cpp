/*
 * Runs a truth table for the pressed part or its selection and lays the result out as a grid over
 * the scene. AddTruthTable puts the menu entry in place; a press leads to ShowFor, which captures
 * the circuit, has the table computed and calls Build. Build makes a fresh canvas each time and
 * Close destroys it, so table_ outlives the panel while panel_ tells whether one is open.
 */
#include "probing/truth_table_panel.h"

#include <algorithm>

#include "editing/circuit_snapshot.h"
#include "editing/clipboard_fragment.h"
#include "editing/edit_commands.h"
#include "platform/input.h"
#include "platform/key_action.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"
#include "workspace/selection.h"

namespace tvx {

namespace {

constexpr float kCell = 130, kRow = 40, kHeader = 70, kListHeight = 640;

}  // namespace

void TruthTablePanel::ShowFor(Object* part) {
  if (part == nullptr || templates == nullptr) return;
  std::vector<Object*> parts;
  const Selection* selection = SelectionOf(scene());
  if (selection != nullptr && selection->Contains(part))
    parts = selection->InChildOrder();
  else
    parts = {part};
  CircuitSnapshot snapshot;
  if (!CaptureCircuit(scene(), snapshot)) return;
  const ProjectDocument fragment = FragmentOf(snapshot, parts);
  // The parts keep the numbers they have in the user's circuit.
  std::vector<std::string> names;
  // Names are matched by position, so they must follow the order of fragment.components: parts 2
  // and 5 give "2", "5".
  for (size_t i = 0; i < snapshot.components.size(); ++i)
    if (std::find(parts.begin(), parts.end(), snapshot.components[i]) != parts.end()) names.push_back(std::to_string(i));
  table_ = ComputeTruthTable(fragment, *templates, names);
  Build();
}

void TruthTablePanel::Close() {
  // Build hangs the panel on a canvas of its own, so the canvas goes too; destroying the panel
  // alone would leave it behind empty.
  if (Object* p = panel_.get()) scene().Destroy(p->parent() != nullptr ? p->parent() : p);
  panel_ = nullptr;
}

void TruthTablePanel::Build() {
  Close();
  Scene& s = scene();
  Object* canvas = s.CreateObject("TruthTableCanvas");
  canvas->Add<UiCanvas>()->sortOrder = 4;
  const size_t columns = table_.ok() ? table_.inputs.size() + table_.outputs.size() : 0;
  // Five columns need 5 * 130 + 60 = 710 units; fewer get 700. The 60 covers the margins of 40 and
  // the gap of 20 before the outputs.
  const float width = std::max(700.0f, static_cast<float>(columns) * kCell + 60);
  // Each row takes 44 with its spacing, the heading included: 8 rows make 396, while 16 would make
  // 748 and scroll within 640.
  const float listHeight =
      table_.ok() ? std::min(kListHeight, static_cast<float>(table_.rows.size() + 1) * (kRow + 4)) : kRow * 2;
  Object* panel = UiBox(s, "TruthTable", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {width, kHeader + listHeight + 24});
  panel->Add<UiPanel>();
  panel_ = panel;
  UiLabel(s, "TruthTableTitle", panel, {0, 1}, {0, 1}, {24, -14}, {400, 44}, "Truth table", 28, UiText::Align::Left);
  MakeUiButton(panel, "TruthTableClose", "Close", {1, 1}, {1, 1}, {-14, -14}, {120, 46}, [this] { Close(); }, 22);
  AddKeyAction(panel, Key::Escape, [this] { Close(); });
  if (!table_.ok()) {
    UiLabel(s, "TruthTableRefusal", panel, {0.5f, 0}, {0.5f, 0}, {0, 24}, {width - 40, kRow * 2}, table_.refusal, 24);
    return;
  }
  Object* listObject = UiBox(s, "TruthTableList", panel, {0.5f, 0}, {0.5f, 0}, {0, 16}, {width - 40, listHeight});
  auto* list = listObject->Add<UiScrollList>();
  list->spacing = 4;
  Object* content = UiBox(s, "Content", listObject, {0.5f, 1}, {0.5f, 1}, {}, {width - 40, listHeight});
  list->content = content;
  const auto row = [&](const std::string& name, const std::vector<std::string>& cells, Color color) {
    Object* r = UiBox(s, name, content, {0.5f, 1}, {0.5f, 1}, {}, {width - 40, kRow});
    for (size_t c = 0; c < cells.size(); ++c) {
      // With two inputs the first output starts at 2 * 130 + 20 = 280.
      const float x = static_cast<float>(c) * kCell + (c >= table_.inputs.size() ? 20.0f : 0.0f);
      UiLabel(s, "Cell" + std::to_string(c), r, {0, 0.5f}, {0, 0.5f}, {x, 0}, {kCell, kRow}, cells[c], 22,
              UiText::Align::Center, color);
    }
  };
  std::vector<std::string> heading = table_.inputs;
  heading.insert(heading.end(), table_.outputs.begin(), table_.outputs.end());
  row("Heading", heading, {0.6f, 0.75f, 1, 1});
  const size_t n = table_.inputs.size();
  for (size_t combo = 0; combo < table_.rows.size(); ++combo) {
    std::vector<std::string> cells;
    // The same bit order as in ComputeTruthTable; otherwise inputs and levels would not belong
    // together.
    for (size_t b = 0; b < n; ++b) cells.push_back(((combo >> (n - 1 - b)) & 1) != 0 ? "1" : "0");
    for (char level : table_.rows[combo]) cells.push_back(std::string(1, level));
    row("Row" + std::to_string(combo), cells, colors::kWhite);
  }
}

TruthTablePanel* TruthTablePanelOf(const Scene& scene) {
  Object* o = scene.Find(kTruthTablePanelObjectName);
  return o != nullptr ? o->Get<TruthTablePanel>() : nullptr;
}

void AddTruthTable(Scene& scene, const ComponentTemplates& templates) {
  // Only the address is kept, so templates must outlive the panel.
  scene.CreateObject(kTruthTablePanelObjectName)->Add<TruthTablePanel>()->templates = &templates;
  Object* commandsObject = scene.Find(kEditCommandsObjectName);
  EditCommands* commands = commandsObject != nullptr ? commandsObject->Get<EditCommands>() : nullptr;
  // Without the edit commands in the scene there is no menu entry, so they have to be added first.
  if (commands == nullptr) return;
  commands->extraMenuEntries.emplace_back("Truth table", [&scene](Object* part) {
    if (TruthTablePanel* panel = TruthTablePanelOf(scene)) panel->ShowFor(part);
  });
}

}  // namespace tvx
