/*
 * Turns SDL events into the runtime's touches, hover, keys and text, and moves the workspace
 * camera directly for wheel zoom and for drags with the right or middle button. Handle takes one
 * event at a time and first converts its position to drawable pixels with y pointing up, the space
 * the hit tests and the camera functions work in. The left button acts as touch 0 and fingers get
 * ids from 1, so the two never collide. State kept between events pairs each press with its
 * release, and SyncTextInput separately makes SDL's text input follow the runtime's focused field.
 */
#include "frontend/input_mapper.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "frontend/ui_walk.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "workspace/pinch_zoom.h"

namespace tvx {

namespace {
// One notch of the wheel changes the view size by this factor.
constexpr float kWheelZoomStep = 0.88f;
// One notch of the wheel scrolls a list this many pixels.
constexpr float kWheelScrollStep = 60.0f;

// The workspace camera: the scene's main camera when the scene holds a project.
Camera* WorkspaceCamera(const Runtime& rt) {
  if (!rt.HasScene()) return nullptr;
  const Scene& scene = rt.scene();
  if (!scene.FindWithTag("Project")) return nullptr;
  return MainCamera(scene);
}
}  // namespace

// Sizes are raised to at least 1, so a window reported as zero-sized cannot cause a division by
// zero in later scaling.
ViewSize ViewSizeOf(SDL_Window* window) {
  ViewSize v;
  SDL_GetWindowSize(window, &v.windowW, &v.windowH);
  SDL_GL_GetDrawableSize(window, &v.drawableW, &v.drawableH);
  v.windowW = std::max(1, v.windowW);
  v.windowH = std::max(1, v.windowH);
  v.drawableW = std::max(1, v.drawableW);
  v.drawableH = std::max(1, v.drawableH);
  return v;
}

// Scales window units to drawable pixels and flips y. With an 800x600 window and a 1600x1200
// drawable, (100, 50) becomes (200, 1100).
Vec2 ViewSize::ToRuntime(float x, float y) const {
  const float sx = static_cast<float>(drawableW) / static_cast<float>(std::max(1, windowW));
  const float sy = static_cast<float>(drawableH) / static_cast<float>(std::max(1, windowH));
  return {x * sx, static_cast<float>(drawableH) - y * sy};
}

namespace {
uint8_t ModifiersOf(SDL_Keymod mod) {
  uint8_t bits = 0;
  if (mod & KMOD_SHIFT) bits |= kModShift;
  if (mod & (KMOD_CTRL | KMOD_GUI)) bits |= kModCtrl;  // Cmd on a Mac keyboard
  return bits;
}

// The editing command of a key chord, if it is one.
std::optional<Key> EditingKey(SDL_Keycode key, uint8_t mods) {
  // With Ctrl held, a chord that is not listed ends here, so Ctrl+F and Ctrl+Delete are not taken
  // for plain F and Delete.
  const bool ctrl = (mods & kModCtrl) != 0, shift = (mods & kModShift) != 0;
  if (ctrl) {
    switch (key) {
      case SDLK_z: return shift ? Key::Redo : Key::Undo;
      case SDLK_y: return Key::Redo;
      case SDLK_c: return Key::Copy;
      case SDLK_x: return Key::Cut;
      case SDLK_v: return Key::Paste;
      case SDLK_d: return Key::Duplicate;
      case SDLK_a: return Key::SelectAll;
      default: return std::nullopt;
    }
  }
  if (key == SDLK_DELETE) return Key::Delete;
  if (key == SDLK_f && !shift) return Key::Fit;
  return std::nullopt;
}

PinchZoomV2* PinchOf(const Camera* cam) { return cam ? cam->object()->Get<PinchZoomV2>() : nullptr; }
}  // namespace

// Without a workspace camera, or without a PinchZoomV2 on its object, the defaults of ZoomLimits
// apply.
ZoomLimits ZoomLimitsOf(const Runtime& rt) {
  ZoomLimits limits;
  if (const PinchZoomV2* pinch = PinchOf(WorkspaceCamera(rt))) {
    limits.minZoom = pinch->minZoom;
    limits.maxZoom = pinch->maxZoom;
  }
  return limits;
}

// A factor below 1 zooms in. The world point under `screen` is read before and after the size
// change and the camera moves by the difference. For example, going from size 10 to 8.8, a point 5
// units right of the camera would end up 4.4 away, so the camera moves 0.6 to the right.
void ZoomWorkspaceAbout(Runtime& rt, Vec2 screen, float factor) {
  Camera* cam = WorkspaceCamera(rt);
  if (!cam || factor <= 0) return;
  const ZoomLimits limits = ZoomLimitsOf(rt);
  const float before = cam->orthographicSize;
  const float after = std::clamp(before * factor, limits.minZoom, limits.maxZoom);
  if (after == before) return;
  const Vec3 anchor = cam->ScreenToWorld(screen);
  cam->orthographicSize = after;
  // Keep `anchor` under the cursor: move the camera by the difference.
  const Vec3 now = cam->ScreenToWorld(screen);
  Object* o = cam->object();
  Vec3 p = o->WorldPosition();
  o->SetWorldPosition({p.x + (anchor.x - now.x), p.y + (anchor.y - now.y), p.z});
  // The after-frame clamp then keeps the view inside the map at the new size.
  if (PinchZoomV2* pinch = PinchOf(cam)) pinch->CalculateLevelBounds();
}

// The orthographic size is half the view height in world units. At size 5 on a 1000-pixel-high
// screen a pixel is 0.01 units, so dragging 100 pixels right moves the camera 1 unit left and the
// content follows the pointer.
void PanWorkspace(Runtime& rt, Vec2 delta) {
  Camera* cam = WorkspaceCamera(rt);
  if (!cam || rt.screenHeight() <= 0) return;
  const float unitsPerPixel = 2 * cam->orthographicSize / static_cast<float>(rt.screenHeight());
  Object* o = cam->object();
  Vec3 p = o->WorldPosition();
  o->SetWorldPosition({p.x - delta.x * unitsPerPixel, p.y - delta.y * unitsPerPixel, p.z});
}

// A finger already known keeps its id. For a new one the loop stops at the first free id without
// stepping past it: with 1 and 3 held, it gives 2.
int InputMapper::TouchIdFor(long long finger) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  // The smallest id from 1 not held by another finger.
  int id = 1;
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (const auto& [f, t] : fingers_)
      if (t == id) taken = true;
    if (!taken) break;
  }
  fingers_[finger] = id;
  return id;
}

