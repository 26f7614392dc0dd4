/*
 * Carries an example from the stored preference to a built circuit: Awake takes and checks the
 * address, OnDownload sorts the answers, and OpenExampleFunc builds and sets built_ and
 * builtCircuit_. KeepACopy and LeaveExample act only on a built example, so built_ follows the
 * result of LoadFromText.
 */
#include "examples/open_example.h"

#include <optional>
#include <string>

#include "examples/example_address.h"
#include "examples/example_circuit.h"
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
  if (std::optional<std::string> why = ExampleAddressRefusalOnDisk(indexUrl, address_)) {
    Log("The example at " + address_ + " is not opened: " + *why);
    ShowNotOpened();
    return;
  }
  runtime().HttpGet(object(), address_, [this](const HttpResponse& response) { OnDownload(response); });
}

void OpenExample::OnDownload(const HttpResponse& response) {
  // Tested before networkError, so a timeout or an oversized body still shows the notice if the
  // client flags it as a network error too.
  if (response.tooLarge || response.timedOut) {
    Log("The example at " + address_ + " is not opened: " + response.error);
    ShowNotOpened();
    return;
  }
  if (response.networkError) return;
  OpenExampleFunc(response.body);
}

bool OpenExample::OpenExampleFunc(const std::string& textFile) {
  built_ = LoadFromText(scene(), textFile);
  // The baseline for LeaveExample::Changed, taken in the same call as the build so that no edit
  // can come in between.
  if (built_) builtCircuit_ = CircuitText(scene());
  if (!built_) {
    Log("Error");
    ShowNotOpened();
  }
  return built_;
}

void OpenExample::ShowNotOpened() {
  Object* notice = NoticeObj.get();
  if (notice == nullptr) return;
  if (auto* text = notice->Get<UiText>()) text->text = "This example could not be opened";
  notice->SetActive(true);
}

}  // namespace tvx
