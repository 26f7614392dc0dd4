#include "examples/open_example.h"

#include "examples/load_example.h"
#include "platform/http.h"
#include "platform/object.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace tvx {

void OpenExample::Awake() {
  onProjectNamed = [this](const std::string& name) {
    if (Object* label = ProjectNameObj.get())
      if (auto* text = label->Get<UiText>()) text->text = name;
  };
  PreferenceStore* prefs = runtime().platform().prefs;
  if (prefs == nullptr) return;
  address_ = prefs->GetString(kProjectUrlKey);
  prefs->SetString(kProjectUrlKey, "");
  if (address_.empty()) return;  // the scene started without an example being chosen
  runtime().HttpGet(object(), address_, [this](const HttpResponse& response) { OnDownload(response); });
}

void OpenExample::OnDownload(const HttpResponse& response) {
  if (response.networkError) return;
  OpenExampleFunc(response.body);
}

bool OpenExample::OpenExampleFunc(const std::string& textFile) {
  built_ = LoadFromText(scene(), textFile);
  if (!built_) Log("Error");
  return built_;
}

}  // namespace tvx
