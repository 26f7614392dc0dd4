#pragma once
// The circuit on a workspace as one text, to tell whether an example was changed
// since it was opened.
#include <string>

namespace tvx {

class Scene;

// The project text the writer would make of the circuit: every component's type
// and place, numbered in child order as a save numbers them, and every wire by
// its four end names, the wires sorted so that the order they were made in does
// not count. The camera and the project name are left out: looking around is no
// change. Renames nothing and writes nothing; empty without a project object.
std::string CircuitText(const Scene& scene);

}  // namespace tvx
