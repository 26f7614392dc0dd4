#pragma once
// The form of the screen the UI lays itself out for: a phone held upright, a
// phone on its side, or a tablet or desktop window with room for the full
// layout. Taken from the screen's size in layout units, which are dp scaled by
// the density floor (UiScale), so the same phone gives the same form at every
// pixel ratio and a small desktop window is treated by what fits on it.
#include "platform/math.h"

namespace tvx {

class Runtime;

enum class UiForm { Narrow, Short, Wide };
inline constexpr int kUiFormCount = 3;

// Narrower than this, an upright screen is a phone: one column.
inline constexpr float kUiNarrowMaxWidth = 720;
// Lower than this, a screen on its side has no room for the full layout's
// columns of buttons.
inline constexpr float kUiShortMaxHeight = 900;

// The screen in layout units (pixels / UiScale).
Vec2 UiScreenUnits(const Runtime& runtime);
UiForm UiFormFor(Vec2 screenUnits);
UiForm UiFormOf(const Runtime& runtime);
const char* UiFormName(UiForm form);

}  // namespace tvx
