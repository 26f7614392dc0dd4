#include "wiring/pin_sprite_controller.h"

#include "platform/drawing.h"
#include "platform/short_text.h"
#include "simulation/pin_records.h"
#include "wiring/line_generator_v2.h"

namespace tvx {

void PinSpriteController::Update() {
  Object* self = object();
  if (sprite_ == nullptr && (sprite_ = self->Get<Sprite>()) == nullptr) return;
  if (spec_ == nullptr && (spec_ = self->Get<PinSpecification>()) == nullptr) return;
  if (generator_ == nullptr) generator_ = self->Get<LineGeneratorV2>();

  // A pin hole without a second-generation generator has no wires of its own.
  const bool hasWires = generator_ != nullptr && !generator_->TargetVar.empty();
  const bool inputTaken = SameText(spec_->isInputConnectedAnyOutput, "Yes");
  const EditorModeValue* mode = mode_.Get(self->scene());
  const std::string* modeText = mode != nullptr ? mode->text() : nullptr;

  const std::string* want = &Normal;
  if (modeText != nullptr && SameText(*modeText, "Delete")) {
    if ((inputTaken && SameText(spec_->Status, "INPUT")) || (hasWires && SameText(spec_->Status, "OUTPUT")))
      want = &DeleteMode;
  } else if (hasWires || inputTaken) {
    want = &Connected;
  }
  // Copy only on a change: a steady pin costs one short comparison, no allocation.
  if (!SameText(sprite_->id, *want)) sprite_->id = *want;
}

}  // namespace tvx
