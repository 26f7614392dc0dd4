#pragma once
// What the pointer is about to do, drawn over the world: the line of a wire
// being dragged from a pin, and on the desktop the pin or part under the mouse
// with a tooltip naming it (and a pin's level).
struct ImDrawList;

namespace tvx {

class Fonts;
class InputMapper;
class Runtime;

// `dl` covers the drawable in pixels, y down. Draws nothing outside the workspace.
void DrawPointerFeedback(ImDrawList* dl, const Runtime& runtime, const InputMapper& input, const Fonts& fonts);

}  // namespace tvx
