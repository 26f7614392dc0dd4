/*
 * Converts UI units to screen pixels, edits text fields and stacks scroll list rows. UiScale gives
 * the pixels per unit that ScreenRectOf and UiTextPixels build on. Layout only writes UiRect
 * values, which ScreenRectOf turns into pixels when asked.
 */
#include "platform/ui.h"

#include "platform/object.h"
#include "platform/runtime.h"

namespace tvx {

void UiCanvas::Awake() { scene().RegisterCanvas(object()); }

namespace {
// Dense screens are phones and tablets, held closer and touched.
float BodyTextFloorDp(float pixelsPerDp) {
  return pixelsPerDp >= 1.5f ? kUiTouchBodyTextDp : kUiDesktopBodyTextDp;
}
}  // namespace

float UiScaleFloor(const Runtime& rt) {
  const float ppd = rt.pixelsPerDp();
  const float text = BodyTextFloorDp(ppd) / kUiBodyTextUnits;
  // Below 1.5 pixels per dp the touch term is 0, so body text alone sets the floor.
  const float touch = ppd >= 1.5f ? kUiTouchTargetDp / kUiSmallestTargetUnits : 0;
  return (text > touch ? text : touch) * ppd;
}

float UiTextPixels(const Runtime& rt, float fontSize) {
  const float ppd = rt.pixelsPerDp();
  const float floorPx = BodyTextFloorDp(ppd) * ppd;
  const float px = fontSize * UiScale(rt);
  return px > floorPx ? px : floorPx;
}

float UiScale(const Runtime& rt) {
  const float w = static_cast<float>(rt.screenWidth()) / kUiReferenceSize.x;
  const float h = static_cast<float>(rt.screenHeight()) / kUiReferenceSize.y;
  const float fit = w < h ? w : h;
  // A screen with no area gives scale 1, so callers never get a zero scale.
  if (!(fit > 0)) return 1;
  const float floor = UiScaleFloor(rt);
  return fit > floor ? fit : floor;
}

// Recurses up the parents until an object without a UiRect, or null, stands for the whole screen.
// With a parent 800 wide at x 0, anchor 0.5, offset 10, width 100, pivot 0.5 and scales of 1, x is
// 400 + 10 - 50 = 360.
Rect ScreenRectOf(const Object* o, const Runtime& rt) {
  const UiRect* r = o ? o->Get<UiRect>() : nullptr;
  if (!r) return {0, 0, static_cast<float>(rt.screenWidth()), static_cast<float>(rt.screenHeight())};
  Rect parent = ScreenRectOf(o->parent(), rt);
  const float k = UiScale(rt);
  Vec3 parentScale = o->parent() ? o->parent()->WorldScale() * k : Vec3{k, k, k};
  Vec3 scale = o->WorldScale() * k;
  float w = r->size.x * scale.x, h = r->size.y * scale.y;
  float ax = parent.x + r->anchor.x * parent.w + r->position.x * parentScale.x;
  float ay = parent.y + r->anchor.y * parent.h + r->position.y * parentScale.y;
  return {ax - r->pivot.x * w, ay - r->pivot.y * h, w, h};
}

namespace {
UiText* TextOf(Behaviour& b) { return b.object()->Get<UiText>(); }
}  // namespace

void UiTextInput::Type(const std::string& utf8) {
  UiText* t = TextOf(*this);
  if (!t) return;
  for (unsigned char c : utf8) {
    if (c < 0x20 || c == 0x7f) continue;  // no control characters in names
    // The limit counts bytes, but a character begun below it is finished: with maxLength 5 and 4
    // bytes held, a two-byte character still goes in whole.
    if (t->text.size() >= maxLength && (c & 0xC0) != 0x80) return;
    t->text.push_back(static_cast<char>(c));
  }
}

void UiTextInput::Backspace() {
  UiText* t = TextOf(*this);
  if (!t || t->text.empty()) return;
  // Drop one whole UTF-8 character.
  size_t n = t->text.size() - 1;
  while (n > 0 && (static_cast<unsigned char>(t->text[n]) & 0xC0) == 0x80) --n;
  // For a one-byte letter followed by a two-byte character, n steps from 2 back to 1, leaving the
  // letter.
  t->text.erase(n);
}

void UiScrollList::Layout() {
  if (!content) return;
  float y = -scroll;
  for (Object* child : content->children()) {
    if (!child->activeSelf() || child->destroyPending()) continue;
    UiRect* r = child->Get<UiRect>();
    if (!r) continue;
    r->anchor = {0.5f, 1};
    r->pivot = {0.5f, 1};
    r->position = {0, y};
    y -= r->size.y + spacing;
  }
  // Takes the scroll offset back out: two rows of 40 with spacing 10 and scroll 30 end at y =
  // -130, giving 100, trailing spacing included.
  contentHeight_ = -y - scroll;
}

}  // namespace tvx
