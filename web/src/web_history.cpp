#include "web_history.h"

#include <emscripten.h>

#include "names/app_names.h"
#include "platform/input.h"
#include "platform/key_action.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "web_app.h"

namespace tvx {

namespace {

// Whether the page's entry is on top of the browser's history. A reload keeps
// the history, so a new start takes over an entry an earlier one left there.
bool g_armed = false;
bool g_started = false;

bool ShowsBackKeyAction(const Object* o) {
  if (!o->activeInHierarchy()) return false;
  for (const auto& b : o->behaviours())
    if (b->typeId() == TypeOf<KeyAction>())
      if (const auto* k = static_cast<const KeyAction*>(b.get()); k->enabled && k->key == Key::Escape) return true;
  for (const Object* c : o->children())
    if (ShowsBackKeyAction(c)) return true;
  return false;
}

}  // namespace

bool BackKeyHasWork(const Runtime& rt) {
  if (!rt.HasScene()) return false;
  const int scene = rt.sceneIndex();
  if (scene == kWorkspaceScene || scene == kExampleWorkspaceScene) return true;
  if (scene != kMainMenuScene) return false;
  for (const Object* root : rt.scene().roots())
    if (ShowsBackKeyAction(root)) return true;
  return false;
}

void SyncWebHistory(const Runtime& rt) {
  if (!g_started) {
    g_started = true;
    g_armed = EM_ASM_INT({ return history.state && history.state.tronivex ? 1 : 0; }) != 0;
  }
  const bool want = BackKeyHasWork(rt);
  if (want == g_armed) return;
  g_armed = want;
  EM_ASM({ if (typeof window.tronivexHistory === "function") window.tronivexHistory($0 !== 0); }, want ? 1 : 0);
}

}  // namespace tvx

// The back button took the page's entry: the app gets the back key.
extern "C" EMSCRIPTEN_KEEPALIVE void tronivex_history_back() {
  tvx::g_armed = false;
  if (tvx::Runtime* rt = tvx::RunningWebApp()) rt->PushKeyDown(tvx::Key::Escape);
}
