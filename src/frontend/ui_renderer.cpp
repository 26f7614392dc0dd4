/*
 * Paints the scene's UI into an ImGui draw list, one canvas after another, each tree parent before
 * children, so later objects cover earlier ones. Each object is painted from its current
 * components and rectangle, with no drawing state kept between frames. Within one object the order
 * is panel, button, text field, picture, then label. Rectangles arrive with a bottom-left origin
 * and are flipped once per object. Pictures and labels are laid out at the width they would have
 * without horizontal scale, and their new vertices are then squeezed, which is how panel
 * animations narrow text and images.
 */
#include "frontend/ui_renderer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "frontend/artwork.h"
#include "frontend/fonts.h"
#include "frontend/palette.h"
#include "frontend/ui_walk.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace tvx {

namespace c = ui_colors;

namespace {

// Squeezes what was drawn since `firstVertex` horizontally about `centreX`: the
// horizontal scale of an object (panel animations) applied to its text and images.
void SqueezeX(ImDrawList* dl, int firstVertex, float centreX, float scale) {
  // Works because ImGui appends vertices: everything from the index the caller noted beforehand
  // belongs to this object. Only x changes; about centre 100 with scale 0.5, a vertex at 140 moves
  // to 120.
  for (int i = firstVertex; i < dl->VtxBuffer.Size; ++i) {
    ImDrawVert& v = dl->VtxBuffer[i];
    v.pos.x = centreX + (v.pos.x - centreX) * scale;
  }
}

// Three translucent rectangles stacked from the widest to the narrowest, so the overlap darkens
// towards the edge: growth 7.5 at strength 0.10 first, then 5 at 0.14, then 2.5 at 0.18. They must
// be drawn before the panel that covers their middle.
void SoftShadow(ImDrawList* dl, ImVec2 a, ImVec2 b, float rounding, float strength) {
  for (int i = 3; i >= 1; --i) {
    float g = 2.5f * i;
    dl->AddRectFilled({a.x - g * 0.6f, a.y - g * 0.2f + 2}, {b.x + g * 0.6f, b.y + g + 2},
                      c::WithAlpha(IM_COL32(0, 0, 0, 255), strength * (0.10f + 0.04f * (3 - i))), rounding + g);
  }
}

// Lines of `text` broken at newlines and, where a line is wider than `width`, at spaces.
template <class Fn>
void ForEachLine(const ImFont* font, float px, std::string_view text, float width, Fn fn) {
  // Empty text calls fn no times, and a final newline adds no extra line.
  const char* p = text.data();
  const char* end = text.data() + text.size();
  while (p < end) {
    const char* lineEnd = p;
    while (lineEnd < end && *lineEnd != '\n') ++lineEnd;
    const char* s = p;
    // The s == p test lets an empty line through once, so "a", a blank line and "b" give three
    // calls and the blank keeps its height.
    while (s < lineEnd || s == p) {
      const char* brk = lineEnd;
      if (width > 0 && font->CalcTextSizeA(px, 1e9f, 0, s, lineEnd).x > width) {
        brk = font->CalcWordWrapPositionA(px / font->FontSize, s, lineEnd, width);
        // When not even one character fits, one byte is taken anyway; without this the loop would
        // never advance.
        if (brk <= s) brk = s + 1;
      }
      fn(std::string_view(s, static_cast<size_t>(brk - s)));
      s = brk;
      while (s < lineEnd && *s == ' ') ++s;
      if (s >= lineEnd) break;
    }
    p = lineEnd < end ? lineEnd + 1 : end;
  }
}

// An exact match on red, green and blue; alpha is ignored.
bool IsBlue(const Color& t) { return t.r == 0 && t.g == 0 && t.b == 1; }

// Each value may differ by less than one pixel, which absorbs rounding between a parent's and a
// child's layout.
bool SameRect(const Rect& p, const Rect& q) {
  return std::abs(p.x - q.x) < 1 && std::abs(p.y - q.y) < 1 && std::abs(p.w - q.w) < 1 && std::abs(p.h - q.h) < 1;
}

// The label child of an image object that covers the same rectangle: together
// they are a captioned picture (an icon button with its name).
const Object* CaptionChild(const Object* o, const Runtime& rt) {
  // An image that carries its own text is refused, because that text is already its caption.
  // Children with an image or a button are passed over too, and the first remaining match wins.
  if (!o || !o->Get<UiImage>() || o->Get<UiText>()) return nullptr;
  const Rect rect = ScreenRectOf(o, rt);
  for (const Object* c : o->children()) {
    if (!c->activeInHierarchy() || !c->Get<UiText>() || c->Get<UiImage>() || c->Get<UiButton>()) continue;
    if (SameRect(ScreenRectOf(c, rt), rect)) return c;
  }
  return nullptr;
}

// Where the picture and the caption of a captioned picture go in its rectangle
// [a, b] (fullW: the width before any horizontal squeeze).
struct CaptionLayout {
  bool sideBySide;
  ImVec2 imageA, imageB, textA, textB;
};
CaptionLayout LayOutCaption(ImVec2 a, ImVec2 b, float fullW) {
  const float h = b.y - a.y, cx = (a.x + b.x) * 0.5f;
  CaptionLayout l;
  // A 300 by 100 box at the origin goes side by side: the picture fills 20 to 80 both ways and the
  // text starts at x 100. A 100 by 100 box stacks: the picture is 46 wide, from y 14 to 60, and
  // the text has y 64 to 100.
  l.sideBySide = fullW >= 2.2f * h;
  if (l.sideBySide) {
    l.imageA = {cx - fullW * 0.5f + h * 0.2f, a.y + h * 0.2f};
    l.imageB = {l.imageA.x + h * 0.6f, b.y - h * 0.2f};
    l.textA = {cx - fullW * 0.5f + h, a.y};
    l.textB = {cx + fullW * 0.5f, b.y};
  } else {
    const float side = std::min(fullW * 0.6f, h * 0.46f);
    l.imageA = {cx - side * 0.5f, a.y + h * 0.14f};
    l.imageB = {cx + side * 0.5f, a.y + h * 0.14f + side};
    l.textA = {cx - fullW * 0.5f, a.y + h * 0.64f};
    l.textB = {cx + fullW * 0.5f, b.y};
  }
  return l;
}

}  // namespace

