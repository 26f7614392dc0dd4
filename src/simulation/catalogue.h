#pragma once
// The catalogue: the closed set of component kinds a project can hold. Each kind
// has a type name (what project files store), a template field in the readers'
// set of templates, its pins in the order its behaviour indexes them, and an
// object template that builds a component object with its pin objects and pin
// holes.
#include <array>
#include <span>
#include <string_view>

#include "platform/templates.h"

namespace tvx {

// One object template per kind, named as the readers' template fields.
struct ComponentTemplates {
  Template ANDobj;
  Template Bufferobj;
  Template Dffobj;
  Template XNORobj;
  Template JKffobj;
  Template NANDobj;
  Template NORobj;
  Template NOTobj;
  Template Onebitfulladderobj;
  Template Onebitmonitorobj;
  Template ORobj;
  Template PulseGen1Hzobj;
  Template SRffobj;
  Template ToggleButtonobj;
  Template XORobj;
  Template MUX4X1obj;
  Template DEMUX4X1obj;
  Template Bcdtosevensegmentdecoderobj;
  Template RedSevenSegmentDisplayobj;
  Template RedLedMatrixDisplayobj;
  Template PulseGen0p2Hzobj;
  Template PulseGen0p5Hzobj;
  Template PulseGen2Hzobj;
  Template PulseGen5Hzobj;
  Template PulseGen10Hzobj;
  Template LowConstantObj;
  Template HighConstantObj;
  Template TffObj;
};

struct CatalogueEntry {
  std::string_view typeName;   // as stored in project files and in CompoName
  std::string_view fieldName;  // the template field's name
  Template ComponentTemplates::*field;
  std::span<const std::string_view> inputPins;   // pin object names, in behaviour index order
  std::span<const std::string_view> outputPins;  // likewise
};

inline constexpr size_t kCatalogueSize = 28;

// Every kind, in the order in which type names are compared.
const std::array<CatalogueEntry, kCatalogueSize>& Catalogue();

// The catalogue row of a type name (exact, case-sensitive), or null.
const CatalogueEntry* FindCatalogueEntry(std::string_view typeName);

// Builds all 28 templates.
ComponentTemplates MakeComponentTemplates();

}  // namespace tvx
