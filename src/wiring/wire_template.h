#pragma once
// The wire object template: tag "Line", a Line behaviour and a polyline, placed at
// its parent's origin (so a wire starts at its output pin).
#include "platform/templates.h"

namespace tvx {

Template MakeWireTemplate();

}  // namespace tvx