void UiRenderer::Draw(ImDrawList* dl, const Runtime& rt, const UiPointer& pointer, double time) {
  for (Object* canvas : CanvasesInOrder(rt)) DrawTree(dl, canvas, rt, pointer, time);
}

void UiRenderer::DrawTree(ImDrawList* dl, const Object* o, const Runtime& rt, const UiPointer& pointer, double time) {
  if (!o->activeInHierarchy()) return;
  DrawObject(dl, o, rt, pointer, time);
  const auto* list = o->Get<UiScrollList>();
  if (list) {
    // Pushed after the list object itself was drawn, so only its children are clipped. The last
    // argument intersects with the clip already in force, so a list inside a list can't draw
    // outside the outer one. The pop below must match on the same condition.
    TopLeftRect r = ToTopLeft(ScreenRectOf(o, rt), static_cast<float>(rt.screenHeight()));
    dl->PushClipRect({r.x0, r.y0}, {r.x1, r.y1}, true);
  }
  for (const Object* child : o->children()) DrawTree(dl, child, rt, pointer, time);
  if (list) {
    dl->PopClipRect();
    // A thin bar shows where the view is when the entries do not all fit.
    TopLeftRect r = ToTopLeft(ScreenRectOf(o, rt), static_cast<float>(rt.screenHeight()));
    const float h = r.y1 - r.y0, content = list->contentHeight();
    // The one-pixel slack hides the bar for rounding differences and keeps the division by
    // overflow below away from zero.
    if (content > h + 1 && h > 20) {
      const float overflow = content - h;
      // The sign of scroll depends on which way the list counts, so only its distance from zero is
      // used.
      const float revealed = std::clamp(std::abs(list->scroll), 0.0f, overflow);
      const float thumb = std::max(24.0f, h * h / content);
      // With a height of 200 and content of 800, the thumb is 50 high; at scroll 300 of 600 it
      // sits halfway down its 150 of travel, 75 below the top.
      const float y = r.y0 + (h - thumb) * (revealed / overflow);
      dl->AddRectFilled({r.x1 - 6, y + 3}, {r.x1 - 2, y + thumb - 3}, c::WithAlpha(IM_COL32_WHITE, 0.28f), 2);
    }
  }
}

