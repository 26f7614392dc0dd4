#pragma once
// The catalogue: the closed set of component kinds a project can hold, one table
// row per kind. A row gives the type name (what project files store), the
// template field in the readers' set of templates, the name people see, the
// list group, the pins in the order its behaviour indexes them, the body size,
// the behaviour's attach step and the body's picture. The templates, the
// type-name lookup, the component list, the display names and the artwork all
// come from the table.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/object_ref.h"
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

class Object;

// The pin holes a kind's template built, in index order, handed to its attach step.
struct KindPins {
  std::vector<ObjRef> inputs;
  std::vector<ObjRef> outputs;
};

// A kind's behaviour: adds it to the component and hands it its pin lists (and
// builds any images it drives). The input list may be taken; the output list must
// stay (ComponentOutputs gets it).
using AttachKind = void (*)(Object* component, KindPins& pins);

// Where a kind sits in the component list; the table keeps the groups together.
enum class KindGroup : uint8_t { Sources, Gates, Storage, Blocks, Outputs };

// The picture that draws a kind's body; the artwork maps each one to its drawing.
enum class KindArt : uint8_t {
  And, Or, Nand, Nor, Xor, Xnor, Not, Buffer,
  Dff, JKff, SRff, Tff, FullAdder, Mux, Demux, Decoder,
  SevenSegment, LedMatrix, Toggle, Monitor, PulseGen, LowConstant, HighConstant,
};
inline constexpr size_t kKindArtCount = static_cast<size_t>(KindArt::HighConstant) + 1;

// One row of the kind table: everything a kind is, in one place. Every member is
// required, so a row that leaves one out does not compile.
struct CatalogueEntry {
  std::string_view typeName;   // as stored in project files and in CompoName
  std::string_view fieldName;  // the template field's name
  Template ComponentTemplates::*field;
  std::string_view displayName;  // what the component list shows
  KindGroup group;
  std::span<const std::string_view> inputPins;   // pin object names, in behaviour index order
  std::span<const std::string_view> outputPins;  // likewise
  Vec2 body;                                     // body sprite size in world units
  AttachKind attach;
  KindArt art;

  constexpr CatalogueEntry(std::string_view typeName, std::string_view fieldName, Template ComponentTemplates::*field,
                           std::string_view displayName, KindGroup group, std::span<const std::string_view> inputPins,
                           std::span<const std::string_view> outputPins, Vec2 body, AttachKind attach, KindArt art)
      : typeName(typeName),
        fieldName(fieldName),
        field(field),
        displayName(displayName),
        group(group),
        inputPins(inputPins),
        outputPins(outputPins),
        body(body),
        attach(attach),
        art(art) {
    // Reached only when a constant row is incomplete: the table then fails to compile.
    // (The attach step is checked by a test: a sanitized build cannot compare a
    // function's address in a constant expression.)
    if (typeName.empty() || fieldName.empty() || displayName.empty() || body.x <= 0 ||
        body.y <= 0 || static_cast<size_t>(art) >= kKindArtCount)
      throw "a kind row needs a type name, a field name, a display name, a body and a picture";
  }
};

// Every kind, in component list order.
std::span<const CatalogueEntry> Catalogue();

// The catalogue row of a type name (exact, case-sensitive), or null.
const CatalogueEntry* FindCatalogueEntry(std::string_view typeName);

}  // namespace tvx
