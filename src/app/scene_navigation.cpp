/*
 * Every route here ends by loading the main menu, by scene number or by name. GoMainMenu alone
 * puts a save in front, and drops the move when that save refuses.
 */
#include "app/scene_navigation.h"

#include "names/app_names.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "storage/save_project.h"

namespace tvx {

namespace {
constexpr double kSplashSeconds = 1.5;

void LeaveForMainMenu(Runtime& rt) {
  rt.SetTimeScale(1);
  rt.LoadScene(kMainMenuScene);
}
}  // namespace

void FirstSceneController::Start() { Invoke("OpenMainMenu", kSplashSeconds, [this] { OpenMainMenu(); }); }

void FirstSceneController::OpenMainMenu() { runtime().LoadScene(kMainMenuScene); }

void GoHomeNormal::GoHome() { LeaveForMainMenu(runtime()); }

void GoMainMenu::GoHomeScene() {
  // Both checks come before the time scale is touched, so a paused workspace stays paused when the
  // move is dropped.
  Object* holder = SaveObj.get();
  SaveProject* saver = holder ? holder->Get<SaveProject>() : nullptr;
  if (!saver) return;
  if (!saver->SaveBeforeLeaving()) return;
  LeaveForMainMenu(runtime());
}

void GoMainMenu::Update() {
  if (runtime().GetKeyDown(Key::Escape) || runtime().GetKeyDown(Key::Leave)) GoHomeScene();
}

void GoMainMenuScript::Update() {
  if (!runtime().GetKeyDown(Key::Escape) && !runtime().GetKeyDown(Key::Leave)) return;
  runtime().SetTimeScale(1);
  runtime().LoadScene(kMainMenuSceneName);
}

}  // namespace tvx
