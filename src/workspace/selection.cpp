/*
 * Keeps the list of picked parts and one record of the press in progress, held_, which both kinds
 * of press share. A press on a part arrives through PressOnPart, PartMoved and ReleasedPart, one
 * on the empty canvas through the pointer overrides; each press replaces held_ and each release
 * resets it. Update times the long press in between and drops dead parts. The press is recorded in
 * every mode, but the selection changes by pointer only in Edit mode.
 */
#include "workspace/selection.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "names/app_names.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "wiring/wiring_access.h"

namespace tvx {

namespace {

bool Adds(uint8_t modifiers) { return (modifiers & (kModShift | kModCtrl)) != 0; }

// A part marked for destruction can still be reached through its reference, so both tests are
// needed.
bool Alive(const ObjRef& ref) { return ref && !ref->destroyPending(); }

}  // namespace

Selection* SelectionOf(const Scene& scene) {
  Object* holder = scene.Find(kSelectionObjectName);
  return holder != nullptr ? holder->Get<Selection>() : nullptr;
}

void AddSelection(Scene& scene) { scene.CreateObject(kSelectionObjectName)->Add<Selection>(); }

void Selection::Awake() { scene().RegisterCanvasListener(object()); }

bool Selection::InEditMode() const { return ModeV2Is(scene(), "Edit"); }

// The null test keeps a null argument from matching a reference that itself yields null.
bool Selection::Contains(const Object* component) const {
  return component != nullptr &&
         std::any_of(items_.begin(), items_.end(), [&](const ObjRef& r) { return r.get() == component; });
}

// Walks the project rather than items_, so the result does not depend on the order of picking.
std::vector<Object*> Selection::InChildOrder() const {
  std::vector<Object*> out;
  const Object* project = scene().FindWithTag(kProjectTag);
  if (project == nullptr) return out;
  for (size_t i = 0; i < project->childCount(); ++i) {
    Object* c = project->child(i);
    if (!c->destroyPending() && Contains(c)) out.push_back(c);
  }
  return out;
}

void Selection::Set(const std::vector<Object*>& components) {
  items_.clear();
  for (Object* c : components)
    if (c != nullptr && !Contains(c)) items_.emplace_back(c);
}

void Selection::Clear() { items_.clear(); }

void Selection::SelectAll() {
  std::vector<Object*> all;
  if (const Object* project = scene().FindWithTag(kProjectTag))
    for (size_t i = 0; i < project->childCount(); ++i)
      if (!project->child(i)->destroyPending()) all.push_back(project->child(i));
  Set(all);
}

std::optional<std::pair<Vec2, Vec2>> Selection::band() const {
  if (!held_ || !held_->banding) return std::nullopt;
  return std::make_pair(Vec2{held_->downWorld.x, held_->downWorld.y}, Vec2{held_->bandEnd.x, held_->bandEnd.y});
}

void Selection::Prune() {
  items_.erase(std::remove_if(items_.begin(), items_.end(), [](const ObjRef& r) { return !Alive(r); }), items_.end());
}

void Selection::PressOnPart(Object* component, const PointerEvent& e) {
  Held h;
  h.part = component;
  h.onPart = true;
  h.touchId = e.touchId;
  h.downScreen = e.screen;
  h.downWorld = e.world;
  h.downTime = runtime().unscaledTime();
  h.modifiers = e.modifiers;
  // Taken before the selection changes below, because ReleasedPart needs to know how things stood
  // before the press.
  h.wasSelected = Contains(component);
  held_ = h;
  if (!InEditMode()) return;
  if (Adds(e.modifiers)) {
    if (h.wasSelected)
      items_.erase(std::remove_if(items_.begin(), items_.end(), [&](const ObjRef& r) { return r.get() == component; }),
                   items_.end());
    else
      items_.emplace_back(component);
  } else if (!h.wasSelected) {
    Set({component});
  }
}

void Selection::PartMoved(Object* component, Vec3 moved) {
  if (held_ && held_->part.get() == component) {
    Vec2 at{};
    for (const Touch& t : runtime().touches())
      if (t.id == held_->touchId) at = t.position;
    const Vec2 d = at - held_->downScreen;
    // Set once and not cleared until the next press, so dragging back to the start does not make a
    // tap. An offset of (6, 6) is about 8.5 pixels and counts as moved.
    if (std::sqrt(d.x * d.x + d.y * d.y) > kTapSlop) held_->moved = true;
  }
  if (!InEditMode() || !Contains(component) || (moved.x == 0 && moved.y == 0 && moved.z == 0)) return;
  for (const ObjRef& r : items_) {
    Object* other = r.get();
    // The pressed part is skipped because `moved` is the step it has already made; adding it here
    // would move it twice.
    if (other == nullptr || other == component || other->destroyPending()) continue;
    other->SetWorldPosition(other->WorldPosition() + moved);
  }
}

void Selection::ReleasedPart(Object* component, const PointerEvent& e) {
  // Worked out before the reset below, which discards the press.
  const bool tap = held_ && held_->part.get() == component && !held_->moved && !held_->longDone;
  const bool wasSelected = held_ && held_->wasSelected;
  held_.reset();
  // A tap on a part of a larger selection picks that part alone.
  if (tap && InEditMode() && wasSelected && !Adds(e.modifiers)) Set({component});
}

void Selection::OnPointerDown(const PointerEvent& e) {
  Held h;
  h.touchId = e.touchId;
  h.downScreen = e.screen;
  h.downWorld = e.world;
  h.bandEnd = e.world;
  h.downTime = runtime().unscaledTime();
  h.modifiers = e.modifiers;
  held_ = h;
}

void Selection::OnDrag(const PointerEvent& e) {
  if (!held_ || held_->onPart) return;
  const Vec2 d = e.screen - held_->downScreen;
  if (std::sqrt(d.x * d.x + d.y * d.y) > kTapSlop) held_->moved = true;
  if (!InEditMode()) return;
  // The mouse draws at once; a finger only after a long press, so that a finger
  // sliding over the canvas does not select.
  const bool mouse = held_->touchId == 0;
  // A finger that passes the slop before the long press gets no band in this press, since Update
  // stops timing once moved is set.
  if (held_->moved && (mouse || held_->longDone)) held_->banding = true;
  if (held_->banding) held_->bandEnd = e.world;
}

void Selection::OnPointerUp(const PointerEvent& e) {
  if (!held_ || held_->onPart) {
    held_.reset();
    return;
  }
  const Held h = *held_;
  held_.reset();
  if (!InEditMode()) return;
  if (h.banding) {
    // The corners are sorted so the band works in any direction: pressed at x 4 and released at x
    // 1 gives 1 to 4.
    const float x0 = std::min(h.downWorld.x, e.world.x), x1 = std::max(h.downWorld.x, e.world.x);
    const float y0 = std::min(h.downWorld.y, e.world.y), y1 = std::max(h.downWorld.y, e.world.y);
    std::vector<Object*> inside;
    // With Shift or Ctrl at the press, the current parts go in first; Set then drops those the
    // band catches again.
    if (Adds(h.modifiers))
      for (const ObjRef& r : items_)
        if (Alive(r)) inside.push_back(r.get());
    if (const Object* project = scene().FindWithTag(kProjectTag))
      for (size_t i = 0; i < project->childCount(); ++i) {
        Object* c = project->child(i);
        const Vec3 p = c->WorldPosition();
        // A part counts as inside by its position alone, edges included, not by its outline.
        if (!c->destroyPending() && p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1) inside.push_back(c);
      }
    Set(inside);
    return;
  }
  if (!h.moved && !Adds(h.modifiers)) Clear();
}

void Selection::Update() {
  Prune();
  if (!InEditMode()) {
    items_.clear();
  }
  if (!held_ || held_->moved || held_->longDone) return;
  // Unscaled time, so a long press still works while the simulation is paused at time scale 0.
  if (runtime().unscaledTime() - held_->downTime < kLongPress) return;
  // Set even when no menu opens: it keeps the press from firing twice, and on the empty canvas,
  // where part is null, it lets a finger start a band.
  held_->longDone = true;
  Object* part = held_->part.get();
  if (part != nullptr && !part->destroyPending() && onPartMenu && !ModeV2Is(scene(), "Delete")) onPartMenu(part, held_->downScreen);
}

}  // namespace tvx
