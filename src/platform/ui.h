#pragma once
// UI elements as data: rectangles on the screen, panels, images, labels, buttons
// bound to operations, text inputs and scroll lists. UI lives under objects that
// carry a UiCanvas; presses hit UI before the world.
#include <functional>
#include <string>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace tvx {

class Object;
class Runtime;

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // screen pixels, origin bottom-left
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// Root of a UI tree covering the whole screen.
class UiCanvas : public Behaviour {
 public:
  int sortOrder = 0;
  void Awake() override;
};

// Placement inside the parent's rectangle (or the screen): `anchor` is a point of
// the parent rectangle in 0..1, `position` a pixel offset from it, `pivot` the
// point of this rectangle placed there. Object scale scales around the pivot.
class UiRect : public Behaviour {
 public:
  Vec2 anchor{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position;
  Vec2 size{100, 40};
};

// UI is laid out for a 1920x1080 reference screen and scaled uniformly to fit the
// actual one, but never below a density floor, so body text stays readable and
// buttons stay large enough for a finger on small windows and phones.
inline constexpr Vec2 kUiReferenceSize{1920, 1080};
float UiScale(const Runtime& runtime);
// The floor: body text (kUiBodyTextUnits) at least this many dp; dense screens
// are taken as touch screens, whose text needs more and whose smallest buttons
// (kUiSmallestTargetUnits) must take a finger (kUiTouchTargetDp).
inline constexpr float kUiBodyTextUnits = 22;
inline constexpr float kUiDesktopBodyTextDp = 14;
inline constexpr float kUiTouchBodyTextDp = 16;
inline constexpr float kUiSmallestTargetUnits = 52;
inline constexpr float kUiTouchTargetDp = 44;
float UiScaleFloor(const Runtime& runtime);
// The pixel height a text of `fontSize` units is drawn at: scaled like the rest,
// but small captions never under the body-text floor.
float UiTextPixels(const Runtime& runtime, float fontSize);

// The screen rectangle of an object with a UiRect (the screen when it has none).
Rect ScreenRectOf(const Object* object, const Runtime& runtime);

class UiPanel : public Behaviour {
 public:
  Color color{0.16f, 0.17f, 0.20f, 0.97f};
  float cornerRadius = 12;
};

class UiImage : public Behaviour {
 public:
  std::string sprite;
  Color tint = colors::kWhite;
};

class UiText : public Behaviour {
 public:
  std::string text;
  float fontSize = 22;
  Color color = colors::kWhite;
  enum class Align { Left, Center, Right } align = Align::Center;
};

// Runs `onClick` when a press that began on the button ends on it.
class UiButton : public Behaviour {
 public:
  std::function<void()> onClick;
  bool interactable = true;
  Color color{0.24f, 0.26f, 0.31f, 1};
  void Click() {
    if (interactable && onClick) onClick();
  }
};

// Edits the UiText on its own object while focused (a press focuses it).
class UiTextInput : public Behaviour {
 public:
  std::string placeholder;
  size_t maxLength = 64;
  void Type(const std::string& utf8);
  void Backspace();
};

// Lays out the children of `content` top to bottom inside this object's rectangle,
// `spacing` pixels apart, scrolled by `scroll` pixels; entries outside the
// rectangle are not hit.
class UiScrollList : public Behaviour {
 public:
  Object* content = nullptr;
  float spacing = 8;
  float scroll = 0;
  void LateUpdate() override { Layout(); }
  void Layout();
  float contentHeight() const { return contentHeight_; }

 private:
  float contentHeight_ = 0;
};

}  // namespace tvx
