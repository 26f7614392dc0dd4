/*
 * Looks up the current editor mode, afresh or through a cache, and holds the tint and naming rules
 * for pins and wires.
 */
#include "wiring/wiring_access.h"

#include "platform/drawing.h"

namespace tvx {

bool ModeV2Is(const Scene& scene, std::string_view mode) {
  Object* controller = FindController(scene);
  if (controller == nullptr) return false;
  const ModeV2* m = controller->Get<ModeV2>();
  return m != nullptr && m->SelectedMode.Is(mode);
}

const EditorModeValue* ModeV2Cache::Get(const Scene& scene) {
  Object* c = controller_.get();
  if (c == nullptr) {
    c = FindController(scene);
    controller_ = c;
    mode_ = nullptr;
    if (c == nullptr) return nullptr;
  }
  // A missing ModeV2 is looked for again on each call, so one added later is found.
  if (mode_ == nullptr) mode_ = c->Get<ModeV2>();
  return mode_ ? &mode_->SelectedMode : nullptr;
}

void ToggleSelectionTint(Sprite& sprite) {
  if (sprite.tint == colors::kWhite)
    sprite.tint = colors::kBlue;
  else if (sprite.tint == colors::kBlue)
    sprite.tint = colors::kWhite;
}

void TintAllWhite(const std::vector<ObjRef>& pins) {
  // A gone pin throws at once: those before it are already white, later ones keep their tint.
  for (const ObjRef& pin : pins) Need<Sprite>(pin).tint = colors::kWhite;
}

std::string WireName(size_t index) { return "Line" + std::to_string(index); }

}  // namespace tvx
