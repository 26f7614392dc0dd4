#pragma once
// Everything of probing a workspace scene gets: the probes and their timing
// panel, and the truth table, with their part-menu entries.
namespace tvx {

class Scene;
struct ComponentTemplates;

void AddProbing(Scene& scene, const ComponentTemplates& templates);

}  // namespace tvx
