#pragma once
// The parts the user has picked in Edit mode, to move, copy or delete together.
//
//   a press on a part selects it alone (with Shift or Ctrl: adds it, or takes it
//   out when it was in); a press on a selected part keeps the selection, so the
//   drag that follows moves all of it, and a tap there selects that part alone;
//   a drag on the empty canvas draws a band and selects what lies inside (on touch
//   the press must rest first: a long press, then the drag); a tap on the empty
//   canvas clears. Holding a press on a part opens its menu (onPartMenu).
//
// Outside Edit mode there is no selection: leaving the mode clears it.
#include <functional>
#include <optional>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object_ref.h"

namespace tvx {

class Scene;

// The workspace object that carries the Selection.
inline constexpr const char* kSelectionObjectName = "Selection";

class Selection : public Behaviour {
 public:
  // A press that moves less than this many pixels is a tap.
  static constexpr float kTapSlop = 8;
  // A press held this long (real seconds) without moving is a long press.
  static constexpr double kLongPress = 0.5;

  const std::vector<ObjRef>& items() const { return items_; }
  bool Contains(const Object* component) const;
  // Live selected parts in the order of the project's children.
  std::vector<Object*> InChildOrder() const;
  void Set(const std::vector<Object*>& components);
  void Clear();
  // Every part of the project.
  void SelectAll();

  // The band being drawn, in world coordinates (two opposite corners).
  std::optional<std::pair<Vec2, Vec2>> band() const;

  // Called with the part held down long enough, and where it was pressed.
  std::function<void(Object* component, Vec2 screen)> onPartMenu;

  // From a part's Drag: its press, its move (the rest of a selection it belongs
  // to follows by `moved`) and its release.
  void PressOnPart(Object* component, const PointerEvent& e);
  void PartMoved(Object* component, Vec3 moved);
  void ReleasedPart(Object* component, const PointerEvent& e);

  // The empty canvas (a canvas listener).
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

  void Awake() override;
  void Update() override;

 private:
  bool InEditMode() const;
  void Prune();
  struct Held {
    ObjRef part;
    bool onPart = false;  // else the empty canvas
    int touchId = 0;
    Vec2 downScreen;
    Vec3 downWorld;
    double downTime = 0;
    uint8_t modifiers = 0;
    bool moved = false;     // went past the tap slop
    bool longDone = false;  // the long press fired
    bool wasSelected = false;
    bool banding = false;
    Vec3 bandEnd;
  };
  std::vector<ObjRef> items_;
  std::optional<Held> held_;
};

// The workspace's Selection, or null.
Selection* SelectionOf(const Scene& scene);
// Adds the selection to a workspace scene.
void AddSelection(Scene& scene);

}  // namespace tvx
