/*
 * Both ways of quitting end in the platform's system services; without them, quitting does
 * nothing.
 */
#include "workspace/app_exit.h"

#include "platform/input.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/system_services.h"

namespace tvx {

namespace {
void Quit(const Runtime& rt) {
  if (SystemServices* system = rt.platform().system) system->Quit();
}
}  // namespace

void ExitApp::Exit() { Quit(runtime()); }

void ExitAppScript::Update() {
  if (!runtime().GetKeyDown(Key::Escape)) return;
  Object* question = Question.get();
  if (!question) {
    CloseAppFunc();
    return;
  }
  // A question already on screen is left as it is, so pressing the key again does not quit.
  if (!question->activeSelf()) question->SetActive(true);
}

void ExitAppScript::CloseAppFunc() { Quit(runtime()); }

}  // namespace tvx
