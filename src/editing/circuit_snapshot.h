#pragma once
// The circuit on the workspace as the project file records it (what an undo
// restores and a copy carries), with the scene objects behind each record.
#include <string>
#include <vector>

#include "editing/compact_circuit.h"
#include "storage/project_format.h"

namespace tvx {

class Object;
class Scene;
struct ComponentTemplates;

struct CircuitSnapshot {
  ProjectDocument document;         // the file's content, camera included
  std::vector<Object*> components;  // per component record: its object
  std::vector<Object*> wires;       // per wire record: its wire object
};

// The circuit as a save would write it now, leaving out what is being destroyed.
// False (and an empty snapshot) when the scene has no project object or a record
// cannot be read (a part without a type name, a wire without both ends).
bool CaptureCircuit(const Scene& scene, CircuitSnapshot& out);
// The project's name and the camera, as a capture gives them (no parts, no
// wires); the scene must have a project object.
ProjectDocument CaptureHeader(const Scene& scene);

// Makes the workspace's circuit `target`, keeping the camera and the name. What
// stays the same keeps its objects (and their levels): moved parts are moved back,
// parts and wires that `target` lacks are removed through the deletion rules,
// parts and wires it adds (at the end, or in their places among the others, as
// an undone deletion does) are created through the factory and the connection
// attempt, with the names and orders a rebuild would give; anything else
// rebuilds the circuit as a load does. Returns false when the result is not
// `target` (a template missing, say). `captured` and `memo` are what the last
// capture into `memo` made (CaptureTouched), so the workspace is read only where
// it changed since; they are left as a capture of the result would leave them.
bool RestoreCircuit(Scene& scene, const ComponentTemplates& templates, const CompactCircuit& target,
                    CompactCircuit& captured, CaptureMemo& memo);
// The same with a capture of its own.
bool RestoreCircuit(Scene& scene, const ComponentTemplates& templates, const CompactCircuit& target);

// Creates `records` at the end of the project and the wires among them (wire ends
// numbered within `records`) through the connection attempt, as a load does.
// The created parts, in order; with `ok` false when a part's kind is unknown or
// a wire could not be made (what was made stays: the caller undoes it).
std::vector<Object*> AppendParts(Scene& scene, const ComponentTemplates& templates,
                                 const std::vector<ComponentRecord>& records, const std::vector<WireRecord>& wires,
                                 bool& ok);

}  // namespace tvx
