#pragma once
// The workspace's controls per screen form (platform/ui_form.h), applied to the
// objects the workspace, editing and top bar built, found by name:
// - wide: the full layout, the view buttons in one column on the right, the
//   parts list beside it, clear of the palette and the mode dock;
// - narrow (a phone upright): a two-row toolbar along the bottom (modes, add,
//   undo and redo below; home, pause, run, zoom and fit above), icons without
//   captions, the title along the top and the parts list as a sheet above the
//   toolbar at full width;
// - short (a phone on its side): home, the modes and add in a column on the
//   left, undo, redo, fit, zoom and pause and run in two columns on the right.
// Adds "ToolbarCanvas" with the toolbar's backing "Toolbar" (shown only when
// narrow) and "WorkspaceForms" (UiFormLayout).
#include "platform/ui_form.h"

namespace tvx {

class Scene;

void AddWorkspaceForms(Scene& scene);

// What a panel along the bottom edge (the timing diagram) leaves free for the
// controls in `form`, in units from the left, right and bottom edges.
struct BottomPanelRoom {
  float left, right, bottom;
  bool buttonsAbove;  // its own buttons go above it, its header being too short
};
BottomPanelRoom BottomPanelRoomFor(UiForm form);

}  // namespace tvx
