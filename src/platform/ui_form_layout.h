#pragma once
// Rectangles per screen form: each registered UI object keeps the rectangle it
// was built with for the forms it has no placement for, takes its placement in
// the others, and may be hidden in some. Placements are applied when the form
// or the screen's size changes, parents before children in the order given.
#include <array>
#include <optional>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object_ref.h"
#include "platform/ui_form.h"

namespace tvx {

class Object;

// A UiRect's placement. `fill` is the share of the parent's size (the screen's,
// under a canvas) added to `size`, so {1, 0} with size {-16, 80} spans the
// parent's width less 16 units; a positive `most` caps the result.
struct UiPlacement {
  Vec2 anchor{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position;
  Vec2 size{100, 40};
  Vec2 fill;
  Vec2 most;
};

class UiFormLayout : public Behaviour {
 public:
  void Place(Object* target, UiForm form, const UiPlacement& placement);
  // Shown or hidden in `form` (by its active flag); only for objects nothing
  // else shows and hides. Objects never given this keep the active flag their
  // own behaviours set.
  void Show(Object* target, UiForm form, bool shown);
  // Lays everything out for the current screen, if it changed.
  void Update() override;
  // Lays everything out for `form` on a screen `units` large.
  void Apply(UiForm form, Vec2 units);
  UiForm applied() const { return applied_; }

 private:
  struct Entry {
    ObjRef target;
    UiPlacement built;
    bool builtShown = true;
    std::array<std::optional<UiPlacement>, kUiFormCount> placements;
    std::array<std::optional<bool>, kUiFormCount> shown;
  };
  Entry& EntryFor(Object* target);
  std::vector<Entry> entries_;
  UiForm applied_ = UiForm::Wide;
  Vec2 appliedUnits_{-1, -1};
};

}  // namespace tvx
