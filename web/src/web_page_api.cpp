// What the page calls in the app (index.html, the browser tests): typed text from
// the hidden keyboard field, leaving when the page goes away, project files in and
// out, and the rectangle dump.
#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/app_setup.h"
#include "frontend/input_mapper.h"
#include "frontend/ui_dump.h"
#include "platform/filesystem.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "storage/autosave.h"
#include "web_app.h"
#include "web_platform.h"
#include "web_project_files.h"

namespace {

// Frames the workspace gets to save and leave when the page goes away.
constexpr int kFramesToLeave = 90;

tvx::FileSystem* Files() {
  tvx::Runtime* rt = tvx::RunningWebApp();
  return rt ? rt->platform().files : nullptr;
}

// Text for JavaScript: names come from files and may hold any bytes.
std::string JsonText(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

}  // namespace

// Text typed into the page's hidden field, for the focused text field of the app.
extern "C" EMSCRIPTEN_KEEPALIVE void tronivex_push_text(const char* text) {
  tvx::Runtime* rt = tvx::RunningWebApp();
  if (rt && text && *text && rt->focusedTextInput()) rt->PushText(text);
}

// 0 back (Escape), 1 Enter, 2 Backspace.
extern "C" EMSCRIPTEN_KEEPALIVE void tronivex_push_key(int key) {
  static constexpr tvx::Key kKeys[] = {tvx::Key::Escape, tvx::Key::Enter, tvx::Key::Backspace};
  tvx::Runtime* rt = tvx::RunningWebApp();
  if (rt && key >= 0 && key < 3) rt->PushKeyDown(kKeys[key]);
}

// The page is going away (closed, reloaded, navigated from): a workspace is left
// the way the back key leaves it, so its project is saved, then the data directory
// is written back; what may not reach IndexedDB before the page ends is kept for
// the next start.
extern "C" EMSCRIPTEN_KEEPALIVE void tronivex_page_hide() {
  tvx::Runtime* rt = tvx::RunningWebApp();
  if (!rt) return;
  if (rt->sceneIndex() == tvx::kWorkspaceScene) {
    rt->PushKeyDown(tvx::Key::Leave);
    for (int i = 0; i < kFramesToLeave && rt->sceneIndex() == tvx::kWorkspaceScene; ++i) rt->Step(1.0 / 60);
  }
  tvx::KeepUnsavedWebData();
  tvx::RequestWebDataSync();
}

// The page is hidden (another tab, the phone's home screen): a hidden tab may
// never come back, so what changed in the open project is saved now, without
// leaving the workspace, and the data directory is written back.
extern "C" EMSCRIPTEN_KEEPALIVE void tronivex_page_hidden() {
  tvx::Runtime* rt = tvx::RunningWebApp();
  if (!rt) return;
  if (rt->sceneIndex() == tvx::kWorkspaceScene) {
    if (tvx::Object* holder = rt->scene().Find(tvx::kAutosaveObjectName))
      if (auto* autosave = holder->Get<tvx::ProjectAutosave>()) autosave->Flush();
  }
  tvx::KeepUnsavedWebData();
  tvx::RequestWebDataSync();
}

// Where things are on screen, as the desktop app's rectangle dump (CSS pixels of
// the full-window canvas).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tronivex_ui_dump() {
  static std::string text;
  tvx::Runtime* rt = tvx::RunningWebApp();
  text = rt ? tvx::UiDump::Describe(*rt, tvx::WebAppView()) : std::string();
  return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE unsigned tronivex_frames() { return tvx::WebAppFrames(); }

// The project names for the page's export list, as a JSON array.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tronivex_project_names() {
  static std::string text;
  tvx::FileSystem* files = Files();
  text = JsonText(files ? tvx::ExportableProjects(*files) : std::vector<std::string>{});
  return text.c_str();
}

// The file text of a project for download; empty when there is no such project.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tronivex_export_project(const char* name) {
  static std::string text;
  text.clear();
  tvx::FileSystem* files = Files();
  if (!files || !name || !tvx::ExportProject(*files, name, text)) text.clear();
  return text.c_str();
}

// Imports a picked project file; {"ok": ..., "name": ..., "message": ...}. The main
// menu is built again so its lists show the new project.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tronivex_import_project(const char* fileText) {
  static std::string text;
  tvx::ImportResult result;
  tvx::Runtime* rt = tvx::RunningWebApp();
  if (tvx::FileSystem* files = Files())
    result = tvx::ImportProject(*files, fileText ? fileText : "");
  else
    result.message = "The app is not running.";
  if (result.ok && rt->sceneIndex() == tvx::kMainMenuScene) rt->LoadScene(tvx::kMainMenuScene);
  text = JsonText({{"ok", result.ok}, {"name", result.name}, {"message", result.message}});
  return text.c_str();
}

// Whether a text field of the app is under the canvas point (CSS pixels). Phones
// show their keyboard only for a focus made while handling the touch itself, a
// frame before the app focuses its field, so the page asks first.
extern "C" EMSCRIPTEN_KEEPALIVE int tronivex_text_field_at(double x, double y) {
  tvx::Runtime* rt = tvx::RunningWebApp();
  if (!rt) return 0;
  tvx::Object* hit = rt->HitTestUi(tvx::WebAppView().ToRuntime(static_cast<float>(x), static_cast<float>(y)));
  return hit && hit->Get<tvx::UiTextInput>() ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE int tronivex_text_focused() {
  tvx::Runtime* rt = tvx::RunningWebApp();
  return rt && rt->focusedTextInput() ? 1 : 0;
}
