#include "platform/ui_builder.h"

#include "platform/scene.h"
#include "platform/ui.h"

namespace tvx {

UiRect* PlaceUi(Object* o, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  auto* r = o->Add<UiRect>();
  r->anchor = anchor;
  r->pivot = pivot;
  r->position = position;
  r->size = size;
  return r;
}

UiText* AddUiLabel(Object* parent, const std::string& name, const std::string& text, float fontSize) {
  Object* label = parent->scene().CreateObject(name, parent);
  const UiRect* pr = parent->Get<UiRect>();
  PlaceUi(label, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, pr ? pr->size : Vec2{100, 40});
  auto* t = label->Add<UiText>();
  t->text = text;
  t->fontSize = fontSize;
  return t;
}

Object* MakeUiButton(Object* parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 pivot,
                     Vec2 position, Vec2 size, std::function<void()> onClick) {
  Object* o = parent->scene().CreateObject(name, parent);
  PlaceUi(o, anchor, pivot, position, size);
  o->Add<UiButton>()->onClick = std::move(onClick);
  AddUiLabel(o, "Label", label, 24);
  return o;
}

}  // namespace tvx
