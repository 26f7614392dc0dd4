/*
 * Builds and runs the side palette of parts, and supplies the grouping and search that the
 * component list uses too. AddPartsPalette sorts the templates into groups and lays them out as
 * title rows and two-column entry rows. Each frame PartsPalette::Update decides whether the screen
 * has room for the panel, adjusts its height and the dock, and filters again when the search text
 * changes. A tapped entry places its part at a free spot near the camera's centre, a dragged one
 * where it is released. Entry objects carry their catalogue type name, which is how both searches
 * find the kind behind them.
 */
#include "workspace/parts_palette.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "names/app_names.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"
#include "platform/ui_form.h"
#include "simulation/catalogue.h"
#include "workspace/fit_view.h"

namespace tvx {

namespace {

// Reference layout, in pixels of a 1920x1080 screen.
constexpr float kEdge = 16;
// 1080 - 119 of top bar room - 16 of edge = 945; FitToScreenHeight does the same sum for other
// screen heights.
constexpr Vec2 kPanelSize{340, 945};  // from the bottom edge to below the home button
constexpr float kSearchHeight = 56;
constexpr float kTitleHeight = 40;
constexpr float kRowHeight = 112;
constexpr Vec2 kCell{150, 108};
// Puts the dock at x = 16 + 340 + 24 = 380 while the palette shows.
constexpr float kDockGapRight = 24;  // between the palette and the mode dock
constexpr float kTopBarRoom = 119;   // the home button's row and a gap, kept clear above the palette
constexpr float kGhostSize = 120;
constexpr int kColumns = 2;

constexpr float kPinOverhang = 0.35f;  // a pin hole's half size beyond the body's side
constexpr float kPlacementGap = 1;     // world units left free between placed parts
constexpr int kPlacementRings = 12;

// Goes through unsigned char because std::tolower is undefined for negative values, which a plain
// char can hold for bytes outside ASCII.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Strict comparisons: boxes that only touch along an edge do not overlap, so parts may stand
// exactly side by side.
bool Overlaps(const WorldBounds& a, const WorldBounds& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace

// The table is indexed by the enum's value, so its order must follow PaletteGroup; the same goes
// for the names below.
std::string_view PaletteGroupTitle(PaletteGroup g) {
  static constexpr std::string_view kTitles[kPaletteGroupCount] = {"Inputs",   "Gates",    "Flip-flops",
                                                                   "Arithmetic and routing", "Displays", "Clocks"};
  return kTitles[static_cast<size_t>(g)];
}

// The form used inside object names, such as "Group.Gates" or "Row.Gates.0", apart from the title
// shown to the user.
std::string_view PaletteGroupName(PaletteGroup g) {
  static constexpr std::string_view kNames[kPaletteGroupCount] = {"Inputs",   "Gates",    "FlipFlops",
                                                                  "Routing", "Displays", "Clocks"};
  return kNames[static_cast<size_t>(g)];
}

// Follows the catalogue's own groups, except that the pulse generator leaves the sources for the
// clocks.
PaletteGroup PaletteGroupOf(const CatalogueEntry& kind) {
  switch (kind.group) {
    case KindGroup::Sources:
      return kind.art == KindArt::PulseGen ? PaletteGroup::Clocks : PaletteGroup::Inputs;
    case KindGroup::Gates:
      return PaletteGroup::Gates;
    case KindGroup::Storage:
      return PaletteGroup::FlipFlops;
    case KindGroup::Blocks:
      return PaletteGroup::ArithmeticAndRouting;
    case KindGroup::Outputs:
      return PaletteGroup::Displays;
  }
  return PaletteGroup::Inputs;
}

// Finds the query anywhere in the display name or the type name, ignoring ASCII case. An empty
// query matches every kind.
bool MatchesPartSearch(const CatalogueEntry& kind, std::string_view query) {
  const std::string q = Lower(query);
  return q.empty() || Lower(kind.displayName).find(q) != std::string::npos ||
         Lower(kind.typeName).find(q) != std::string::npos;
}

// Drops entries with an unknown type name or an empty template, which lets the comparison
// dereference its lookups. The stable sort keeps the given order within a group.
std::vector<std::pair<std::string, Template>> InPaletteOrder(
    const std::vector<std::pair<std::string, Template>>& entries) {
  std::vector<std::pair<std::string, Template>> known;
  for (const auto& e : entries)
    if (FindCatalogueEntry(e.first) != nullptr && e.second) known.push_back(e);
  std::stable_sort(known.begin(), known.end(), [](const auto& a, const auto& b) {
    return PaletteGroupOf(*FindCatalogueEntry(a.first)) < PaletteGroupOf(*FindCatalogueEntry(b.first));
  });
  return known;
}

// Returns null and places nothing without a project object or a template. The position is set in
// world units after the part hangs under the project, so the project's own transform does not
// shift it.
Object* PlacePartAt(Scene& scene, const Template& kind, Vec2 at) {
  Object* project = scene.FindWithTag(kProjectTag);
  if (project == nullptr || !kind) return nullptr;
  Object* placed = kind.Instantiate(scene, project, false);
  if (placed != nullptr) placed->SetWorldPosition({at.x, at.y, 1});
  return placed;
}

// Searches square rings of spots around the centre for one where the body, widened by half the gap
// on each side, meets no part's hit boxes. A body of 4 by 2 is tested as a box of 5 by 3, and the
// spots lie 5 apart across and 3 apart up and down.
Vec2 FreeSpotNear(const Scene& scene, Vec2 centre, Vec2 body) {
  std::vector<WorldBounds> taken;
  if (const Object* project = scene.FindWithTag(kProjectTag))
    for (const Object* part : project->children())
      if (auto b = PartBounds(*part)) taken.push_back(*b);
  const Vec2 half{body.x * 0.5f + kPlacementGap * 0.5f, body.y * 0.5f + kPlacementGap * 0.5f};
  auto free = [&](Vec2 at) {
    const WorldBounds mine{{at.x - half.x, at.y - half.y}, {at.x + half.x, at.y + half.y}};
    return std::none_of(taken.begin(), taken.end(), [&](const WorldBounds& t) { return Overlaps(mine, t); });
  };
  // Rings of spots one footprint apart: nearest first; at equal distance right,
  // then below, left, above (clockwise on the screen).
  struct Spot {
    int i, j;
  };
  std::vector<Spot> ring;
  const Vec2 step{body.x + kPlacementGap, body.y + kPlacementGap};
  for (int r = 0; r <= kPlacementRings; ++r) {
    ring.clear();
    // Keeps only the border of the square: one spot for r = 0, eight for r = 1, sixteen for r = 2.
    for (int i = -r; i <= r; ++i)
      for (int j = -r; j <= r; ++j)
        if (std::max(std::abs(i), std::abs(j)) == r) ring.push_back({i, j});
    // Negating j makes the angle grow clockwise: right is 0, below a quarter turn, left a half.
    // Negative results are moved up by a full turn so that above comes last.
    auto angle = [](const Spot& s) {
      float a = std::atan2(static_cast<float>(-s.j), static_cast<float>(s.i));
      return a < 0 ? a + 2 * 3.14159265f : a;
    };
    std::stable_sort(ring.begin(), ring.end(), [&](const Spot& a, const Spot& b) {
      // Distance is counted in grid steps, not world units, so a ring's four straight neighbours
      // come before its corners whatever the body's shape.
      const int da = a.i * a.i + a.j * a.j, db = b.i * b.i + b.j * b.j;
      return da != db ? da < db : angle(a) < angle(b);
    });
    for (const Spot& s : ring) {
      const Vec2 at{centre.x + static_cast<float>(s.i) * step.x, centre.y + static_cast<float>(s.j) * step.y};
      if (free(at)) return at;
    }
  }
  return centre;  // crowded all round: on top, as the component list does
}

// Puts a title item before the first entry of each group, which works because InPaletteOrder
// returns the groups in one run each. Groups without entries get no title.
std::vector<GroupedListItem> InListGroups(const std::vector<std::pair<std::string, Template>>& entries) {
  std::vector<GroupedListItem> items;
  std::vector<std::pair<std::string, Template>> known = InPaletteOrder(entries);
  bool started[kPaletteGroupCount] = {};
  for (const auto& [typeName, tmpl] : known) {
    const PaletteGroup g = PaletteGroupOf(*FindCatalogueEntry(typeName));
    if (!started[static_cast<size_t>(g)]) {
      started[static_cast<size_t>(g)] = true;
      items.push_back({true, g, {}, {}});
    }
    items.push_back({false, g, typeName, tmpl});
  }
  // The exact opposite of InPaletteOrder's condition, so every given entry appears once. These
  // come last, without a title of their own; their group value is only a filler.
  for (const auto& [typeName, tmpl] : entries)
    if (FindCatalogueEntry(typeName) == nullptr || !tmpl) items.push_back({false, PaletteGroup::Inputs, typeName, tmpl});
  return items;
}

Object* AddGroupTitle(Scene& scene, Object* list, PaletteGroup group, float width) {
  Object* title = UiBox(scene, "Group." + std::string(PaletteGroupName(group)), list, {0.5f, 1}, {0.5f, 1}, {},
                        {width, kTitleHeight});
  UiLabel(scene, "Title", title, {0, 0.5f}, {0, 0.5f}, {8, 0}, {width - 16, kTitleHeight},
          std::string(PaletteGroupTitle(group)), 20, UiText::Align::Left, Color{0.7f, 0.76f, 0.86f, 1});
  return title;
}

// Filters a flat list whose children are titles and entries in display order. It does nothing
// while the text equals the last one applied.
void PartSearch::Update() {
  const UiText* text = field ? field->Get<UiText>() : nullptr;
  Object* l = list.get();
  if (text == nullptr || l == nullptr || text->text == applied_) return;
  applied_ = text->text;
  // Titles come before their entries: each title shows when an entry after it,
  // before the next title, does.
  Object* title = nullptr;
  bool any = false;
  for (Object* child : l->children()) {
    // A title can be settled only when the next one turns up; the last is settled after the loop.
    // The "Group." prefix from AddGroupTitle is what marks a title.
    if (child->name().rfind("Group.", 0) == 0) {
      if (title) title->SetActive(any);
      title = child;
      any = false;
      continue;
    }
    const CatalogueEntry* kind = FindCatalogueEntry(child->name());
    // An entry the catalogue does not know has no names to search, so it shows only while the
    // search is empty.
    const bool match = kind == nullptr ? applied_.empty() : MatchesPartSearch(*kind, applied_);
    child->SetActive(match);
    any = any || match;
  }
  if (title) title->SetActive(any);
  // Back to the top, since the old offset may lie beyond the end of a shorter list.
  if (auto* scroll = l->Get<UiScrollList>()) {
    scroll->scroll = 0;
    scroll->Layout();
  }
}

Object* AddPartSearch(Scene& scene, Object* parent, Object* list, Vec2 position, Vec2 size) {
  Object* field = UiBox(scene, "ListSearch", parent, {0.5f, 1}, {0.5f, 1}, position, size);
  auto* text = field->Add<UiText>();
  text->fontSize = 22;
  text->align = UiText::Align::Left;
  field->Add<UiTextInput>()->placeholder = "Search parts";
  auto* search = field->Add<PartSearch>();
  search->field = field;
  search->list = list;
  return field;
}

// ---- entries ----

void PaletteEntry::Clicked() {
  const Object* camera = scene().Find(kMainCameraName);
  if (camera == nullptr) return;
  const Vec3 c = camera->WorldPosition();
  // The footprint includes the pins at the sides, so the spot found leaves room for them too.
  PlacePartAt(scene(), Component, FreeSpotNear(scene(), {c.x, c.y}, footprint));
}

// One ghost serves all entries, so each drag gives it this entry's icon before showing it.
void PaletteEntry::OnDrag(const PointerEvent& e) {
  dragging_ = true;
  if (Object* g = ghost.get()) {
    if (auto* image = g->Get<UiImage>())
      if (const Object* icon = object()->FindChild("Icon"))
        if (const auto* own = icon->Get<UiImage>()) image->sprite = own->sprite;
    // Turns screen pixels into canvas units: at a scale of 0.5, pixel 480 is unit 960.
    const float k = UiScale(runtime());
    g->Get<UiRect>()->position = {e.screen.x / k, e.screen.y / k};
    g->SetActive(true);
  }
}

void PaletteEntry::OnPointerUp(const PointerEvent& e) {
  // The flag is read and cleared before any return, so a drag that ends over a control does not
  // turn the next press into a drop.
  const bool dragged = dragging_;
  dragging_ = false;
  if (Object* g = ghost.get()) g->SetActive(false);
  // Dropped on the canvas (on a part too), not on the palette or another control.
  if (!dragged || e.tap || runtime().HitTestUi(e.screen) != nullptr) return;
  PlacePartAt(scene(), Component, {e.world.x, e.world.y});
}

// ---- the palette ----

bool PartsPalette::WideScreen(const Runtime& rt) {
  // All three conditions must hold. A 1920x1080 screen at 2 pixels per dp passes: 1920 is at least
  // 1404, and its width is 960 dp.
  const float w = static_cast<float>(rt.screenWidth()), h = static_cast<float>(rt.screenHeight());
  return w >= h * 1.3f && w / rt.pixelsPerDp() >= 900 && UiFormOf(rt) == UiForm::Wide;
}

// Compares the search text every frame instead of listening for edits, and switches the panel only
// when the answer changes.
void PartsPalette::Update() {
  const bool wide = WideScreen(runtime());
  if (Object* p = panel.get(); p && static_cast<int>(wide) != shown_) {
    shown_ = wide;
    p->SetActive(wide);
  }
  if (wide) FitToScreenHeight();
  // Off the wide form the dock's place is the form layout's.
  if (Object* d = dock.get())
    if (auto* r = d->Get<UiRect>(); r && (wide || UiFormOf(runtime()) == UiForm::Wide))
      r->position.x = wide ? kEdge + kPanelSize.x + kDockGapRight : dockX;
  const UiText* text = search ? search->Get<UiText>() : nullptr;
  const std::string query = text ? text->text : std::string();
  if (query != applied_) Filter(query);
}

// Full height where the screen has it, else from the bottom edge to below the
// top bar.
void PartsPalette::FitToScreenHeight() {
  Object* p = panel.get();
  UiRect* r = p ? p->Get<UiRect>() : nullptr;
  if (r == nullptr) return;
  // A screen 1000 units high leaves 1000 - 119 - 16 = 865, so panel and list both lose 80 units.
  const float height = std::min(kPanelSize.y, UiScreenUnits(runtime()).y - kTopBarRoom - kEdge);
  if (r->size.y == height) return;
  // The list changes by the same difference as the panel, so this must come before the panel's old
  // height is overwritten.
  if (Object* l = list.get())
    if (auto* lr = l->Get<UiRect>()) lr->size.y += height - r->size.y;
  r->size.y = height;
}

// Packs the matching entries into the front rows of their group and hides the rows left over. The
// row counter relies on AddPartsPalette having stored the rows in this same order.
void PartsPalette::Filter(const std::string& query) {
  applied_ = query;
  // Rows are kept per group in order: the title row, then that group's entry rows.
  size_t row = 0;
  for (size_t g = 0; g < kPaletteGroupCount; ++g) {
    std::vector<Object*> matched;
    size_t groupSize = 0;
    for (const ObjRef& ref : entries) {
      Object* e = ref.get();
      const CatalogueEntry* kind = e ? FindCatalogueEntry(e->name()) : nullptr;
      if (kind == nullptr || static_cast<size_t>(PaletteGroupOf(*kind)) != g) continue;
      ++groupSize;
      const bool match = MatchesPartSearch(*kind, query);
      e->SetActive(match);
      if (match) matched.push_back(e);
    }
    // A group without entries was given no title and no rows, so the row counter must stay where
    // it is.
    if (groupSize == 0) continue;
    // Counts all entries of the group, not just the matches, so that the counter also steps over
    // hidden rows. Five entries take three rows; with three matches the first two show and the
    // third hides.
    const size_t groupRows = (groupSize + kColumns - 1) / kColumns;
    if (Object* title = rows.at(row).get()) title->SetActive(!matched.empty());
    ++row;
    for (size_t k = 0; k < groupRows; ++k, ++row) {
      Object* r = rows.at(row).get();
      if (r == nullptr) continue;
      r->SetActive(k * kColumns < matched.size());
      for (size_t c = 0; c < static_cast<size_t>(kColumns) && k * kColumns + c < matched.size(); ++c) {
        Object* e = matched[k * kColumns + c];
        // A match may move to another row than the one it was built in; entries that do not match
        // stay hidden under their last parent.
        if (e->parent() != r) e->SetParent(r, false);
        auto* rect = e->Get<UiRect>();
        rect->anchor = rect->pivot = {0.5f, 0.5f};
        // Column 0 sits at -0.5 * 158 = -79 and column 1 at 79, the same places as when built.
        rect->position = {(static_cast<float>(c) - 0.5f) * (kCell.x + 8), 0};
      }
    }
  }
  if (Object* l = list.get())
    if (auto* scroll = l->Get<UiScrollList>()) {
      scroll->scroll = 0;
      scroll->Layout();
    }
}

void AddPartsPalette(Scene& scene, Object* canvas, const std::vector<std::pair<std::string, Template>>& entries) {
  Object* holder = scene.CreateObject("PartsPalette", canvas);
  auto* palette = holder->Add<PartsPalette>();
  if (Object* dock = canvas->FindChild("Dock")) {
    palette->dock = dock;
    // Remembered so that Update can put the dock back when the palette hides.
    palette->dockX = dock->Get<UiRect>() ? dock->Get<UiRect>()->position.x : 0;
  }

  Object* panel = UiBox(scene, "PalettePanel", holder, {0, 0}, {0, 0}, {kEdge, kEdge}, kPanelSize);
  panel->Add<UiPanel>();
  palette->panel = panel;

  Object* search = UiBox(scene, "PaletteSearch", panel, {0.5f, 1}, {0.5f, 1}, {0, -kEdge},
                         {kPanelSize.x - 2 * kEdge, kSearchHeight});
  auto* text = search->Add<UiText>();
  text->fontSize = 22;
  text->align = UiText::Align::Left;
  search->Add<UiTextInput>()->placeholder = "Search parts";
  palette->search = search;

  // 16 + 56 + 12 = 84 units down from the panel's top, which leaves the list 945 - 84 - 16 = 845
  // high.
  const float listTop = kEdge + kSearchHeight + 12;
  Object* list = UiBox(scene, "PaletteList", panel, {0.5f, 1}, {0.5f, 1}, {0, -listTop},
                       {kPanelSize.x - kEdge, kPanelSize.y - listTop - kEdge});
  auto* scroll = list->Add<UiScrollList>();
  scroll->content = list;
  scroll->spacing = 4;
  palette->list = list;

  // A child of the canvas, not of the panel, as it has to follow the pointer beyond it. Its bottom
  // left anchor matches the coordinates OnDrag computes.
  Object* ghost = UiIcon(scene, "PaletteGhost", canvas, {0, 0}, {0.5f, 0.5f}, {}, {kGhostSize, kGhostSize}, "");
  ghost->SetActive(false);

  const auto ordered = InPaletteOrder(entries);
  for (size_t g = 0; g < kPaletteGroupCount; ++g) {
    // Pointers into the ordered list, which stays unchanged until the function ends.
    std::vector<const std::pair<std::string, Template>*> members;
    for (const auto& e : ordered)
      if (static_cast<size_t>(PaletteGroupOf(*FindCatalogueEntry(e.first))) == g) members.push_back(&e);
    if (members.empty()) continue;
    const auto group = static_cast<PaletteGroup>(g);
    Object* title = AddGroupTitle(scene, list, group, kPanelSize.x - 2 * kEdge);
    palette->rows.push_back(title);
    palette->titles.push_back(title);
    // k counts entries and moves on by a whole row; an odd last entry leaves the second cell
    // empty.
    for (size_t k = 0; k < members.size(); k += kColumns) {
      Object* row = UiBox(scene, "Row." + std::string(PaletteGroupName(group)) + "." + std::to_string(k / kColumns),
                          list, {0.5f, 1}, {0.5f, 1}, {}, {kPanelSize.x - 2 * kEdge, kRowHeight});
      palette->rows.push_back(row);
      for (size_t c = 0; c < static_cast<size_t>(kColumns) && k + c < members.size(); ++c) {
        const auto& [typeName, tmpl] = *members[k + c];
        const CatalogueEntry& kind = *FindCatalogueEntry(typeName);
        // Named by type name because Filter looks the kind up from the object's name.
        Object* entry = UiBox(scene, typeName, row, {0.5f, 0.5f}, {0.5f, 0.5f},
                              {(static_cast<float>(c) - 0.5f) * (kCell.x + 8), 0}, kCell);
        auto* pe = entry->Add<PaletteEntry>();
        pe->Component = tmpl;
        // Only the width grows, by 2 * 0.35 = 0.7, for the pins that stick out at the left and
        // right.
        pe->footprint = {kind.body.x + 2 * kPinOverhang, kind.body.y};
        pe->ghost = ghost;
        entry->Add<UiButton>()->onClick = CallOn(entry, &PaletteEntry::Clicked);
        UiIcon(scene, "Icon", entry, {0.5f, 1}, {0.5f, 1}, {0, -6}, {68, 68}, typeName);
        UiLabel(scene, "Label", entry, {0.5f, 0}, {0.5f, 0}, {0, 4}, {kCell.x - 8, 28}, std::string(kind.displayName),
                15);
        palette->entries.push_back(entry);
      }
    }
  }
  // Runs once, after all titles and rows are in the list.
  scroll->Layout();
}

}  // namespace tvx