void UiRenderer::DrawObject(ImDrawList* dl, const Object* o, const Runtime& rt, const UiPointer& pointer, double time) {
  const auto* panel = o->Get<UiPanel>();
  const auto* button = o->Get<UiButton>();
  const auto* input = o->Get<UiTextInput>();
  const auto* image = o->Get<UiImage>();
  const auto* text = o->Get<UiText>();
  if (!panel && !button && !input && !image && !text) return;

  const float screenH = static_cast<float>(rt.screenHeight());
  const Rect rect = ScreenRectOf(o, rt);
  const TopLeftRect r = ToTopLeft(rect, screenH);
  const ImVec2 a{r.x0, r.y0}, b{r.x1, r.y1};
  const float w = r.x1 - r.x0, h = r.y1 - r.y0;
  // Rectangles under half a pixel are dropped here, so the divisions and corner radii below work
  // on a real size.
  if (w < 0.5f || h < 0.5f) return;
  const float scaleX = std::abs(o->WorldScale().x);
  const float ui = UiScale(rt);  // reference-screen units to pixels
  const float cx = (r.x0 + r.x1) * 0.5f, cy = (r.y0 + r.y1) * 0.5f;
  // Tested on the bottom-left rectangle. A panel that covers the screen gets square corners and
  // neither shadow nor outline, as these would show only at the screen's edge.
  const bool fullScreen =
      rect.x <= 0 && rect.y <= 0 && rect.w >= static_cast<float>(rt.screenWidth()) && rect.h >= screenH;

  // When the object is also a button, the button's colour fills it instead and only the panel's
  // corner radius is used.
  if (panel && !button) {
    const float rounding = fullScreen ? 0 : std::min({panel->cornerRadius * ui, w * 0.5f, h * 0.5f});
    const ImU32 col = c::Pack(panel->color);
    // Limited to nearly opaque panels: the shadow also lies beneath the panel, so a translucent
    // one would let it show through.
    if (!fullScreen && panel->color.a > 0.85f && w > 40 && h > 40) SoftShadow(dl, a, b, rounding, 1.0f);
    dl->AddRectFilled(a, b, col, rounding);
    if (!fullScreen && panel->color.a > 0.5f) dl->AddRect(a, b, c::WithAlpha(IM_COL32_WHITE, 0.06f), rounding, 0, 1.0f);
  }

  if (button) {
    const float rounding = panel ? std::min({panel->cornerRadius * ui, w * 0.5f, h * 0.5f}) : std::min(12.0f, h * 0.3f);
    ImU32 col = c::Pack(button->color);
    const bool hovered = pointer.hovered == o && button->interactable;
    // Needs the pointer to still be over the button, so sliding off while holding drops the
    // pressed look and sliding back restores it.
    const bool pressed = hovered && pointer.pressed == o;
    // A button with almost no fill of its own shows nothing at rest and only a light wash under
    // the pointer.
    if (button->color.a > 0.02f) {
      if (pressed)
        col = c::Shade(col, -0.15f);
      else if (hovered)
        col = c::Shade(col, 0.12f);
      if (!button->interactable) col = c::WithAlpha(col, 0.45f);
      if (w > 24 && h > 16) dl->AddRectFilled({a.x, a.y + 2}, {b.x, b.y + 2}, c::kShadow, rounding);
      dl->AddRectFilled(a, b, col, rounding);
      dl->AddRect(a, b, c::WithAlpha(IM_COL32_WHITE, hovered ? 0.16f : 0.07f), rounding, 0, 1.0f);
    } else if (hovered) {
      dl->AddRectFilled(a, b, c::WithAlpha(IM_COL32_WHITE, pressed ? 0.14f : 0.08f), rounding);
    }
  }

  if (input) {
    const bool focused = rt.focusedTextInput() == o;
    const bool hovered = pointer.hovered == o;
    const float rounding = std::min(10.0f, h * 0.3f);
    dl->AddRectFilled(a, b, c::kFieldFill, rounding);
    ImU32 border = focused ? c::kAccent : hovered ? c::Shade(c::kFieldStroke, 0.25f) : c::kFieldStroke;
    dl->AddRect(a, b, border, rounding, 0, focused ? 2.0f : 1.0f);
    // The two branches combine into a temporary string, so this is a copy that the reference keeps
    // alive to the end of the block.
    const std::string& value = text ? text->text : std::string();
    const float px = text ? UiTextPixels(rt, text->fontSize) : std::min(22.0f, h * 0.5f);
    const float pad = std::max(8.0f, h * 0.25f);
    dl->PushClipRect({a.x + 2, a.y}, {b.x - 2, b.y}, true);
    float textW = fonts_.Measure(value, px).x;
    // Long names scroll left so the caret stays in view.
    float x = a.x + pad;
    // In a field from 0 to 200 with padding 10, text 250 wide starts at -60 and ends at 190. The
    // clip above cuts off what runs out on the left.
    if (x + textW > b.x - pad) x = b.x - pad - textW;
    const float ty = cy - px * 0.6f;
    if (value.empty() && !input->placeholder.empty())
      fonts_.Draw(dl, {a.x + pad, ty}, c::kUiTextDim, input->placeholder, px);
    else
      fonts_.Draw(dl, {x, ty}, text ? c::Pack(text->color) : c::kUiText, value, px);
    // The caret shows for the first 0.6 of each whole unit of time, and it follows the end of the
    // text since there is no cursor position inside it.
    if (focused && std::fmod(time, 1.0) < 0.6) {
      float caretX = x + textW + 1;
      dl->AddLine({caretX, cy - px * 0.55f}, {caretX, cy + px * 0.55f}, c::kAccent, 2.0f);
    }
    dl->PopClipRect();
  }

  // A picture with a caption (a label on the same object, or a label child over
  // the same rectangle): the picture above its caption, or beside it when wide.
  const float fullW = scaleX > 0.01f ? w / scaleX : w;
  const Object* captionChild = CaptionChild(o, rt);
  // A label on the image's own object takes precedence over a label child. With a text field the
  // label is the typed value, already drawn above, so it never serves as a caption.
  const UiText* caption = image && text && !input ? text : captionChild ? captionChild->Get<UiText>() : nullptr;
  // With an empty caption the picture keeps the whole rectangle.
  bool captioned = image && caption && !caption->text.empty();
  CaptionLayout layout{};
  if (captioned) layout = LayOutCaption(a, b, fullW);
  // This label may itself be the caption of its parent's picture.
  if (text && !image && o->parent() && CaptionChild(o->parent(), rt) == o) {
    // Parent and label are drawn in separate calls and share no state. Each works out the layout
    // from its own rectangle, and as those agree to within a pixel the two halves fit together.
    captioned = true;
    layout = LayOutCaption(a, b, fullW);
  }
  const bool sideBySide = captioned && layout.sideBySide;
  const ImVec2 textA = captioned ? layout.textA : a, textB = captioned ? layout.textB : b;

  if (image) {
    const art::Kind kind = art::KindOf(image->sprite);
    // Noted before any of the picture's vertices are added, so the squeeze further down leaves
    // earlier drawing alone.
    const int first = dl->VtxBuffer.Size;
    // Drawn at the unsqueezed width, then squeezed with the object's horizontal scale.
    ImVec2 ia{cx - fullW * 0.5f, a.y}, ib{cx + fullW * 0.5f, b.y};
    if (captioned) {
      ia = layout.imageA;
      ib = layout.imageB;
    }
    // Shrinks the box to the picture's proportions where these are known; unknown sprites fill the
    // box as given.
    if (kind != art::Kind::Unknown) art::FitAspect(ia, ib, art::NaturalAspect(kind));
    const bool dock =
        kind == art::Kind::DockEdit || kind == art::Kind::DockGenerateLine || kind == art::Kind::DockDelete;
    if (dock && IsBlue(image->tint)) {
      // The selected mode: an accent wash behind the whole control.
      const float rounding = std::min(14.0f, h * 0.3f);
      // With a caption or a button the wash fills the whole rectangle; a bare icon gets a disc
      // sized from its fitted box.
      if (captioned || button)
        dl->AddRectFilled(a, b, c::WithAlpha(c::kAccent, 0.28f), rounding);
      else
        dl->AddCircleFilled({cx, cy}, std::min(ib.x - ia.x, ib.y - ia.y) * 0.75f, c::WithAlpha(c::kAccent, 0.22f), 40);
    }
    if (dock && !captioned) {
      // Icons sit a little inside their box.
      const float inset = std::min(ib.x - ia.x, ib.y - ia.y) * 0.12f;
      ia = {ia.x + inset, ia.y + inset};
      ib = {ib.x - inset, ib.y - inset};
    }
    art::Pen pen;
    pen.dl = dl;
    pen.fonts = &fonts_;
    pen.time = time;
    pen.detail = 2;
    pen.preview = true;
    // At a scale of 0.05 or less the picture is practically edge-on, so it is left out, as the
    // label is below.
    if (scaleX > 0.05f) art::Draw(pen, kind, image->sprite, ia, ib, image->tint);
    // An object 50 wide at scale 0.5 was drawn 100 wide, and this brings it back to 50 about the
    // same centre.
    if (scaleX < 0.999f) SqueezeX(dl, first, cx, scaleX);
  }

  if (text && !input && !text->text.empty() && scaleX > 0.05f) {
    // A caption under a picture keeps to the room left for it.
    const float full = UiTextPixels(rt, text->fontSize);  // a caption shrinks to its room, not under the floor
    // A stacked caption in a 100-high box has 36 of height, so a 30-pixel label comes down to
    // about 22.3. Side-by-side and plain labels keep their full size.
    const float px = captioned && !sideBySide ? std::max(UiTextPixels(rt, 0), std::min(full, (textB.y - textA.y) * 0.62f)) : full;
    const ImFont* font = fonts_.ForSize(px);
    if (!font) return;
    const int first = dl->VtxBuffer.Size;
    // Beside a picture the text starts after it but still ends at the full unsqueezed right edge.
    const float left = captioned ? textA.x : cx - fullW * 0.5f, right = cx + fullW * 0.5f;
    const float tcy = (textA.y + textB.y) * 0.5f;
    const float tcx = (left + right) * 0.5f;
    const float roomW = right - left;
    // Lay the lines out first to centre the block vertically.
    int lines = 0;
    // This counting pass must use the same font, size and width as the drawing pass, or the block
    // would be off centre.
    ForEachLine(font, px, text->text, roomW, [&](std::string_view) { ++lines; });
    const float lineH = px * 1.18f;
    // Two lines at 20 pixels have a line height of 23.6, so the first starts 23 above the centre:
    // half the block up, 1.8 down for the line's slack, then 1.2 up as an optical adjustment.
    float y = tcy - lines * lineH * 0.5f + (lineH - px) * 0.5f - px * 0.06f;
    const ImU32 col = c::Pack(text->color);
    const bool emphasise = px >= 30;
    ForEachLine(font, px, text->text, roomW, [&](std::string_view line) {
      // Measured with the same emphasis flag it is drawn with, so right and centre alignment use
      // the true width.
      float lw = fonts_.Measure(line, px, emphasise).x;
      // A side-by-side caption is set left whatever its own alignment says, which keeps it next to
      // the picture.
      float x = text->align == UiText::Align::Left || sideBySide ? left
                : text->align == UiText::Align::Right            ? right - lw
                                                                 : tcx - lw * 0.5f;
      fonts_.Draw(dl, {x, y}, col, line, px, emphasise);
      y += lineH;
    });
    if (scaleX < 0.999f) SqueezeX(dl, first, cx, scaleX);
  }
}

}  // namespace tvx
