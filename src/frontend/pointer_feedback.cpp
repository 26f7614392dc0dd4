#include "frontend/pointer_feedback.h"

#include <imgui.h>

#include <cmath>
#include <string>

#include "frontend/fonts.h"
#include "frontend/input_mapper.h"
#include "frontend/palette.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/watched.h"
#include "simulation/component_names.h"
#include "simulation/pin_records.h"
#include "wiring/wire_gesture.h"

namespace tvx {

namespace {

constexpr float kTooltipText = 16;
const ImU32 kWireDragColour = IM_COL32(120, 180, 255, 230);
const ImU32 kHoverColour = IM_COL32(255, 214, 102, 220);

ImVec2 ToImGui(Vec2 p, const Runtime& rt) { return {p.x, static_cast<float>(rt.screenHeight()) - p.y}; }

// The pointer of the press under way: the first touch still down.
bool PressPosition(const Runtime& rt, Vec2& at) {
  for (const Touch& t : rt.touches())
    if (t.phase != TouchPhase::Ended) {
      at = t.position;
      return true;
    }
  return false;
}

// The kind a part shows: its body picture is named by its type name ("ToggleButton",
// or "ToggleButton.On" once a picture of a state replaced it).
std::string PartName(const Object& part) {
  const Sprite* body = part.Get<Sprite>();
  if (body == nullptr) return part.name();
  const std::string& id = body->id.value();
  return DisplayName(id.substr(0, id.find('.')));
}

void DrawHover(ImDrawList* dl, const Runtime& rt, const Camera& cam, const Fonts& fonts, Object& hit, Vec2 mouse) {
  const Vec3 p = hit.WorldPosition();
  const Vec3 s = hit.WorldScale();
  const Vec2 lo = cam.WorldToScreen({p.x - hit.hitHalfSize.x * std::abs(s.x), p.y - hit.hitHalfSize.y * std::abs(s.y), 0});
  const Vec2 hi = cam.WorldToScreen({p.x + hit.hitHalfSize.x * std::abs(s.x), p.y + hit.hitHalfSize.y * std::abs(s.y), 0});
  std::string tip;
  if (hit.hitLayer == HitLayer::Pin) {
    const Vec2 c = cam.WorldToScreen(p);
    dl->AddCircle(ToImGui(c, rt), std::max((hi.x - lo.x) * 0.5f + 4, 10.0f), kHoverColour, 24, 2.5f);
    const Object* pin = hit.parent();
    const Object* part = pin != nullptr ? pin->parent() : nullptr;
    const PinState* level = hit.Get<PinState>();
    tip = (part ? PartName(*part) + " · " : std::string()) + "pin " + (pin ? pin->name() : hit.name()) +
          (level ? (level->pinState ? " = 1" : " = 0") : "");
  } else {
    const ImVec2 a = ToImGui(lo, rt), b = ToImGui(hi, rt);
    dl->AddRect({a.x - 3, b.y - 3}, {b.x + 3, a.y + 3}, kHoverColour, 6, 0, 2);
    tip = PartName(hit);
  }
  const ImVec2 size = fonts.Measure(tip, kTooltipText);
  ImVec2 at = ToImGui(mouse, rt);
  at = {at.x + 18, at.y + 18};
  dl->AddRectFilled({at.x - 6, at.y - 4}, {at.x + size.x + 6, at.y + size.y + 4}, IM_COL32(10, 12, 16, 225), 5);
  fonts.Draw(dl, at, IM_COL32(235, 238, 245, 255), tip, kTooltipText);
}

// What the mouse rests on. The world's hit test walks every part and pin, so it is
// asked again only when the mouse, a placement (a part, the camera) or the wiring
// (a creation, a destruction) has changed since it last answered; a mouse resting
// over a large circuit costs nothing per frame.
Object* HoveredObject(const Runtime& rt, const Scene& scene, Vec2 mouse) {
  struct Answer {
    const Scene* scene = nullptr;
    Vec2 mouse{-1, -1};
    uint64_t placement = 0, edits = 0;
    ObjRef hit;
  };
  static Answer last;
  const uint64_t placement = Scene::placementEpoch(), edits = WatchedEdits::count;
  const bool same = last.scene == &scene && last.mouse.x == mouse.x && last.mouse.y == mouse.y &&
                    last.placement == placement && last.edits == edits && (!last.hit || !last.hit->destroyPending());
  if (!same) last = {&scene, mouse, placement, edits, ObjRef(rt.HitTestWorld(mouse, rt.PinReachPixels(0)))};
  return last.hit.get();
}

}  // namespace

void DrawPointerFeedback(ImDrawList* dl, const Runtime& rt, const InputMapper& input, const Fonts& fonts) {
  if (!rt.HasScene()) return;
  Scene& scene = rt.scene();
  const Camera* cam = MainCamera(scene);
  if (cam == nullptr || scene.FindWithTag("Project") == nullptr) return;

  Vec2 pointer;
  if (Object* from = WireDragStart(scene); from != nullptr && PressPosition(rt, pointer)) {
    const ImVec2 a = ToImGui(cam->WorldToScreen(from->WorldPosition()), rt), b = ToImGui(pointer, rt);
    dl->AddLine(a, b, kWireDragColour, 4);
    dl->AddCircleFilled(b, 6, kWireDragColour);
  }
  // Hover: the mouse alone over the world, no button held.
  if (!input.mouseInside() || input.leftHeld() || rt.HitTestUi(input.mouse()) != nullptr) return;
  if (Object* hit = HoveredObject(rt, scene, input.mouse())) DrawHover(dl, rt, *cam, fonts, *hit, input.mouse());
}

}  // namespace tvx
