#pragma once
// Draws the UI of the loaded scene over the world: panels, images, text labels,
// buttons (with hover and press feedback), text fields (caret while focused) and
// scroll lists (clipped to their rectangle, with a thin scroll bar).
struct ImDrawList;

namespace tvx {

class Fonts;
class Object;
class Runtime;

// What the pointer is doing to the UI this frame.
struct UiPointer {
  const Object* hovered = nullptr;  // the button or text field under the mouse
  const Object* pressed = nullptr;  // the one the held left button went down on
};

class UiRenderer {
 public:
  explicit UiRenderer(const Fonts& fonts) : fonts_(fonts) {}
  void Draw(ImDrawList* dl, const Runtime& runtime, const UiPointer& pointer, double time);

 private:
  void DrawTree(ImDrawList* dl, const Object* o, const Runtime& rt, const UiPointer& pointer, double time);
  void DrawObject(ImDrawList* dl, const Object* o, const Runtime& rt, const UiPointer& pointer, double time);
  const Fonts& fonts_;
};

}  // namespace tvx
