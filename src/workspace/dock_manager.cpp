/*
 * Makes the dock buttons act as one switch through a shared ModeV2: a press writes the button's
 * own name there, and the previously selected button whitens itself at its next Update, so no
 * button needs to know the others.
 */
#include "workspace/dock_manager.h"

#include "platform/object.h"
#include "platform/ui.h"
#include "wiring/editor_mode.h"

namespace tvx {

namespace {
ModeV2* ModeOf(const ObjRef& controller) { return controller ? controller->Get<ModeV2>() : nullptr; }
}  // namespace

void DockManager::Tint(const Color& color) const {
  // An object with both an image and a button has only its image tinted.
  if (auto* image = object()->Get<UiImage>()) image->tint = color;
  else if (auto* button = object()->Get<UiButton>()) button->color = color;
}

void DockManager::SelectMode() {
  ModeV2* mode = ModeOf(Mode);
  if (!mode) return;  // a dock without a controller is a fault of the scene setup
  const std::string& name = object()->name();
  if (mode->SelectedMode.Is(name)) {
    mode->SelectedMode = EditorModeValue::None();
    Tint(colors::kWhite);
  } else {
    mode->SelectedMode = name;
    Tint(colors::kBlue);
  }
}

void DockManager::Update() {
  const ModeV2* mode = ModeOf(Mode);
  if (!mode) return;
  if (!mode->SelectedMode.Is(object()->name())) Tint(colors::kWhite);
}

}  // namespace tvx
