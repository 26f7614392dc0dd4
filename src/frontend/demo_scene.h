#pragma once
// `tronivex --demo`: a stand-alone showcase of every picture the app draws — a
// workspace holding one component of each kind with wires, the dock, the list
// panel and a main-menu-like screen — built from the drawing and UI records
// alone. It needs none of the simulation and lets the look be checked on its own.
namespace tvx {

class Runtime;

// Registers the showcase workspace (scene 0) and menu (scene 1). With
// `extraComponents` > 0 the workspace also holds that many more gates with wires,
// spread over the map, to check that a crowded view stays smooth.
void RegisterDemoScenes(Runtime& runtime, int extraComponents);

}  // namespace tvx
