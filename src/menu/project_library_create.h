#pragma once
// Creating a project: the create-project panel, the name check, the new file and
// the hand-over to the workspace.
#include <string>

#include "platform/behaviour.h"
#include "platform/object_ref.h"

namespace tvx {

class AtomicTextFile;
class Runtime;

class CreateProject : public Behaviour {
 public:
  ObjRef Problem;  // a text label in the panel saying, in plain words, why a name was refused

  void OpenPanel();  // the name label keeps whatever it held; the problem line is cleared
  // The file is named by the typed name without surrounding white space; the name
  // inside the file is the name as typed. A name already taken, or one that would
  // leave the projects directory, is refused with a log line and the panel stays,
  // saying why on its problem line.
  void Create();
  void Cancel();

  // Writes one line (text + line feed); a failed write is ignored and the caller
  // goes on with the next line.
  static void writepath(AtomicTextFile& streamwriter, const std::string& s);

 private:
  // The final step of Create, on the frame after the panel has closed.
  static void WriteNewProject(Runtime& runtime, const std::string& path, const std::string& typedName);
};

}  // namespace tvx
