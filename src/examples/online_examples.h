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
// not a number, fewer entries than the count) logs "Error" and leaves the loading
// indicator. An HTTP error status is not a network error: its body is read like
// any index and fails the same way.
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object_ref.h"
#include "platform/templates.h"

namespace tvx {

struct HttpResponse;

class OnlineExamples : public Behaviour {
 public:
  std::string url;    // the examples index address (the app's configured one)
  std::string index;  // the body of the last response that was not a network error
  std::vector<std::string> ExampleUrl;   // per example: its project file's address, resolved against `url`
  std::vector<std::string> ExampleName;  // per example: the name shown
  Template Gap;         // spacer entry before the examples
  Template ProjectObj;  // example entry: carries LoadExample; its first child's text label shows the name
  ObjRef Container;     // content object of the list's scroll list, parent of every entry
  Template LoadingObj;  // shown while the index is fetched
  Template NoProject;   // placeholder when there is no example

  // The fetch starts when the object is created; there is no other entry.
  void Awake() override;

  // Replaces the loading indicator (the first child of Container) by a spacer and
  // ProjectCount entries; with none, logs "There is no Example" and shows the
  // placeholder. Fails (logs "Error", changes nothing) when the lists hold fewer
  // than ProjectCount examples.
  void GenerateExampleProjects(int ProjectCount);
  // Destroys the first child of Container, if there is one, and adds the
  // placeholder. A destroyed child leaves its parent only at the end of the frame,
  // so right after GenerateExampleProjects both destroy the same indicator.
  void ThereisnoExample();
  // Adds the loading indicator to the list.
  void CreateLoadingObj();

 private:
  void OnIndex(const HttpResponse& response);
  // Reads the count and both lists from `index`; false when the index is malformed.
  bool ReadIndex(int& count);
  Object* AddEntry(const Template& t);
};

}  // namespace tvx
