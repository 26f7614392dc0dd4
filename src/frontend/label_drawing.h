#pragma once
// A component's label, drawn just above its body on a dark tab so it reads over
// wires and the grid. The size follows the zoom within readable bounds; when it
// would be smaller than readable, the label is not drawn.
#include <imgui.h>

namespace tvx {

class Fonts;
class Object;

// Draws the label of `component` (none when it has none) above the body
// rectangle [min, max] (screen pixels, y down).
void DrawComponentLabel(ImDrawList* dl, const Fonts& fonts, const Object& component, ImVec2 min, ImVec2 max,
                        float pixelsPerUnit);

// Text size of a label at `pixelsPerUnit`; 0 when too small to read.
float ComponentLabelPixels(float pixelsPerUnit);

}  // namespace tvx
