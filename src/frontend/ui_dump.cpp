/*
 * Describes the active UI and the on-screen world objects as JSON in window coordinates. BuildDoc
 * gathers both lists; Describe returns them as text, while AfterFrame periodically writes them to
 * a file when they have changed. UI entries come from a recursive walk of each canvas, which
 * narrows the clip rectangle at scroll lists. World entries come from the scene's hittable
 * objects, projected through the main camera.
 */
#include "frontend/ui_dump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "frontend/input_mapper.h"
#include "frontend/ui_walk.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace tvx {

namespace {

using nlohmann::json;

// How often the file is refreshed, in frames.
constexpr unsigned kEveryFrames = 10;

// Prepends ancestor names up to the root, leaving out stopAt itself and everything above it.
std::string PathOf(const Object* o, const Object* stopAt = nullptr) {
  std::string path = o->name();
  for (const Object* p = o->parent(); p && p != stopAt; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

json ColorJson(const Color& c) { return json::array({c.r, c.g, c.b, c.a}); }

// Runtime pixels (bottom-left origin) to window coordinates (top-left origin).
json WindowRect(float x, float y, float w, float h, const ViewSize& v) {
  const float sx = static_cast<float>(v.windowW) / static_cast<float>(std::max(1, v.drawableW));
  const float sy = static_cast<float>(v.windowH) / static_cast<float>(std::max(1, v.drawableH));
  // Flips the vertical axis using the rectangle's top edge. With a 1600 pixel drawable and an 800
  // unit window, y = 100 and h = 200 give 1300, which becomes 650.
  const float top = static_cast<float>(v.drawableH) - (y + h);
  // Rounding to one decimal keeps tiny float differences from counting as changes to the document.
  auto r = [](float f) { return std::round(static_cast<double>(f) * 10) / 10; };
  return json::array({r(x * sx), r(top * sy), r(w * sx), r(h * sy)});
}

// Searches depth first: the object's own text wins, then the first text found under its active
// children. Null means there is no label.
const UiText* LabelOf(const Object* o) {
  if (const auto* t = o->Get<UiText>()) return t;
  for (const Object* c : o->children())
    if (c->activeInHierarchy())
      if (const auto* t = LabelOf(c)) return t;
  return nullptr;
}

// Rectangles that do not overlap get zero width or height, never a negative size. For example,
// 0..100 and 80..130 on an axis leave 80..100.
Rect Intersect(const Rect& p, const Rect& q) {
  const float x0 = std::max(p.x, q.x), y0 = std::max(p.y, q.y);
  const float x1 = std::min(p.x + p.w, q.x + q.w), y1 = std::min(p.y + p.h, q.y + q.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// `clip`: the screen cut down to the scroll lists around `o`.
void DescribeUi(const Object* o, const Runtime& rt, const ViewSize& v, Rect clip, json& out) {
  // An inactive object hides its whole subtree, so the recursion stops here.
  if (!o->activeInHierarchy()) return;
  const auto* button = o->Get<UiButton>();
  const auto* input = o->Get<UiTextInput>();
  const auto* text = o->Get<UiText>();
  const auto* image = o->Get<UiImage>();
  const auto* list = o->Get<UiScrollList>();
  if (button || input || text || image || list) {
    const Rect r = ScreenRectOf(o, rt);
    json e;
    e["path"] = PathOf(o);
    e["name"] = o->name();
    // An object with several components gets one entry; the first match in this order names its
    // kind, so a button with an image is a "button".
    e["kind"] = button ? "button" : input ? "input" : text ? "text" : image ? "image" : "list";
    e["rect"] = WindowRect(r.x, r.y, r.w, r.h, v);
    // Whether a press at its centre reaches it (not scrolled out of its list).
    e["visible"] = clip.Contains({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    // A button often carries its caption on a child, so it borrows that text. The child still gets
    // its own entry in the recursion.
    const UiText* label = button ? LabelOf(o) : text;
    if (label) {
      e["text"] = label->text;
      // The height the text is drawn at (at most; a caption may shrink to the
      // floor), in window pixels.
      const float toWindow = static_cast<float>(v.windowH) / static_cast<float>(std::max(1, v.drawableH));
      e["textSize"] = std::round(static_cast<double>(UiTextPixels(rt, label->fontSize) * toWindow) * 10) / 10;
    }
    if (image) {
      e["sprite"] = image->sprite;
      e["tint"] = ColorJson(image->tint);
    }
    if (button) e["interactable"] = button->interactable;
    if (input) e["focused"] = rt.focusedTextInput() == o;
    out.push_back(std::move(e));
  }
  // Narrowed only after the object's own entry, so a list is tested against the lists around it
  // and its children against the list too. clip is passed by value, so siblings are unaffected.
  if (o->Get<UiScrollList>()) clip = Intersect(clip, ScreenRectOf(o, rt));
  for (const Object* c : o->children()) DescribeUi(c, rt, v, clip, out);
}

json BuildDoc(const Runtime& rt, const ViewSize& v) {
  json doc;
  doc["scene"] = rt.sceneIndex();
  doc["window"] = json::array({v.windowW, v.windowH});
  doc["drawable"] = json::array({v.drawableW, v.drawableH});
  // Both arrays exist from the start, so a document without a scene still has empty "ui" and
  // "world" lists.
  json ui = json::array();
  json world = json::array();
  if (rt.HasScene()) {
    const Rect screen{0, 0, static_cast<float>(rt.screenWidth()), static_cast<float>(rt.screenHeight())};
    for (Object* canvas : CanvasesInOrder(rt)) DescribeUi(canvas, rt, v, screen, ui);
    const Scene& scene = rt.scene();
    const Object* project = scene.FindWithTag("Project");
    const Camera* cam = MainCamera(scene);
    if (cam && cam->orthographicSize > 0) {
      // Pixels per world unit; the size was checked above because it is the divisor.
      const float ppu = static_cast<float>(rt.screenHeight()) / (2 * cam->orthographicSize);
      for (const ObjRef& ref : scene.hittables()) {
        const Object* o = ref.get();
        if (!o || o->hitLayer == HitLayer::None || !o->activeInHierarchy() || o->destroyPending()) continue;
        const Vec3 p = o->WorldPosition();
        const Vec3 s = o->WorldScale();
        const Vec2 c = cam->WorldToScreen(p);
        // Half sizes in pixels. The absolute value keeps them positive when a mirrored object has
        // a negative scale.
        const float hw = o->hitHalfSize.x * std::abs(s.x) * ppu, hh = o->hitHalfSize.y * std::abs(s.y) * ppu;
        // Only what is on screen can be pressed.
        if (c.x + hw < 0 || c.y + hh < 0 || c.x - hw > rt.screenWidth() || c.y - hh > rt.screenHeight()) continue;
        json e;
        // Objects below the project get a path relative to it, without the project's name. The
        // project itself and objects elsewhere get a path from their root.
        const bool underProject = project && o != project && [&] {
          for (const Object* q = o->parent(); q; q = q->parent())
            if (q == project) return true;
          return false;
        }();
        e["path"] = underProject ? PathOf(o, project) : PathOf(o);
        e["name"] = o->name();
        e["kind"] = o->hitLayer == HitLayer::Pin ? "pin" : "body";
        e["rect"] = WindowRect(c.x - hw, c.y - hh, 2 * hw, 2 * hh, v);
        if (const auto* sprite = o->Get<Sprite>()) {
          e["sprite"] = sprite->id;
          e["tint"] = ColorJson(sprite->tint);
        }
        world.push_back(std::move(e));
      }
    }
  }
  doc["ui"] = std::move(ui);
  doc["world"] = std::move(world);
  return doc;
}

}  // namespace

UiDump::UiDump() {
  // An unset or empty variable leaves path_ as it was.
  if (const char* p = std::getenv("TRONIVEX_UI_DUMP"); p && *p) path_ = p;
}

std::string UiDump::Describe(const Runtime& rt, const ViewSize& v) { return BuildDoc(rt, v).dump(1); }

void UiDump::AfterFrame(const Runtime& rt, const ViewSize& v) {
  if (!enabled()) return;
  // The counter advances on each enabled call, and only one call in ten goes on to build the
  // document.
  if (frames_++ % kEveryFrames != 0) return;
  json doc = BuildDoc(rt, v);
  // Serialised before the frame number is added, since that number would make every comparison
  // differ.
  std::string body = doc.dump();
  if (body == last_) return;
  // The frame number rides along but is not a change by itself.
  doc["frame"] = rt.frameCount();
  // The document goes to a neighbouring file first and is then renamed over the target, so a
  // failed open or write leaves the previous file in place. The inner scope closes the stream
  // before the rename.
  const std::string tmp = path_ + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) return;
    f << doc.dump(1) << '\n';
    if (!f) return;
  }
  // last_ is updated only once the rename succeeds; after a failure the same content is tried
  // again at the next refresh.
  if (std::rename(tmp.c_str(), path_.c_str()) == 0) last_ = std::move(body);
}

}  // namespace tvx
