/*
 * Stores the address before loading the scene, because OpenExample::Awake reads it from the
 * preferences there; a scene number out of range loads nothing.
 */
#include "examples/load_example.h"

#include "platform/preferences.h"
#include "platform/runtime.h"

namespace tvx {

void LoadExample::LoadExampleProject() {
  if (PreferenceStore* prefs = runtime().platform().prefs) prefs->SetString(kProjectUrlKey, ProjectUrl);
  if (SceneNum < 0 || SceneNum >= runtime().sceneCount()) {
    Log("There is no scene " + std::to_string(SceneNum) + " to open the example in");
    return;
  }
  runtime().LoadScene(SceneNum);
}

}  // namespace tvx
