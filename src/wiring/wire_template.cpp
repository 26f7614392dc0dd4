#include "wiring/wire_template.h"

#include "platform/drawing.h"
#include "platform/object.h"
#include "wiring/line.h"

namespace tvx {

Template MakeWireTemplate() {
  return Template("Line", [](Scene& scene) {
    Object* wire = scene.CreateObject("Line");
    wire->ReserveBehaviours(2);
    wire->SetTag("Line");
    wire->SetLocalPosition({0, 0, 0});
    Polyline* drawing = wire->Add<Polyline>();
    drawing->width = 0.12f;
    drawing->startColor = colors::kWhite;
    drawing->endColor = colors::kWhite;
    wire->Add<Line>();
    return wire;
  });
}

}  // namespace tvx
