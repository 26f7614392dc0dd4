#pragma once
// The component templates: each kind table row built into the object tree of a
// placed component, its body, its pin objects and pin holes with their wiring
// behaviours, its drag handle and the row's own behaviour. This is where the
// simulation (kinds, pins), the wiring (pin holes, wires) and the workspace
// (dragging) meet, so it stands above all three.
#include "platform/templates.h"
#include "simulation/catalogue.h"

namespace tvx {

// The object template of one row: the component object with its body, its pin
// objects and pin holes (each holding `wire`), and the row's behaviour.
Template MakeComponentTemplate(const CatalogueEntry& row, const Template& wire);

// Builds the template of every row into its field.
ComponentTemplates MakeComponentTemplates();

}  // namespace tvx
