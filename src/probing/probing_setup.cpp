/*
 * Adds the probes first, then the truth table, to the same scene.
 */
#include "probing/probing_setup.h"

#include "probing/probes.h"
#include "probing/truth_table_panel.h"

namespace tvx {

void AddProbing(Scene& scene, const ComponentTemplates& templates) {
  AddProbes(scene);
  AddTruthTable(scene, templates);
}

}  // namespace tvx
