#pragma once
// The example workspace's "Keep a copy" control: stores the example (as it is on
// the workspace now) as a local project under the example's project name, through
// the project writer. It never overwrites: when a project of that name exists it
// logs "There is already a project named....." and writes nothing, and a notice
// tells the user which name is taken. Nothing is written either before the
// example has been built completely, or when its name cannot be a project file
// name.
#include <string>

#include "platform/behaviour.h"
#include "platform/object_ref.h"

namespace tvx {

inline constexpr const char* kProjectNameTaken = "There is already a project named.....";

class KeepACopy : public Behaviour {
 public:
  ObjRef Example;  // the object carrying OpenExample
  ObjRef SaveObj;  // the object carrying SaveProject

  // True when the copy was written.
  bool Keep();
  // The circuit the last copy written holds (CircuitText); empty before one is.
  const std::string& keptCircuit() const { return keptCircuit_; }

 private:
  std::string keptCircuit_;
};

}  // namespace tvx
