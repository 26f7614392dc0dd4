#pragma once
// Opens the example chosen in the main menu: takes its address from the
// preference key "ProjectUrl" (and empties the key before anything is sent, so an
// example is downloaded once per start of the scene), downloads the project file
// and builds it exactly as a saved project is built (ProjectBuilder, shared with
// OpenProject), showing the project name in the ProjectNameObj label as well.
//
// Nothing is built, and nothing reported, on a network error or when no example
// was chosen. A response that is not a project file (an HTTP error page, a damaged
// file) stops the build where it fails and logs "Error".
//
// The address must be one the examples index at `indexUrl` may lead to
// (ExampleAddressRefusalOnDisk): the key is only a preference, so it is checked
// again here, and a refused address is logged and never requested. A download
// that ran out of time or grew past the client's body limit is logged too. Each
// of these, and a failed build, shows the NoticeObj label, so the workspace never
// just stays empty.
#include <string>

#include "platform/behaviour.h"
#include "platform/object_ref.h"
#include "storage/project_builder.h"

namespace tvx {

struct HttpResponse;

class OpenExample : public Behaviour, public ProjectBuilder {
 public:
  ObjRef ProjectNameObj;  // carries the UiText that shows the example's project name
  ObjRef NoticeObj;       // inactive; activated with its UiText saying the example could not be opened
  std::string indexUrl;   // the configured examples index address

  // The download starts when the object is created; there is no other entry.
  void Awake() override;

  // Builds the circuit from the project text `textFile`. False (after logging
  // "Error") when the build stopped.
  bool OpenExampleFunc(const std::string& textFile);

  // The address being or last downloaded; empty when none was chosen.
  const std::string& address() const { return address_; }
  // True once a downloaded example has been built completely.
  bool built() const { return built_; }
  // The circuit as it stood right after the build (CircuitText); empty before.
  const std::string& builtCircuit() const { return builtCircuit_; }

 private:
  void OnDownload(const HttpResponse& response);
  void ShowNotOpened();
  std::string address_;
  bool built_ = false;
  std::string builtCircuit_;
};

}  // namespace tvx
