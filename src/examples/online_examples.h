#pragma once
// The main menu's examples list. When its object is created it shows a loading
// indicator, fetches the examples index, a tag-structured text
//
//   <EXAMPLECOUNT> K </EXAMPLECOUNT>
//   <EXAMPLEi> address </EXAMPLEi>        i = 0 .. K-1, any order, any white space
//   <EXAMPLENAMEi> name </EXAMPLENAMEi>
//
// and fills the list with a spacer and one entry per example. Without network the
// list shows the placeholder; a malformed index (a missing tag, a count that is
// not a number, fewer entries than the count) logs "Error" and replaces the
// loading indicator by the failure entry, whose Retry fetches the index again. An
// HTTP error status is not a network error: its body is read like any index and
// fails the same way.
//
// A hostile or broken server gets no further: an index over kMaxIndexBytes is
// not read (a line says so, the failure entry shows), only the first
// kMaxExamplesShown examples are listed, and an entry whose address may not be
// followed from this index (see ExampleAddressRefusal) is left out with a line
// saying why, the others still showing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object_ref.h"
#include "platform/templates.h"

namespace tvx {

struct HttpResponse;

// The bundled index is under 1 KB, and one of kMaxExamplesShown entries with long
// addresses stays under 1 MB: 4 MiB is room to spare, and reading that much in
// one pass takes about 10 ms, once.
inline constexpr size_t kMaxIndexBytes = size_t{4} << 20;
// Beyond a thousand examples a list is no longer something to scroll through,
// and every entry costs a few UI objects to build, lay out and draw each frame;
// a thousand are built in a few milliseconds, within the frame of the answer.
inline constexpr int32_t kMaxExamplesShown = 1000;

class OnlineExamples : public Behaviour {
 public:
  std::string url;    // the examples index address (the app's configured one)
  std::string index;  // the body of the last response that was not a network error and not too large
  // Per example of the index (the first kMaxExamplesShown): its project file's
  // address, resolved against `url`, and the name shown.
  std::vector<std::string> ExampleUrl;
  std::vector<std::string> ExampleName;
  Template Gap;         // spacer entry before the examples
  Template ProjectObj;  // example entry: carries LoadExample; its first child's text label shows the name
  ObjRef Container;     // content object of the list's scroll list, parent of every entry
  Template LoadingObj;  // shown while the index is fetched
  Template NoProject;   // placeholder when there is no example
  Template LoadFailedObj;  // shown when the index could not be read; its control calls Retry

  // The fetch starts when the object is created; Retry starts it again.
  void Awake() override;
  // Replaces whatever the list shows by the loading indicator and fetches the
  // index again; does nothing while a fetch is under way.
  void Retry();

  // Replaces the loading indicator (the first child of Container) by a spacer and
  // ProjectCount entries (at most kMaxExamplesShown; refused addresses left out);
  // with none, logs "There is no Example" and shows the placeholder. Fails (logs
  // "Error", changes nothing) when the lists hold fewer than ProjectCount examples.
  void GenerateExampleProjects(int ProjectCount);
  // Destroys the first child of Container, if there is one, and adds the
  // placeholder. A destroyed child leaves its parent only at the end of the frame,
  // so right after GenerateExampleProjects both destroy the same indicator.
  void ThereisnoExample();
  // Adds the loading indicator to the list.
  void CreateLoadingObj();

 private:
  void Fetch();
  void OnIndex(const HttpResponse& response);
  // Reads the count and the lists from `index` in one pass; false when the index
  // is malformed. Checks all `count` entries but keeps the first kMaxExamplesShown.
  bool ReadIndex(int& count);
  // Takes every entry out of the list at once (they go at the end of the frame),
  // so that what is added next is its first child.
  void ClearEntries();
  void ShowLoadFailed();
  Object* AddEntry(const Template& t);

  bool fetching_ = false;
};

}  // namespace tvx
