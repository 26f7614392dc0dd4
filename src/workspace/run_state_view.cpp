/*
 * Polls the time scale in each update and paints the two buttons and the badge from it, keeping no
 * copy of the state. AddRunStateView puts the view on the parent of the buttons and looks them up
 * by child name, so those names must match; Look skips a button that is null.
 */
#include "workspace/run_state_view.h"

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"

namespace tvx {

namespace {

constexpr Color kRaised{0.24f, 0.26f, 0.31f, 1};   // the buttons' own colour
constexpr Color kPressed{0.13f, 0.22f, 0.38f, 1};  // sunk in, lit from the accent

void Look(Object* button, bool current) {
  if (button == nullptr) return;
  if (auto* b = button->Get<UiButton>()) b->color = current ? kPressed : kRaised;
  if (auto* image = button->Get<UiImage>()) image->tint = current ? colors::kBlue : colors::kWhite;
}

}  // namespace

// Paused means a scale of exactly 0; a slowed 0.5 would still read as running.
bool RunStateView::paused() const { return runtime().timeScale() == 0; }

void RunStateView::Update() {
  const bool isPaused = paused();
  Look(PauseButton.get(), isPaused);
  Look(ResumeButton.get(), !isPaused);
  if (Object* badge = Badge.get())
    if (badge->activeSelf() != isPaused) badge->SetActive(isPaused);
}

RunStateView* AddRunStateView(Scene& scene, Object* canvas, Object* pauseControl) {
  auto* view = pauseControl->Add<RunStateView>();
  view->PauseButton = pauseControl->FindChild("PauseButton");
  view->ResumeButton = pauseControl->FindChild("ResumeButton");
  Object* badge = UiBox(scene, "PausedBadge", canvas, {0.5f, 1}, {0.5f, 1}, {0, -120}, {220, 56});
  auto* look = badge->Add<UiPanel>();
  look->color = Color{0.55f, 0.36f, 0.08f, 0.95f};
  look->cornerRadius = 28;
  UiLabel(scene, "PausedBadgeText", badge, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 48}, "Paused", 26);
  // Starts hidden. The view sits on pauseControl, not on the badge, so hiding the badge leaves the
  // view there to show it again.
  badge->SetActive(false);
  view->Badge = badge;
  return view;
}

}  // namespace tvx
