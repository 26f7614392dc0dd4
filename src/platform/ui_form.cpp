/*
 * Sorts the screen into a form by its size in layout units, which are its pixels divided by
 * UiScale.
 */
#include "platform/ui_form.h"

#include "platform/runtime.h"
#include "platform/ui.h"

namespace tvx {

Vec2 UiScreenUnits(const Runtime& rt) {
  const float k = UiScale(rt);
  return {static_cast<float>(rt.screenWidth()) / k, static_cast<float>(rt.screenHeight()) / k};
}

UiForm UiFormFor(Vec2 units) {
  // Equal sides do not count as upright: 800 by 800 passes on to the height test and is Short,
  // being under 900.
  if (units.y > units.x) return units.x < kUiNarrowMaxWidth ? UiForm::Narrow : UiForm::Wide;
  return units.y < kUiShortMaxHeight ? UiForm::Short : UiForm::Wide;
}

UiForm UiFormOf(const Runtime& rt) { return UiFormFor(UiScreenUnits(rt)); }

const char* UiFormName(UiForm form) {
  switch (form) {
    case UiForm::Narrow: return "narrow";
    case UiForm::Short: return "short";
    case UiForm::Wide: return "wide";
  }
  return "wide";
}

}  // namespace tvx
