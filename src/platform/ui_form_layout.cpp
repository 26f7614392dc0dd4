#include "platform/ui_form_layout.h"

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace tvx {

UiFormLayout::Entry& UiFormLayout::EntryFor(Object* target) {
  for (Entry& e : entries_)
    if (e.target.get() == target) return e;
  Entry e;
  e.target = target;
  if (const UiRect* r = target->Get<UiRect>()) e.built = {r->anchor, r->pivot, r->position, r->size, {}, {}};
  e.builtShown = target->activeSelf();
  entries_.push_back(e);
  appliedUnits_ = {-1, -1};  // lay out again with the newcomer
  return entries_.back();
}

void UiFormLayout::Place(Object* target, UiForm form, const UiPlacement& placement) {
  if (target == nullptr) return;
  EntryFor(target).placements[static_cast<size_t>(form)] = placement;
}

void UiFormLayout::Show(Object* target, UiForm form, bool shown) {
  if (target == nullptr) return;
  EntryFor(target).shown[static_cast<size_t>(form)] = shown;
}

void UiFormLayout::Update() {
  const Vec2 units = UiScreenUnits(runtime());
  if (units.x == appliedUnits_.x && units.y == appliedUnits_.y) return;
  Apply(UiFormFor(units), units);
}

namespace {
// The size, in units, a placement's fill is a share of: the parent's rectangle,
// or the screen for an object placed on a canvas.
Vec2 ParentSize(const Object* o, Vec2 screenUnits) {
  for (const Object* p = o->parent(); p != nullptr; p = p->parent())
    if (const UiRect* r = p->Get<UiRect>()) return r->size;
  return screenUnits;
}
}  // namespace

void UiFormLayout::Apply(UiForm form, Vec2 units) {
  applied_ = form;
  appliedUnits_ = units;
  const size_t f = static_cast<size_t>(form);
  for (Entry& e : entries_) {
    Object* o = e.target.get();
    if (o == nullptr || o->destroyPending()) continue;
    // Only objects shown per form are shown or hidden here: the others are
    // shown and hidden by their own behaviours.
    bool perForm = false;
    for (const auto& s : e.shown) perForm = perForm || s.has_value();
    const bool shown = e.shown[f].value_or(e.builtShown);
    if (perForm && o->activeSelf() != shown) o->SetActive(shown);
    UiRect* r = o->Get<UiRect>();
    if (r == nullptr) continue;
    const UiPlacement& p = e.placements[f] ? *e.placements[f] : e.built;
    const Vec2 parent = ParentSize(o, units);
    r->anchor = p.anchor;
    r->pivot = p.pivot;
    r->position = p.position;
    Vec2 size{p.size.x + p.fill.x * parent.x, p.size.y + p.fill.y * parent.y};
    if (p.most.x > 0 && size.x > p.most.x) size.x = p.most.x;
    if (p.most.y > 0 && size.y > p.most.y) size.y = p.most.y;
    r->size = size;
  }
}

}  // namespace tvx
