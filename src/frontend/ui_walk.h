#pragma once
// The UI of the loaded scene in drawing order: canvases by sort order (then
// registration), each tree depth first, inactive subtrees skipped. Shared by the
// drawing, the mouse wheel and the rectangle dump so all three agree.
#include <functional>
#include <vector>

#include "platform/ui.h"

namespace tvx {

class Object;
class Runtime;

// The canvases of the scene, in drawing order.
std::vector<Object*> CanvasesInOrder(const Runtime& runtime);

// A screen rectangle (bottom-left origin) in drawable pixels, turned into ImGui
// coordinates (top-left origin, y down).
struct TopLeftRect {
  float x0, y0, x1, y1;
};
TopLeftRect ToTopLeft(const Rect& r, float screenHeight);

// The topmost active scroll list whose rectangle contains `screen`, or null.
Object* ScrollListAt(const Runtime& runtime, Vec2 screen);

// Scrolls a list by `pixels` towards its later entries (negative: back towards
// the first), kept within the list's content.
void ScrollListBy(Object* list, const Runtime& runtime, float pixels);

}  // namespace tvx
