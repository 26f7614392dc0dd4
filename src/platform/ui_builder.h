#pragma once
// Small helpers the scene setup uses to lay out UI: a rectangle, a label, an
// image, a button bound to an operation of a behaviour.
#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/object_ref.h"
#include "platform/ui.h"

namespace tvx {

class Scene;

// Gives `o` a UiRect: `anchor` in the parent rectangle, `pivot` in its own.
UiRect* PlaceUi(Object* o, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size);

// A new object `name` under `parent` (a root when null), placed as PlaceUi does.
Object* UiBox(Scene& scene, const std::string& name, Object* parent, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size);

// A UiBox showing `text`.
UiText* UiLabel(Scene& scene, const std::string& name, Object* parent, Vec2 anchor, Vec2 pivot, Vec2 position,
                Vec2 size, const std::string& text, float fontSize, UiText::Align align = UiText::Align::Center,
                Color color = colors::kWhite);

// A UiBox showing the image `sprite`.
Object* UiIcon(Scene& scene, const std::string& name, Object* parent, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size,
               const std::string& sprite);

// A child object named `name` that fills `parent` and shows `text`.
UiText* AddUiLabel(Object* parent, const std::string& name, const std::string& text, float fontSize);

// A button action calling `op` on the T of `target` while both exist; the button
// holds a weak handle, so it never outlives what it points at.
template <class T>
std::function<void()> CallOn(Object* target, void (T::*op)()) {
  return [ref = ObjRef(target), op] {
    if (Object* o = ref.get())
      if (T* b = o->Get<T>()) (b->*op)();
  };
}

// A button with a centred label (a child named "Label").
Object* MakeUiButton(Object* parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 pivot,
                     Vec2 position, Vec2 size, std::function<void()> onClick, float fontSize = 24);

// The same, in `color`.
Object* MakeUiButton(Object* parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 pivot,
                     Vec2 position, Vec2 size, Color color, std::function<void()> onClick);

}  // namespace tvx
