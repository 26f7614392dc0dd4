/*
 * Projects the selected parts and the selection band from world units to screen pixels with the
 * main camera, then draws each as a translucent fill under an outline. Nothing is kept between
 * calls.
 */
#include "frontend/selection_overlay.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "frontend/palette.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "workspace/selection.h"

namespace tvx {

namespace c = ui_colors;

void DrawSelectionOverlay(ImDrawList* dl, const Runtime& rt) {
  if (!rt.HasScene()) return;
  const Selection* selection = SelectionOf(rt.scene());
  const Camera* cam = MainCamera(rt.scene());
  // A positive camera size is required because the scale below divides by it.
  if (selection == nullptr || cam == nullptr || cam->orthographicSize <= 0) return;
  const float w = static_cast<float>(rt.screenWidth()), h = static_cast<float>(rt.screenHeight());
  // orthographicSize is half the visible height: 800 pixels at size 5 give 80 pixels per unit.
  const float ppu = h / (2 * cam->orthographicSize);
  const Vec3 eye = cam->object()->WorldPosition();
  const auto screen = [&](float x, float y) { return ImVec2{w * 0.5f + (x - eye.x) * ppu, h * 0.5f - (y - eye.y) * ppu}; };
  const ImU32 ring = c::kBlueShown;
  const ImU32 wash = c::WithAlpha(c::kBlueShown, 0.14f);
  const float pad = 0.35f;  // world units around the body, clear of its outline
  for (const ObjRef& ref : selection->items()) {
    const Object* part = ref.get();
    // A selected part may be gone or awaiting destruction while its reference is still listed.
    if (part == nullptr || part->destroyPending()) continue;
    const Vec3 p = part->WorldPosition();
    const Vec3 s = part->WorldScale();
    const float hx = part->hitHalfSize.x * std::abs(s.x) + pad, hy = part->hitHalfSize.y * std::abs(s.y) + pad;
    // World y points up and screen y down, so the top-left corner takes the larger y.
    const ImVec2 a = screen(p.x - hx, p.y + hy), b = screen(p.x + hx, p.y - hy);
    dl->AddRectFilled(a, b, wash, 6);
    dl->AddRect(a, b, ring, 6, 0, std::max(2.0f, ppu * 0.08f));
  }
  if (const auto band = selection->band()) {
    // The band may be dragged in any direction; min and max put its corners in order.
    const ImVec2 a = screen(std::min(band->first.x, band->second.x), std::max(band->first.y, band->second.y));
    const ImVec2 b = screen(std::max(band->first.x, band->second.x), std::min(band->first.y, band->second.y));
    dl->AddRectFilled(a, b, c::WithAlpha(c::kBlueShown, 0.10f));
    dl->AddRect(a, b, c::WithAlpha(c::kBlueShown, 0.9f), 0, 0, 1.5f);
  }
}

}  // namespace tvx
