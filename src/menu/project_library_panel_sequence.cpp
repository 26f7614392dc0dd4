/*
 * Builds both dialog animations as sequences of scale steps that look the panel up again at each
 * step, so a destroyed panel is skipped.
 */
#include "menu/project_library_panel_sequence.h"

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/sequence.h"

namespace tvx {

namespace {

constexpr double kStepWait = 0.0000001;
constexpr int kSteps = 10;

void SetHorizontalScale(const ObjRef& panel, int k) {
  // The cast keeps the division in floating point: k = 3 gives 0.3, where integers would give 0
  // until k reaches 10.
  if (Object* p = panel.get()) p->SetLocalScale({static_cast<float>(k) / kSteps, 1, 1});
}

}  // namespace

void RunPanelOpening(Runtime& runtime, Object* owner, ObjRef panel) {
  Sequence s;
  for (int k = 0; k <= kSteps; ++k) s.Do([panel, k] { SetHorizontalScale(panel, k); }).Wait(kStepWait);
  runtime.StartSequence(owner, std::move(s));
}

void RunPanelClosing(Runtime& runtime, Object* owner, ObjRef panel, std::function<void()> finalStep) {
  Sequence s;
  for (int k = kSteps; k >= 0; --k) s.Do([panel, k] { SetHorizontalScale(panel, k); }).Wait(kStepWait);
  s.Do([panel, finalStep = std::move(finalStep)] {
    if (Object* p = panel.get()) p->SetActive(false);
    // Runs even if the panel is gone.
    if (finalStep) finalStep();
  });
  runtime.StartSequence(owner, std::move(s));
}

}  // namespace tvx
