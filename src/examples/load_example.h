#pragma once
// On every entry of the examples list: choosing it hands the example's address to
// the example workspace through the preference key "ProjectUrl" and loads it.
#include <cstdint>
#include <string>

#include "names/app_names.h"
#include "platform/behaviour.h"

namespace tvx {


class LoadExample : public Behaviour {
 public:
  int32_t SceneNum = kExampleWorkspaceScene;    // the scene that opens examples (the app's example workspace)
  std::string ProjectUrl;  // this entry's example address, set by the list

  void LoadExampleProject();
};

}  // namespace tvx
