#include "wiring/wire_template.h"

#include "names/app_names.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "wiring/line.h"

namespace tvx {

Template MakeWireTemplate() {
  // Named as it is made: a pin hole names each new wire by its index at once.
  return Template("Line", Template::NamedBuild([](Scene& scene, std::string name) {
    Object* wire = scene.CreateObject(std::move(name));
    wire->ReserveBehaviours(2);
    wire->SetTag(std::string(kLineTag));
    wire->SetLocalPosition({0, 0, 0});
    Polyline* drawing = wire->Add<Polyline>();
    drawing->width = 0.12f;
    drawing->startColor = colors::kWhite;
    drawing->endColor = colors::kWhite;
    wire->Add<Line>();
    return wire;
  }));
}

}  // namespace tvx
