#pragma once
// Rebuilding the connection records that a wire change leaves stale. Both throw
// WiringFault on a gone object or a missing record; callers run them in a guard.
namespace tvx {

class LineGeneratorV2;
class Object;

// TargetVar := the components the wires of `generator` end at, each once, in order
// of first appearance in Targets.
void RebuildTargetVar(LineGeneratorV2& generator);

// Overwrites the first m entries (m = ConnectorPos length) of the component's
// ConnectorObject from its connected input pins, in child order, so the lists
// follow the inputs' Connectedto records whatever order the wires were made in.
void RebuildArrivingWires(Object& component);

}  // namespace tvx