void InputMapper::Handle(const SDL_Event& e, Runtime& rt, const ViewSize& view) {
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers arrive as finger events
      const Vec2 p = view.ToRuntime(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      // Read before mouse_ is overwritten, since a pan needs the step from the last position. A
      // button press also updates mouse_, so the first step starts at the press.
      const Vec2 previous = mouse_;
      mouse_ = p;
      mouseInside_ = true;
      rt.SetHover(p);
      if (leftHeld_) rt.PushTouchMove(0, p);
      if (panning_) PanWorkspace(rt, p - previous);
      break;
    }
    case SDL_MOUSEBUTTONDOWN: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const Vec2 p = view.ToRuntime(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      mouse_ = p;
      if (e.button.button == SDL_BUTTON_LEFT && !leftHeld_) {
        leftHeld_ = true;
        pressedUi_ = rt.HitTestUi(p);
        rt.PushTouchDown(0, p, ModifiersOf(SDL_GetModState()));
      } else if ((e.button.button == SDL_BUTTON_RIGHT || e.button.button == SDL_BUTTON_MIDDLE) && !leftHeld_) {
        // A press on the UI starts neither a pan nor a menu click, because rightDown_ depends on
        // panning_.
        panning_ = !rt.HitTestUi(p);
        rightDown_ = e.button.button == SDL_BUTTON_RIGHT && panning_;
        rightDownAt_ = p;
      }
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const Vec2 p = view.ToRuntime(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      mouse_ = p;
      // If losing focus has already ended the press, leftHeld_ is false and a late button-up sends
      // no second release.
      if (e.button.button == SDL_BUTTON_LEFT && leftHeld_) {
        leftHeld_ = false;
        rt.PushTouchUp(0, p);
      } else if (e.button.button == SDL_BUTTON_RIGHT || e.button.button == SDL_BUTTON_MIDDLE) {
        panning_ = false;
        // A right click that did not drag the view asks for the menu of what is under it.
        const Vec2 moved = p - rightDownAt_;
        // Compares the squared distance between press and release with 6 pixels squared: (3, 4)
        // gives 25 and counts as a click, (6, 0) gives 36 and does not.
        if (e.button.button == SDL_BUTTON_RIGHT && rightDown_ && moved.x * moved.x + moved.y * moved.y < 36) {
          // The key carries no position, so the hover point is set to the release point before it
          // is pushed.
          rt.SetHover(p);
          rt.PushKeyDown(Key::Menu, ModifiersOf(SDL_GetModState()));
        }
        rightDown_ = false;
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      float notches = e.wheel.preciseY;
      // SDL reports flipped scrolling with its sign reversed; negating it restores the usual
      // direction.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches == 0) break;
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      const Vec2 p = view.ToRuntime(static_cast<float>(mx), static_cast<float>(my));
      // A list under the pointer gets the wheel first, any other UI swallows it, and only the bare
      // workspace zooms.
      if (Object* list = ScrollListAt(rt, p)) {
        ScrollListBy(list, rt, -notches * kWheelScrollStep);
      } else if (!rt.HitTestUi(p)) {
        // Raising the step to the number of notches handles fractions and makes opposite turns
        // cancel: two notches give 0.7744, one notch back gives about 1.136.
        ZoomWorkspaceAbout(rt, p, std::pow(kWheelZoomStep, notches));
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window from 0 to 1, so they scale straight
      // to drawable pixels; y 0.25 at height 1200 becomes 900.
      const Vec2 p{e.tfinger.x * static_cast<float>(view.drawableW),
                   (1.0f - e.tfinger.y) * static_cast<float>(view.drawableH)};
      const long long finger = static_cast<long long>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        rt.PushTouchDown(TouchIdFor(finger), p);
      } else if (e.type == SDL_FINGERMOTION) {
        // Moves and releases of a finger with no recorded press are dropped.
        if (auto it = fingers_.find(finger); it != fingers_.end()) rt.PushTouchMove(it->second, p);
      } else if (auto it = fingers_.find(finger); it != fingers_.end()) {
        rt.PushTouchUp(it->second, p);
        // Frees the id for the next finger, so it must come after the release that uses it.
        fingers_.erase(it);
      }
      break;
    }
    case SDL_KEYDOWN: {
      const SDL_Keycode key = e.key.keysym.sym;
      const uint8_t mods = ModifiersOf(static_cast<SDL_Keymod>(e.key.keysym.mod));
      // While a text field has focus the workspace commands are off, so typing F does not fit the
      // view and Ctrl+V reaches the clipboard branch below.
      const std::optional<Key> editing = rt.focusedTextInput() ? std::nullopt : EditingKey(key, mods);
      if (editing)
        rt.PushKeyDown(*editing, mods);
      else if ((key == SDLK_ESCAPE || key == SDLK_AC_BACK) && !e.key.repeat)
        rt.PushKeyDown(Key::Escape);
      else if (key == SDLK_BACKSPACE)
        rt.PushKeyDown(Key::Backspace, mods);
      else if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && !e.key.repeat)
        rt.PushKeyDown(Key::Enter);
      else if (key == SDLK_v && (e.key.keysym.mod & KMOD_CTRL) && rt.focusedTextInput()) {
        // SDL owns the format of this buffer's allocation, so it is copied and then released with
        // SDL_free. Line breaks become spaces, keeping the pasted text on one line.
        if (char* clip = SDL_GetClipboardText()) {
          std::string text(clip);
          SDL_free(clip);
          std::replace(text.begin(), text.end(), '\n', ' ');
          if (!text.empty()) rt.PushText(text);
        }
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (rt.focusedTextInput()) rt.PushText(e.text.text);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
        mouseInside_ = false;
        rt.SetHover(std::nullopt);
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && leftHeld_) {
        // A press must not stay down while another window has the mouse.
        leftHeld_ = false;
        // The event has no pointer position, so the release happens at the last known one.
        rt.PushTouchUp(0, mouse_);
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) panning_ = false;
      break;
    default:
      break;
  }
}

// Compares with the last state requested, so SDL is called only when focus is gained or lost. It
// has to be called again after focus may have changed.
void InputMapper::SyncTextInput(const Runtime& rt) {
  const bool want = rt.focusedTextInput() != nullptr;
  if (want == textInputOn_) return;
  textInputOn_ = want;
  if (want)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

}  // namespace tvx
