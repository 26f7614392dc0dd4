/*
 * Turns the live workspace into comparable text in two passes: components first, which fixes the
 * number each one goes by, then wires, whose ends are looked up among those numbers.
 */
#include "examples/example_circuit.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "names/app_names.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "simulation/component_label.h"
#include "simulation/pin_records.h"
#include "storage/project_format.h"
#include "wiring/line.h"

namespace tvx {

std::string CircuitText(const Scene& scene) {
  const Object* project = scene.FindWithTag(kProjectTag);
  if (project == nullptr) return {};
  ProjectDocument document;
  std::unordered_map<const Object*, std::string> section;
  document.components.reserve(project->childCount());
  for (size_t i = 0; i < project->childCount(); ++i) {
    const Object* component = project->child(i);
    section.emplace(component, std::to_string(i));
    const ComponentName* type = component->Get<ComponentName>();
    const Vec3 p = component->WorldPosition();
    // A child without a ComponentName is still recorded, with an empty type, so record i stays
    // child i and the numbers in `section` keep matching.
    document.components.push_back(
        {type != nullptr ? type->CompoName.str() : std::string(), p.x, p.y, p.z, LabelOf(*component)});
  }
  // A wire end outside the project's components keeps its own name.
  const auto sectionOf = [&](const Object* component) {
    const auto found = section.find(component);
    return found != section.end() ? found->second : component->name();
  };
  for (const Object* wire : scene.FindAllWithTag(kLineTag)) {
    // The source pin is two parents above the wire and its component three; on the target side the
    // pin is one parent above `TargetPos`.
    const Object* fromPin = wire->parent() != nullptr ? wire->parent()->parent() : nullptr;
    const Line* line = wire->Get<Line>();
    const Object* targetHole = line != nullptr ? line->TargetPos.get() : nullptr;
    const Object* targetPin = targetHole != nullptr ? targetHole->parent() : nullptr;
    // A line lacking either end is skipped, so one with no target yet does not alter the text.
    if (fromPin == nullptr || fromPin->parent() == nullptr || targetPin == nullptr || targetPin->parent() == nullptr)
      continue;
    document.wires.push_back({sectionOf(fromPin->parent()), fromPin->name(), sectionOf(targetPin->parent()),
                              targetPin->name()});
  }
  // Section numbers compare as text, "10" before "2"; that is enough, since the order only has to
  // be repeatable.
  const auto key = [](const WireRecord& w) { return std::tie(w.from, w.fromChild, w.target, w.targetChild); };
  std::sort(document.wires.begin(), document.wires.end(),
            [&](const WireRecord& a, const WireRecord& b) { return key(a) < key(b); });
  return ProjectText(document);
}

}  // namespace tvx
