#pragma once
// Writes the circuit on the workspace to its project file.
//
// A save never costs the stored project: the file is written to a temporary file
// beside it, which replaces it only when every line was written. Any failure (a
// component without a type name, a wire whose ends cannot be resolved, a write
// error, a project name that is refused as a file name) leaves the old file as it
// was, and Save returns false so the caller stays in the workspace.
//
// Where it goes: a project opened from a file of the projects directory is saved
// back into that very file, whatever name it carries inside. Anything else (an
// example, a file opened from elsewhere) becomes a new project
// Projects/<name>.tronivexprj, never over an existing one. A file that changed on
// disk since it was opened (a second instance of the app saved it, say) is not
// overwritten: this version is saved beside it as "<name> (2)" and saveNotice
// says so. A workspace that did not load the whole file never saves over it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/behaviour.h"
#include "platform/filesystem.h"
#include "platform/object_ref.h"
#include "storage/project_format.h"

namespace tvx {

class AtomicTextFile;
class Object;
class Scene;

// The name of the workspace object that carries the SaveProject.
inline constexpr std::string_view kSaveProjectObjectName = "SaveProject";

class SaveProject : public Behaviour {
 public:
  // Rebuilt at every save.
  int32_t ComponentCount = 0;      // children of the project object
  int32_t NodeCount = 0;           // wire objects (tag "Line")
  std::vector<ObjRef> Lines;       // the wire objects, in the order the scene lists them
  std::vector<ObjRef> FROM;        // per wire: the component owning its output pin
  std::vector<ObjRef> FROMCHILD;   // per wire: the output pin object
  std::vector<ObjRef> TARGET;      // per wire: the component owning its input pin
  std::vector<ObjRef> TARGETCHILD; // per wire: the input pin object
  ObjRef Project;                  // the project object (tag "Project")

  // Set by the loader when the workspace's load failed: the workspace then holds
  // less than the file, so it must never be saved over it. Save refuses, and the
  // way out of the workspace leaves without saving (SaveBeforeLeaving).
  bool loadFailed = false;
  std::string loadFailure;  // why the load failed
  // Set by the loader when the circuit was built but the file holds more than it:
  // parts of an unknown kind, wires the connection rules refused, sections past
  // the counts. The workspace runs, but saving over the file would drop those, so
  // only a save elsewhere (a copy) is allowed.
  bool loadIncomplete = false;
  std::string loadIncompleteWhy;
  std::string saveFailure;  // why the last save stored nothing; empty after a good one

  // The file the workspace came from and its stamp when it was read; after each
  // good save, the file written and its stamp then. Empty for an example.
  std::string openedPath;
  std::optional<FileStamp> openedStamp;
  // Plain words for the user about the last good save when it did not go where
  // expected (saved as a copy); empty otherwise.
  std::string saveNotice;
  uint64_t saveAttempts = 0;  // every call of Save, so a watcher can tell a new outcome
  bool lastSaveWasAutosave = false;  // the outcome above came from Autosave

  // Saves what loaded as a new project "<name> (2)" (the first free number) and
  // makes that the workspace's file from then on: the safe way to keep the work of
  // a workspace that did not load fully. Returns false when nothing was stored.
  bool SaveAsCopy();
  // Whether saving would write over the file the workspace came from.
  bool SavesOverOpenedFile() const;

  // The whole save: numbering, counting, wire ends, writing. Returns false when
  // nothing was stored (the old file is kept).
  bool Save();
  // For the way out of the workspace: after a failed load, logs why nothing is
  // saved and returns true (leave without saving); otherwise returns Save().
  bool SaveBeforeLeaving();
  // A save made while the user works: the same file and bytes as Save, but the
  // scene is left as it is (components are not renamed) and the log gets one line
  // ("Autosaved", or why not) instead of the save's own. Where Save would refuse
  // because of the load, does nothing at all and returns false.
  bool Autosave();
  // Whether Save would refuse to write over the file because of how it loaded.
  bool KeepsFileBecauseOfLoad() const;

  // The steps of a save after the numbering.
  bool GenerateOutput();
  // The wire objects and their output ends. Fails when a wire is not three levels
  // below a component.
  bool FindLine();
  // The input ends. Fails (and empties TARGET and TARGETCHILD) when a wire has no
  // Line, no target, or a target without two levels of parents.
  bool FindTarget();
  // Writes the file through SaveFunc and commits it only when all went well.
  bool GENERATE();
  // Writes `s` and a line feed; false when the write failed.
  bool SaveFunc(AtomicTextFile& streamwriter, std::string_view s);

 private:
  bool Fail(std::string_view why);
  // The save's own log lines; none during an autosave.
  void Note(const std::string& line) const;
  // The name a wire end writes for its component: its section number during an
  // autosave (which does not rename), its object name otherwise.
  std::string SectionName(const Object& component) const;
  bool quiet_ = false;                                   // an autosave is running
  bool written_ = false;                                 // this save wrote the file
  std::optional<ProjectDocument> autosaved_;             // what the last autosave wrote
  std::unordered_map<const Object*, size_t> sections_;  // during an autosave: component -> child index
  // Where this save goes, or none (saveFailure says why). `copyName` asks for a
  // new project of that name instead.
  std::optional<std::string> Destination(FileSystem& files, const std::string& name);
  std::string copyName_;  // set while SaveAsCopy saves
  // GENERATE; with `namesRead` the wire entries are endNames_, whose names FindLine
  // and FindTarget read in this same save while they held the objects anyway,
  // instead of reading every end's name again.
  bool Generate(bool namesRead);
  std::string line_;                 // SaveFunc's buffer, reused for every line
  std::vector<WireRecord> endNames_;  // per entry of Lines: the names of its four ends
  ProjectDocument document_;          // what the last save wrote; its lists are reused
};

// The workspace's SaveProject, or null when the scene has none.
SaveProject* WorkspaceSaver(Scene& scene);

}  // namespace tvx
