#pragma once
// Rebuilds, when the workspace starts, the project the main menu chose: the main
// menu stores the file's full path under "OpeningPath" and loads the workspace;
// this reads the key, empties it before opening the file, reads the file and
// builds the circuit from it (ProjectBuilder).
#include <string>

#include "names/app_names.h"
#include "platform/behaviour.h"
#include "storage/project_builder.h"

namespace tvx {

class OpenProject : public Behaviour, public ProjectBuilder {
 public:
  std::string textFile;  // the whole content of the project file

  // The load runs once, when this object is created.
  void Awake() override;
  void Load();
};

}  // namespace tvx
