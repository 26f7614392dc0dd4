#pragma once
// Boxes that keep inside a screen smaller than the one they were laid out for:
// a dialog narrows to the screen's width (what spans it narrows with it, a row of
// buttons at its bottom shares the width) and, on a portrait screen, sits in the
// top half, clear of an on-screen keyboard; list rows take their list's width.
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object_ref.h"

namespace tvx {

class Object;

// Sets the size of `o` (in units) and grows or shrinks by the same amount each
// child that spans at least half of it on that axis, and theirs in turn.
void UiResize(Object* o, Vec2 size);

// On a dialog or card: laid out as built where it fits, fitted to the screen
// where it does not. Layout is redone only when the screen changes.
class UiFitToScreen : public Behaviour {
 public:
  float margin = 16;  // units kept free at the screen's edges
  // A dialog with a text field moves to the top half of a portrait screen.
  bool topInPortrait = true;
  void LateUpdate() override;

 private:
  struct Built {
    ObjRef object;
    Vec2 anchor, pivot, position, size;
  };
  void Record();
  void Restore();
  void FitButtonRows(float width);
  std::vector<Built> built_;  // the box first, then its children and theirs
  Vec2 laidOutFor_{-1, -1};
};

// Every row of a list's content takes the content's width.
void UiStretchRowsOf(Object* content);

// On a UiScrollList: every row of its content takes the content's width.
class UiStretchRows : public Behaviour {
 public:
  Object* content = nullptr;
  void LateUpdate() override;
};

}  // namespace tvx
