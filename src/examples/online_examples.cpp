#include "examples/online_examples.h"

#include <exception>

#include "examples/example_address.h"
#include "examples/load_example.h"
#include "platform/http.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "storage/number_text.h"
#include "storage/project_format.h"
#include "storage/tag_lookup.h"

namespace tvx {

void OnlineExamples::Awake() {
  CreateLoadingObj();
  ExampleUrl.clear();
  ExampleName.clear();
  // The response is delivered on the frame loop, and only while this object lives.
  runtime().HttpGet(object(), url, [this](const HttpResponse& response) { OnIndex(response); });
}

void OnlineExamples::OnIndex(const HttpResponse& response) {
  if (response.networkError) {
    ThereisnoExample();
    return;
  }
  index = response.body;
  Log(index);
  try {
    int count = 0;
    if (!ReadIndex(count)) {
      Log("Error");
      return;
    }
    GenerateExampleProjects(count);
  } catch (const std::exception&) {
    Log("Error");
  }
}

bool OnlineExamples::ReadIndex(int& count) {
  const std::optional<std::string> countText = GetIndex(index, "<EXAMPLECOUNT>", "</EXAMPLECOUNT>");
  const std::optional<int32_t> k = countText ? ParseInt(*countText) : std::nullopt;
  if (!k) return false;
  for (int32_t i = 0; i < *k; ++i) {
    std::optional<std::string> address = GetIndex(index, NumberedTag("<EXAMPLE", i), NumberedTag("</EXAMPLE", i));
    if (!address) return false;
    ExampleUrl.push_back(ResolveExampleAddress(url, *address));
  }
  for (int32_t i = 0; i < *k; ++i) {
    std::optional<std::string> name =
        GetIndex(index, NumberedTag("<EXAMPLENAME", i), NumberedTag("</EXAMPLENAME", i));
    if (!name) return false;
    ExampleName.push_back(std::move(*name));
  }
  count = *k;
  return true;
}

Object* OnlineExamples::AddEntry(const Template& t) {
  Object* container = Container.get();
  if (container == nullptr || !t) return nullptr;
  return t.Instantiate(scene(), container, /*worldPositionStays=*/false);
}

void OnlineExamples::GenerateExampleProjects(int ProjectCount) {
  const size_t count = ProjectCount > 0 ? static_cast<size_t>(ProjectCount) : 0;
  if (count > ExampleName.size() || count > ExampleUrl.size()) {
    Log("Error");
    return;
  }
  if (Object* container = Container.get())
    if (Object* first = container->child(0)) first->Destroy();
  if (count == 0) {
    Log("There is no Example");
    ThereisnoExample();
    return;
  }
  AddEntry(Gap);
  for (size_t i = 0; i < count; ++i) {
    Object* entry = AddEntry(ProjectObj);
    if (entry == nullptr) continue;
    if (Object* first = entry->child(0))
      if (auto* label = first->Get<UiText>()) label->text = ExampleName[i];
    if (auto* load = entry->Get<LoadExample>()) load->ProjectUrl = ExampleUrl[i];
  }
}

void OnlineExamples::ThereisnoExample() {
  if (Object* container = Container.get())
    if (Object* first = container->child(0)) first->Destroy();
  AddEntry(NoProject);
}

void OnlineExamples::CreateLoadingObj() { AddEntry(LoadingObj); }

}  // namespace tvx
