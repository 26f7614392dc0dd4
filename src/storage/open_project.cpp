#include "storage/open_project.h"

#include <exception>

#include "platform/filesystem.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "storage/save_project.h"

namespace tvx {

void OpenProject::Awake() { Load(); }

void OpenProject::Load() {
  Scene& s = scene();
  try {
    Begin(s);  // 1., 2.
    // 3. The key is emptied before the file is opened, so a file that brings the
    // workspace down is not opened again by the next start.
    PreferenceStore* prefs = runtime().platform().prefs;
    if (prefs == nullptr) {
      Fail(s, "there is no preference store");
      return;
    }
    const std::string path = prefs->GetString(kOpeningPathKey);
    Log(path);
    prefs->SetString(kOpeningPathKey, "");
    if (path.empty()) {
      Fail(s, "no project file was chosen (\"OpeningPath\" is empty)");
      return;
    }
    // 4.
    FileSystem* files = runtime().platform().files;
    // The stamp is taken before the read, so a change made while reading is seen
    // as a change by the next save.
    const std::optional<FileStamp> stamp = files != nullptr ? files->Stamp(path) : std::nullopt;
    std::optional<std::string> text = files != nullptr ? files->ReadText(path) : std::nullopt;
    if (!text) {
      Fail(s, "the file " + path + " cannot be read");
      return;
    }
    if (SaveProject* saver = WorkspaceSaver(s)) {
      saver->openedPath = path;
      saver->openedStamp = stamp;
    }
    textFile = std::move(*text);
    Log(textFile);
    // Nothing reads textFile while the lookups search the text: it moves to
    // `index` instead of being copied, so a large project is held once, not twice.
    index = std::move(textFile);
    textFile.clear();
    BuildFromIndex(s);  // 5. to 13.
    // Everything was read from the text before the scene changed, and nothing
    // reads it after the load.
    std::string().swap(index);
    std::string().swap(textFile);
  } catch (const std::exception& e) {
    Fail(s, std::string("an error occurred while loading: ") + e.what());
  } catch (...) {
    Fail(s, "an error occurred while loading");
  }
}

}  // namespace tvx
