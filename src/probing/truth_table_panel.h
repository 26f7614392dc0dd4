#pragma once
// The "Truth table" entry of the part menu and the panel that shows its result:
// the selection (or the pressed part alone) is copied, every combination of its
// toggle switches run on the copy, and the table (or why there is none) shown
// in a panel over the workspace until it is closed.
#include <string>

#include "platform/behaviour.h"
#include "platform/object_ref.h"
#include "probing/truth_table.h"

namespace tvx {

class Scene;
struct ComponentTemplates;

inline constexpr const char* kTruthTablePanelObjectName = "TruthTablePanel";

class TruthTablePanel : public Behaviour {
 public:
  const ComponentTemplates* templates = nullptr;

  // Computes the table of `part`'s selection (or the part alone) and shows it.
  void ShowFor(Object* part);
  void Close();
  bool shown() const { return panel_.get() != nullptr; }
  const TruthTable& table() const { return table_; }

 private:
  void Build();
  TruthTable table_;
  ObjRef panel_;
};

TruthTablePanel* TruthTablePanelOf(const Scene& scene);
// Adds the panel and the part menu's "Truth table" entry to a workspace scene.
void AddTruthTable(Scene& scene, const ComponentTemplates& templates);

}  // namespace tvx
