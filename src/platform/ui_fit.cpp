#include "platform/ui_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace tvx {

namespace {
constexpr float kButtonGap = 16;

// The screen in layout units.
Vec2 ScreenUnits(const Runtime& rt) {
  const float k = UiScale(rt);
  return {static_cast<float>(rt.screenWidth()) / k, static_cast<float>(rt.screenHeight()) / k};
}

// The left edge of `r` inside a parent `width` wide, from the parent's left.
float LeftIn(const UiRect& r, float width) { return r.anchor.x * width + r.position.x - r.pivot.x * r.size.x; }
}  // namespace

void UiResize(Object* o, Vec2 size) {
  UiRect* r = o ? o->Get<UiRect>() : nullptr;
  if (!r) return;
  const Vec2 delta{size.x - r->size.x, size.y - r->size.y};
  if (delta.x == 0 && delta.y == 0) return;
  for (Object* child : o->children()) {
    const UiRect* c = child->Get<UiRect>();
    if (!c) continue;
    Vec2 s = c->size;
    if (delta.x != 0 && c->size.x * 2 >= r->size.x) s.x = std::max(0.0f, s.x + delta.x);
    if (delta.y != 0 && c->size.y * 2 >= r->size.y) s.y = std::max(0.0f, s.y + delta.y);
    UiResize(child, s);
  }
  r->size = size;
}

void UiFitToScreen::Record() {
  built_.clear();
  auto keep = [this](Object* o) {
    if (const UiRect* r = o->Get<UiRect>()) built_.push_back({ObjRef(o), r->anchor, r->pivot, r->position, r->size});
  };
  keep(object());
  // Two levels down: the dialog's parts and what fills them (a button's label).
  for (Object* child : object()->children()) {
    keep(child);
    for (Object* grandchild : child->children()) keep(grandchild);
  }
}

void UiFitToScreen::Restore() {
  for (const Built& b : built_) {
    Object* o = b.object.get();
    UiRect* r = o ? o->Get<UiRect>() : nullptr;
    if (!r) continue;
    r->anchor = b.anchor;
    r->pivot = b.pivot;
    r->position = b.position;
    r->size = b.size;
  }
}

// Buttons on one line at the bottom that no longer fit side by side share the
// width evenly, in the order they stood.
void UiFitButtonRowsIn(Object* box, float width, float margin) {
  std::vector<Object*> buttons;
  for (Object* child : box->children()) {
    const UiRect* r = child->Get<UiRect>();
    if (r && child->activeSelf() && child->Get<UiButton>() && r->anchor.y == 0) buttons.push_back(child);
  }
  std::vector<bool> done(buttons.size(), false);
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (done[i]) continue;
    const float y = buttons[i]->Get<UiRect>()->position.y;
    std::vector<Object*> row;
    for (size_t j = i; j < buttons.size(); ++j)
      if (!done[j] && std::abs(buttons[j]->Get<UiRect>()->position.y - y) < 1) {
        done[j] = true;
        row.push_back(buttons[j]);
      }
    float left = width, right = 0, built = 0;
    for (Object* b : row) {
      const UiRect* r = b->Get<UiRect>();
      left = std::min(left, LeftIn(*r, width));
      right = std::max(right, LeftIn(*r, width) + r->size.x);
      built = std::max(built, r->size.x);
    }
    if (left >= margin && right <= width - margin) continue;
    std::sort(row.begin(), row.end(), [width](Object* a, Object* b) {
      return LeftIn(*a->Get<UiRect>(), width) < LeftIn(*b->Get<UiRect>(), width);
    });
    const float n = static_cast<float>(row.size());
    const float w = std::min(built, (width - 2 * margin - (n - 1) * kButtonGap) / n);
    const float total = n * w + (n - 1) * kButtonGap;
    for (size_t k = 0; k < row.size(); ++k) {
      UiRect* r = row[k]->Get<UiRect>();
      r->anchor.x = 0.5f;
      r->pivot.x = 0.5f;
      r->position.x = -total / 2 + w / 2 + static_cast<float>(k) * (w + kButtonGap);
      UiResize(row[k], {w, r->size.y});
    }
  }
}

void UiFitToScreen::FitButtonRows(float width) { UiFitButtonRowsIn(object(), width, margin * 2); }

void UiFitToScreen::LateUpdate() {
  const Vec2 screen = ScreenUnits(runtime());
  if (screen.x == laidOutFor_.x && screen.y == laidOutFor_.y) return;
  laidOutFor_ = screen;
  if (built_.empty()) Record();
  Restore();
  UiRect* r = object()->Get<UiRect>();
  if (!r) return;
  const Vec2 room{screen.x - 2 * margin, screen.y - 2 * margin};
  // Only a box with a part that stretches with it (a list) gets shorter; any
  // other keeps its height, or its parts would run into each other.
  bool stretches = false;
  for (Object* child : object()->children())
    if (const UiRect* c = child->Get<UiRect>(); c && c->size.y * 2 >= r->size.y) stretches = true;
  const Vec2 size{std::min(r->size.x, room.x), stretches ? std::min(r->size.y, room.y) : r->size.y};
  if (size.x != r->size.x || size.y != r->size.y) {
    UiResize(object(), size);
    FitButtonRows(size.x);
  }
  if (size.y > room.y) {
    // Too tall for the screen (a keyboard took most of it): its top part shows,
    // where its title and field are.
    r->anchor = {0.5f, 1};
    r->pivot = {0.5f, 1};
    r->position = {0, -margin};
  } else if (topInPortrait && screen.y > screen.x) {
    // Portrait: in the top half where it fits, which an on-screen keyboard leaves free.
    const float top = std::max(margin, std::min(screen.y * 0.08f, screen.y / 2 - size.y));
    r->anchor = {0.5f, 1};
    r->pivot = {0.5f, 1};
    r->position = {0, -top};
  } else if (size.y + 2 * std::abs(r->position.y) > room.y) {
    r->position.y = 0;  // centred, so it stays on screen
  }
}

void UiStretchRowsOf(Object* content) {
  const UiRect* c = content ? content->Get<UiRect>() : nullptr;
  if (!c) return;
  for (Object* row : content->children())
    if (const UiRect* r = row->Get<UiRect>(); r && r->size.x != c->size.x) UiResize(row, {c->size.x, r->size.y});
}

void UiStretchRows::LateUpdate() { UiStretchRowsOf(content); }

}  // namespace tvx
