#pragma once
// The parts palette, docked at the left edge on wide screens: every kind by
// group, with its picture and a search field. Clicking an entry places the part
// at the view centre, beside any part already there; dragging an entry onto the
// canvas places it where it is dropped. Neither changes the editor mode.
//
// Objects by name: "PartsPalette" (PartsPalette) with "PaletteSearch" (a text
// field) and the scroll list "PaletteList", whose rows hold the group titles
// ("Group.Inputs", ...) and the entries, named by type name; "PaletteGhost", the
// picture that follows a dragged entry.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object_ref.h"
#include "platform/templates.h"

namespace tvx {

class Object;
class Scene;
struct CatalogueEntry;

enum class PaletteGroup : uint8_t { Inputs, Gates, FlipFlops, ArithmeticAndRouting, Displays, Clocks };
inline constexpr size_t kPaletteGroupCount = 6;
std::string_view PaletteGroupTitle(PaletteGroup g);
std::string_view PaletteGroupName(PaletteGroup g);  // "Inputs", "FlipFlops", ...
PaletteGroup PaletteGroupOf(const CatalogueEntry& kind);
// Case-insensitive: the query is part of the kind's display name or type name.
bool MatchesPartSearch(const CatalogueEntry& kind, std::string_view query);
// (type name, template) pairs of known kinds, ordered by group, in catalogue
// order within a group.
std::vector<std::pair<std::string, Template>> InPaletteOrder(
    const std::vector<std::pair<std::string, Template>>& entries);

// A new part from `kind` under the project object at world (x, y), depth 1, as
// the component list places one; null without a project object.
Object* PlacePartAt(Scene& scene, const Template& kind, Vec2 at);
// The first spot from `centre` outward where a part of `body` size (world units,
// pins included) overlaps no part already placed.
Vec2 FreeSpotNear(const Scene& scene, Vec2 centre, Vec2 body);

// One palette entry.
class PaletteEntry : public Behaviour {
 public:
  Template Component;
  Vec2 footprint{3, 3};  // body plus pins, world units
  ObjRef ghost;

  void Clicked();  // places at the view centre, beside what is there
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

 private:
  bool dragging_ = false;
};

// On "PartsPalette": shown on wide screens only (the mode dock moves aside
// then), filters the entries by the search text.
class PartsPalette : public Behaviour {
 public:
  ObjRef panel, search, list, dock;
  float dockX = 0;  // the dock's own place, when the palette is hidden
  std::vector<ObjRef> entries;  // in palette order
  std::vector<ObjRef> titles;   // one per group
  std::vector<ObjRef> rows;     // the list's rows, titles and entry pairs
  void Update() override;
  // Wide enough for the palette beside the workspace: landscape, 900 dp or more.
  static bool WideScreen(const class Runtime& rt);

 private:
  void FitToScreenHeight();
  void Filter(const std::string& query);
  std::string applied_ = "\x01";  // never a query: the first Update filters
  int shown_ = -1;
};

// The component list in the same groups: its (type name, template) entries in
// palette order, each group led by an item without a template that names it
// (`title`); kinds the catalogue does not know come last, with no title.
struct GroupedListItem {
  bool title = false;
  PaletteGroup group = PaletteGroup::Inputs;
  std::string typeName;
  Template component;
};
std::vector<GroupedListItem> InListGroups(const std::vector<std::pair<std::string, Template>>& entries);
// A group title row for a scroll list, named "Group." + the group's name.
Object* AddGroupTitle(Scene& scene, Object* list, PaletteGroup group, float width);

// A search field over a list of kinds (entries named by type name, titles named
// "Group.*"): only the entries that match show, and the titles of groups that
// still have some.
class PartSearch : public Behaviour {
 public:
  ObjRef field, list;
  void Update() override;

 private:
  std::string applied_;
};
// The field, named "ListSearch", at `position` in `parent`.
Object* AddPartSearch(Scene& scene, Object* parent, Object* list, Vec2 position, Vec2 size);

// Builds the palette under `canvas` for the given (type name, template) entries.
void AddPartsPalette(Scene& scene, Object* canvas, const std::vector<std::pair<std::string, Template>>& entries);

}  // namespace tvx
