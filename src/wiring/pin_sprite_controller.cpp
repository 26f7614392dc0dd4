#include "wiring/pin_sprite_controller.h"

#include "platform/drawing.h"
#include "platform/scene.h"
#include "platform/short_text.h"
#include "platform/watched.h"
#include "simulation/pin_records.h"
#include "wiring/line_generator_v2.h"

namespace tvx {

namespace {
// A controller reads only its own pin hole's records (and the editor mode, whose
// writes name nothing): a write there wakes it, a placement never does.
Scene::TouchWake WakeOnTouch(const Object&, TouchedAs how, std::vector<const Object*>&) {
  return how == TouchedAs::kWritten ? Scene::TouchWake::kOwn : Scene::TouchWake::kNone;
}
const bool kTouchRule = Scene::SetTouchWakeRule(TypeOf<PinSpriteController>(), &WakeOnTouch);
}  // namespace

void PinSpriteController::Update() {
  if (chosenAt_ == WatchedEdits::count) {
    // Nothing the choice reads was written and no object destroyed since it was
    // made. Other pins' pictures may have been: unless this one's was rewritten
    // it still shows the choice.
    if (spritesAt_ == SpriteIdEdits::claimed || sprite_->id.value() == *shown_) {
      spritesAt_ = SpriteIdEdits::claimed;
      SleepUntilChange(kOnClaimedSprites);
      return;
    }
  }
  Object* self = object();
  if (sprite_ == nullptr) {
    if ((sprite_ = self->Get<Sprite>()) == nullptr) return;
    sprite_->id.tally().tally = &SpriteIdEdits::claimed;  // this sprite is a pin picture
  }
  if (spec_ == nullptr && (spec_ = self->Get<PinSpecification>()) == nullptr) return;
  if (generator_ == nullptr) generator_ = self->Get<LineGeneratorV2>();

  // A pin hole without a second-generation generator has no wires of its own.
  const bool hasWires = generator_ != nullptr && !generator_->TargetVar.empty();
  const bool inputTaken = SameText(spec_->isInputConnectedAnyOutput.value(), "Yes");
  const EditorModeValue* mode = mode_.Get(self->scene());
  const std::string* modeText = mode != nullptr ? mode->text() : nullptr;

  const SharedText* want = &Normal.value();
  if (modeText != nullptr && SameText(*modeText, "Delete")) {
    if ((inputTaken && SameText(spec_->Status.value(), "INPUT")) || (hasWires && SameText(spec_->Status.value(), "OUTPUT")))
      want = &DeleteMode.value();
  } else if (hasWires || inputTaken) {
    want = &Connected.value();
  }
  // Written only on a change: a steady pin costs one pointer comparison.
  // Its own picture: the other pins' controllers need not look at theirs.
  if (!(sprite_->id.value() == *want)) {
    const TouchScope touch({self});
    sprite_->id = *want;
  }
  shown_ = want;
  spritesAt_ = SpriteIdEdits::claimed;
  // Without a mode record or a generator the next frame looks them up again.
  chosenAt_ = mode != nullptr && generator_ != nullptr ? WatchedEdits::count : kNotChosen;
  if (chosenAt_ != kNotChosen) SleepUntilChange(kOnClaimedSprites);
}

}  // namespace tvx
