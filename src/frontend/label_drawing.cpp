/*
 * Sizes a label from the zoom, then builds its tab upward from the top edge of the body, so the
 * tab stays centred on the body and clear of it.
 */
#include "frontend/label_drawing.h"

#include <algorithm>

#include "frontend/fonts.h"
#include "frontend/palette.h"
#include "simulation/component_label.h"

namespace tvx {

namespace c = ui_colors;

float ComponentLabelPixels(float pixelsPerUnit) {
  const float pixels = 0.5f * pixelsPerUnit;
  // At 17 pixels per unit the text would be 8.5 pixels and is dropped; 18 gives 9, and from 48 up
  // it stays at 24.
  if (pixels < 9) return 0;
  return std::min(pixels, 24.0f);
}

void DrawComponentLabel(ImDrawList* dl, const Fonts& fonts, const Object& component, ImVec2 min, ImVec2 max,
                        float pixelsPerUnit) {
  const std::string& text = LabelOf(component);
  if (text.empty()) return;
  const float pixels = std::max(ComponentLabelPixels(pixelsPerUnit), 0.0f);
  if (pixels == 0) return;
  const ImVec2 size = fonts.Measure(text, pixels, /*bold=*/true);
  const float padX = pixels * 0.35f, padY = pixels * 0.12f;
  const float cx = (min.x + max.x) * 0.5f;
  // Screen y grows downward, so subtracting lifts the tab above the body.
  const float bottom = min.y - pixels * 0.3f;
  const ImVec2 a{cx - size.x * 0.5f - padX, bottom - size.y - 2 * padY}, b{cx + size.x * 0.5f + padX, bottom};
  dl->AddRectFilled(a, b, c::Rgba(14, 16, 21, 215), pixels * 0.3f);
  dl->AddRect(a, b, c::Rgba(98, 114, 146, 160), pixels * 0.3f, 0, 1.0f);
  fonts.Draw(dl, {a.x + padX, a.y + padY}, c::Rgba(255, 226, 140), text, pixels, /*bold=*/true);
}

}  // namespace tvx
