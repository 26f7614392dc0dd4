/*
 * Downloads the examples index, parses it and turns it into list entries under Container. Awake
 * and Retry both show the loading indicator and call Fetch; the answer arrives later in OnIndex,
 * which ends in example entries, the placeholder or the failure entry. ReadIndex fills ExampleUrl
 * and ExampleName in step, so one position names the same example in both, and
 * GenerateExampleProjects relies on that. The loading indicator has to be in place as the first
 * child before an answer is handled, because the success and placeholder paths remove child 0.
 */
#include "examples/online_examples.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "examples/example_address.h"
#include "examples/load_example.h"
#include "platform/http.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "storage/number_text.h"
#include "storage/tag_lookup.h"

namespace tvx {

void OnlineExamples::Awake() {
  CreateLoadingObj();
  Fetch();
}

void OnlineExamples::Retry() {
  // Two requests in flight would both append to the lists after Fetch had cleared them, doubling
  // the examples.
  if (fetching_) return;
  ClearEntries();
  CreateLoadingObj();
  Fetch();
}

void OnlineExamples::Fetch() {
  // ReadIndex only appends, and a read that fails midway leaves what it had stored, so each
  // request starts with empty lists.
  ExampleUrl.clear();
  ExampleName.clear();
  fetching_ = true;
  // The response is delivered on the frame loop, and only while this object lives.
  runtime().HttpGet(object(), url, [this](const HttpResponse& response) { OnIndex(response); });
}

void OnlineExamples::OnIndex(const HttpResponse& response) {
  // Cleared ahead of every branch, so Retry works again whatever the outcome.
  fetching_ = false;
  if (response.networkError) {
    ThereisnoExample();
    return;
  }
  if (response.tooLarge || response.body.size() > kMaxIndexBytes) {
    index.clear();
    Log("The examples index is not read: " +
        (response.tooLarge ? response.error : "it is longer than " + std::to_string(kMaxIndexBytes) + " bytes"));
    ShowLoadFailed();
    return;
  }
  index = response.body;
  Log(index);
  try {
    int count = 0;
    if (!ReadIndex(count)) {
      Log("Error");
      ShowLoadFailed();
      return;
    }
    GenerateExampleProjects(count);
  } catch (const std::exception&) {
    Log("Error");
    ShowLoadFailed();
  }
}

bool OnlineExamples::ReadIndex(int& count) {
  // One index of the tags, then a lookup per value: the same answers as a search
  // of the whole text per value, without its cost growing with the square.
  const TagIndex tags(index);
  const std::optional<std::string_view> countText = tags.LookupText(tags.whole(), "<EXAMPLECOUNT>", "</EXAMPLECOUNT>");
  const std::optional<int32_t> k = countText ? ParseInt(*countText) : std::nullopt;
  if (!k) return false;
  // With a count of 1200, kept is 1000: all 1200 addresses and names are still looked up, so a
  // missing number 1100 fails the whole index. With a count of 0 or less neither loop runs, and
  // the list ends up with the placeholder.
  const int32_t kept = std::min(*k, kMaxExamplesShown);
  const TagIndex::PreparedHead addressStart = tags.PrepareHead("<EXAMPLE"), addressEnd = tags.PrepareHead("</EXAMPLE");
  for (int32_t i = 0; i < *k; ++i) {
    const std::optional<TextRange> address = tags.LookupNumbered(tags.whole(), addressStart, addressEnd, i);
    if (!address) return false;
    if (i < kept) ExampleUrl.push_back(ResolveExampleAddress(url, tags.View(*address)));
  }
  const TagIndex::PreparedHead nameStart = tags.PrepareHead("<EXAMPLENAME"), nameEnd = tags.PrepareHead("</EXAMPLENAME");
  for (int32_t i = 0; i < *k; ++i) {
    const std::optional<TextRange> name = tags.LookupNumbered(tags.whole(), nameStart, nameEnd, i);
    if (!name) return false;
    if (i < kept) ExampleName.emplace_back(tags.View(*name));
  }
  if (*k > kept)
    Log("The examples index lists " + std::to_string(*k) + " examples; the first " + std::to_string(kept) +
        " are shown");
  count = *k > kept ? kept : *k;
  return true;
}

Object* OnlineExamples::AddEntry(const Template& t) {
  Object* container = Container.get();
  if (container == nullptr || !t) return nullptr;
  return t.Instantiate(scene(), container, /*worldPositionStays=*/false);
}

void OnlineExamples::GenerateExampleProjects(int ProjectCount) {
  // A negative count becomes 0 before the cast; cast directly, -1 would turn into a huge size and
  // fail the check below.
  const size_t count = ProjectCount > 0 ? static_cast<size_t>(ProjectCount) : 0;
  if (count > ExampleName.size() || count > ExampleUrl.size()) {
    Log("Error");
    return;
  }
  if (Object* container = Container.get())
    if (Object* first = container->child(0)) first->Destroy();
  // Only addresses that this index may lead to are listed.
  std::vector<size_t> listed;
  for (size_t i = 0; i < std::min(count, static_cast<size_t>(kMaxExamplesShown)); ++i) {
    if (std::optional<std::string> why = ExampleAddressRefusal(url, ExampleUrl[i]))
      Log("Example " + std::to_string(i) + " left out (" + ExampleUrl[i] + "): " + *why);
    else
      listed.push_back(i);
  }
  if (listed.empty()) {
    Log("There is no Example");
    ThereisnoExample();
    return;
  }
  AddEntry(Gap);
  // These are positions in the full lists: if example 1 of 3 is refused, listed is {0, 2} and the
  // last example keeps its own name and address.
  for (size_t i : listed) {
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

void OnlineExamples::ClearEntries() {
  Object* container = Container.get();
  if (container == nullptr) return;
  // Iterates over a copy, since detaching an entry changes the container's own child list.
  const std::vector<Object*> entries(container->children().begin(), container->children().end());
  for (Object* entry : entries) {
    entry->SetParent(nullptr, /*worldPositionStays=*/false);
    entry->Destroy();
  }
}

// Clears the whole list, not just child 0, because an exception may come after some entries were
// built.
void OnlineExamples::ShowLoadFailed() {
  ClearEntries();
  AddEntry(LoadFailedObj);
}

}  // namespace tvx
