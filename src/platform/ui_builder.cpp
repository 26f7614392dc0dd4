/*
 * Builds UI objects in layers: each box is a new object given a UiRect, and labels, icons and
 * buttons are such boxes with a further component added. Positions and sizes are written once, at
 * creation, and nothing here follows later changes. AddUiLabel and MakeUiButton read the scene
 * from the parent, so there the parent must not be null.
 */
#include "platform/ui_builder.h"

#include "platform/scene.h"

namespace tvx {

UiRect* PlaceUi(Object* o, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  auto* r = o->Add<UiRect>();
  r->anchor = anchor;
  r->pivot = pivot;
  r->position = position;
  r->size = size;
  return r;
}

Object* UiBox(Scene& scene, const std::string& name, Object* parent, Vec2 anchor, Vec2 pivot, Vec2 position,
              Vec2 size) {
  Object* o = scene.CreateObject(name, parent);
  PlaceUi(o, anchor, pivot, position, size);
  return o;
}

UiText* UiLabel(Scene& scene, const std::string& name, Object* parent, Vec2 anchor, Vec2 pivot, Vec2 position,
                Vec2 size, const std::string& text, float fontSize, UiText::Align align, Color color) {
  auto* t = UiBox(scene, name, parent, anchor, pivot, position, size)->Add<UiText>();
  t->text = text;
  t->fontSize = fontSize;
  t->align = align;
  t->color = color;
  return t;
}

Object* UiIcon(Scene& scene, const std::string& name, Object* parent, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size,
               const std::string& sprite) {
  Object* o = UiBox(scene, name, parent, anchor, pivot, position, size);
  o->Add<UiImage>()->sprite = sprite;
  return o;
}

UiText* AddUiLabel(Object* parent, const std::string& name, const std::string& text, float fontSize) {
  // The parent's size is copied now, so the parent has to be placed first; without a UiRect the
  // label gets 100 by 40, the size a UiRect starts with.
  const UiRect* pr = parent->Get<UiRect>();
  return UiLabel(parent->scene(), name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, pr ? pr->size : Vec2{100, 40}, text,
                 fontSize);
}

Object* MakeUiButton(Object* parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 pivot,
                     Vec2 position, Vec2 size, std::function<void()> onClick, float fontSize) {
  Object* o = UiBox(parent->scene(), name, parent, anchor, pivot, position, size);
  o->Add<UiButton>()->onClick = std::move(onClick);
  // Comes after UiBox so that the label finds the button's rectangle and fills it.
  AddUiLabel(o, "Label", label, fontSize);
  return o;
}

Object* MakeUiButton(Object* parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 pivot,
                     Vec2 position, Vec2 size, Color color, std::function<void()> onClick) {
  // No font size is passed, so the label gets the default of 24.
  Object* o = MakeUiButton(parent, name, label, anchor, pivot, position, size, std::move(onClick));
  o->Get<UiButton>()->color = color;
  return o;
}

}  // namespace tvx
