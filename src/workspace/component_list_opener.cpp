#include "workspace/component_list_opener.h"

#include "names/app_names.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/sequence.h"
#include "wiring/editor_mode.h"

namespace tvx {

namespace {
// Shorter than any frame: every wait ends on the next frame.
constexpr double kStepWait = 0.0000001;

void SetWidth(const ObjRef& panel, int tenths) {
  if (Object* p = panel.get()) p->SetLocalScale({static_cast<float>(tenths) / 10.0f, 1, 1});
}
}  // namespace

void ComponentListOpener::Open() {
  Object* panel = ComponentListPanel.get();
  if (!panel) return;  // a list without a panel is a fault of the scene setup
  panel->SetActive(true);
  if (Object* controller = scene().Find(kControllerName))
    if (auto* mode = controller->Get<ModeV2>()) mode->SelectedMode = EditorModeValue::None();
  Sequence open;
  for (int i = 0; i <= 10; ++i) open.Do([p = ComponentListPanel, i] { SetWidth(p, i); }).Wait(kStepWait);
  runtime().StartSequence(object(), std::move(open));
}

void ComponentListOpener::Close() {
  if (!ComponentListPanel) return;
  Sequence close;
  for (int i = 10; i >= 0; --i) close.Do([p = ComponentListPanel, i] { SetWidth(p, i); }).Wait(kStepWait);
  close.Do([p = ComponentListPanel] {
    if (Object* panel = p.get()) panel->SetActive(false);
  });
  runtime().StartSequence(object(), std::move(close));
}

}  // namespace tvx
