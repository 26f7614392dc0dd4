#pragma once
// Draws the workspace's selection over the world: a highlight around every
// selected part and the band being drawn.
struct ImDrawList;

namespace tvx {

class Runtime;

void DrawSelectionOverlay(ImDrawList* dl, const Runtime& runtime);

}  // namespace tvx
