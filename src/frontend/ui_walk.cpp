/*
 * Gives the order in which canvases are drawn, flips rectangles to ImGui's origin, and finds and
 * moves scroll lists. Hit testing walks the same order as drawing and lets later finds replace
 * earlier ones, so the list painted last wins. Scrolling learns its direction by probing the
 * list's layout.
 */
#include "frontend/ui_walk.h"

#include <algorithm>

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace tvx {

std::vector<Object*> CanvasesInOrder(const Runtime& rt) {
  std::vector<Object*> canvases;
  if (!rt.HasScene()) return canvases;
  for (const ObjRef& r : rt.scene().canvases())
    if (Object* o = r.get(); o && o->activeInHierarchy() && !o->destroyPending() && o->Get<UiCanvas>())
      canvases.push_back(o);
  // Stable, so canvases with equal sortOrder keep the order in which the scene lists them.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Object* a, Object* b) { return a->Get<UiCanvas>()->sortOrder < b->Get<UiCanvas>()->sortOrder; });
  return canvases;
}

TopLeftRect ToTopLeft(const Rect& r, float screenHeight) {
  // On a screen 800 high, a rectangle at y 100 with height 50 spans 650 to 700 from the top.
  return {r.x, screenHeight - (r.y + r.h), r.x + r.w, screenHeight - r.y};
}

namespace {
void FindList(Object* o, Vec2 p, const Runtime& rt, Object*& best) {
  if (!o->activeInHierarchy()) return;
  if (o->Get<UiScrollList>()) {
    if (!ScreenRectOf(o, rt).Contains(p)) return;  // clipped: nothing inside is under the point
    // Not final: the walk goes on, so a list nested in this one, or a later one, replaces it.
    best = o;
  }
  for (Object* c : o->children()) FindList(c, p, rt, best);
}
}  // namespace

Object* ScrollListAt(const Runtime& rt, Vec2 screen) {
  Object* best = nullptr;
  for (Object* canvas : CanvasesInOrder(rt)) FindList(canvas, screen, rt, best);
  return best;
}

void ScrollListBy(Object* listObject, const Runtime& rt, float pixels) {
  auto* list = listObject ? listObject->Get<UiScrollList>() : nullptr;
  if (!list) return;
  list->Layout();
  const float room = ScreenRectOf(listObject, rt).h;
  const float overflow = std::max(0.0f, list->contentHeight() - room);
  // Which sign of `scroll` moves the entries up: ask the layout itself, so the
  // wheel keeps working whichever way the list counts.
  float sign = 1;
  if (list->content) {
    for (Object* child : list->content->children()) {
      // Any one entry that the layout can place will do for the probe, so the loop stops after the
      // first.
      if (!child->activeSelf() || child->destroyPending() || !child->Get<UiRect>()) continue;
      const float saved = list->scroll;
      // Scrolls by one, notes the entry's y, then restores the offset and lays out again to
      // compare. Positions have y up, so a larger y means a positive scroll reveals later entries.
      // With no usable entry the sign stays 1.
      list->scroll = saved + 1;
      list->Layout();
      const float up = child->Get<UiRect>()->position.y;
      list->scroll = saved;
      list->Layout();
      sign = up > child->Get<UiRect>()->position.y ? 1.0f : -1.0f;
      break;
    }
  }
  // With sign -1, scroll -30 and 50 pixels, revealed becomes 80; an overflow of 60 limits it to
  // 60, stored as -60. Content that fits has overflow 0, which puts scroll back to 0.
  float revealed = list->scroll * sign + pixels;  // how far the entries have moved up
  revealed = std::clamp(revealed, 0.0f, overflow);
  list->scroll = revealed * sign;
  list->Layout();
}

}  // namespace tvx
