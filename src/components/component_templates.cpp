#include "components/component_templates.h"

#include <string>
#include <vector>

#include "names/app_names.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/shared_text.h"
#include "platform/watched.h"
#include "simulation/pin_records.h"
#include "wiring/send_pin_state_v2.h"
#include "wiring/destroy_component.h"
#include "wiring/line_generator_v2.h"
#include "wiring/pin_click.h"
#include "wiring/pin_sprite_controller.h"
#include "wiring/wire_template.h"
#include "workspace/drag.h"

namespace tvx {

namespace {

// ---- building one component ----

constexpr float kPinPitch = 1.0f;     // world units between neighbouring pins
constexpr float kPinHoleHalf = 0.35f;  // hit box half size of a pin hole
// The words every pin is made with, interned once rather than looked up per pin.
const SharedText& Word(int i) {
  static const SharedText words[] = {"Left", "Right", "INPUT", "OUTPUT", "Pin.Normal"};
  return words[i];
}
enum : int { kLeft, kRight, kInput, kOutput, kPinNormal };

// A pin object with its pin hole. Only output pin holes carry the transport pass:
// wires always leave from outputs, so an input's pass would find no wires anyway.
Object* MakePin(Scene& s, Object* component, std::string_view name, bool input, Vec3 at, const Template& wire) {
  Object* pin = s.CreateObject(std::string(name), component);
  pin->SetLocalPosition(at);
  pin->ReserveBehaviours(1);
  pin->Add<PinMargins>()->PinDirection = Word(input ? kLeft : kRight);

  Object* hole = s.CreateObject(std::string(kPinHoleName), pin);
  hole->ReserveBehaviours(input ? 7 : 8);
  hole->Add<PinState>();
  hole->Add<PinSpecification>()->Status = Word(input ? kInput : kOutput);
  hole->Add<Connectedto>();
  hole->Add<LineGeneratorV2>()->Line = wire;
  if (!input) hole->Add<SendPinStateV2>();
  hole->Add<PinClick>();
  hole->Add<PinSpriteController>();
  Sprite* sprite = hole->Add<Sprite>();
  sprite->id = Word(kPinNormal);
  sprite->tint = colors::kWhite;
  sprite->size = {2 * kPinHoleHalf, 2 * kPinHoleHalf};
  sprite->sortingOrder = 2;
  hole->SetHitBox(HitLayer::Pin, {kPinHoleHalf, kPinHoleHalf});
  return hole;
}

// A column of pins one unit apart, centred on the body's middle, index 0 on top.
float PinY(size_t index, size_t count) {
  return (static_cast<float>(count) - 1) * 0.5f * kPinPitch - static_cast<float>(index) * kPinPitch;
}

// The component object is created with its final name (the type name, or the
// section number a loader gives it), so the scene indexes it once.
// `bodyPicture` is the kind's type name, interned once per kind, not per component:
// it names the body's picture and the component's type.
Object* BuildComponent(Scene& s, const CatalogueEntry& entry, const SharedText& bodyPicture, const Template& wire,
                       std::string name) {
  Object* c = s.CreateObject(std::move(name));
  // Every record written below belongs to an object made here, which nothing
  // has read yet: the writes name the component, so readers that follow edits
  // (compiled passes, sleeping pictures and wires) need not read everything again.
  const TouchScope building({c});
  c->ReserveBehaviours(7);
  c->ReserveChildren(entry.inputPins.size() + entry.outputPins.size());
  Sprite* body = c->Add<Sprite>();
  body->id = bodyPicture;
  body->size = entry.body;
  c->SetHitBox(HitLayer::Body, {entry.body.x * 0.5f, entry.body.y * 0.5f});

  KindPins pins;
  pins.inputs.reserve(entry.inputPins.size());
  pins.outputs.reserve(entry.outputPins.size());
  const float left = -entry.body.x * 0.5f, right = entry.body.x * 0.5f;
  for (size_t i = 0; i < entry.inputPins.size(); ++i)
    pins.inputs.push_back(MakePin(s, c, entry.inputPins[i], true, {left, PinY(i, entry.inputPins.size()), 0}, wire));
  for (size_t i = 0; i < entry.outputPins.size(); ++i)
    pins.outputs.push_back(
        MakePin(s, c, entry.outputPins[i], false, {right, PinY(i, entry.outputPins.size()), 0}, wire));

  entry.attach(c, pins);
  c->Add<ComponentName>()->CompoName = bodyPicture;  // the type name, interned once per kind
  // One entry per input wire at most: room for them all, so wiring does not grow
  // the lists one step at a time.
  ConnectorObject* arriving = c->Add<ConnectorObject>();
  arriving->Connector.reserve(entry.inputPins.size());
  arriving->ConnectorChild.reserve(entry.inputPins.size());
  arriving->ConnectorPos.reserve(entry.inputPins.size());
  c->Add<ComponentOutputs>()->Outputs = std::move(pins.outputs);
  c->Add<DestroyComponent>();
  c->Add<Drag>();
  return c;
}

}  // namespace

Template MakeComponentTemplate(const CatalogueEntry& row, const Template& wire) {
  const CatalogueEntry* entry = &row;
  const SharedText bodyPicture(row.typeName);
  return Template(std::string(row.typeName),
                  Template::NamedBuild([entry, bodyPicture, wire](Scene& s, std::string name) {
                    return BuildComponent(s, *entry, bodyPicture, wire, std::move(name));
                  }));
}

ComponentTemplates MakeComponentTemplates() {
  ComponentTemplates t;
  const Template wire = MakeWireTemplate();
  for (const CatalogueEntry& e : Catalogue()) t.*e.field = MakeComponentTemplate(e, wire);
  return t;
}

}  // namespace tvx
