#pragma once
// Builds the circuit of a project text on the workspace: the part of a load that
// both readers share, the project reader (OpenProject, text from a file) and the
// example reader (text from a download).
//
//   Begin (editor mode "GenerateLine", lists emptied), then, given the text,
//   BuildFromIndex: read plan → project name → camera → components through the
//   factory, each named by its section number → every wire made by the
//   connection attempt of a user's two taps (Connect) → editor mode "null".
//
// Nothing but the mode and the project name changes before the whole text has
// been read, so a damaged file leaves an empty workspace. A failure stops the
// build where it happens (what was done stays done) and is remembered on the
// workspace (SaveProject::loadFailed), so the stored file is never saved over
// with a workspace that holds less than it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object_ref.h"

namespace tvx {

class Object;
class Scene;
struct ComponentTemplates;
struct ProjectReadResult;
struct WireRecord;

class ProjectBuilder {
 public:
  // The template set of the component factory; set by the scene setup, must
  // outlive the scene.
  const ComponentTemplates* templates = nullptr;

  std::string index;  // the text the lookups search
  std::string ProjectNamee;
  int32_t ComponentCount = 0;
  int32_t NodeCount = 0;
  float CameraX = 0, CameraY = 0, CameraZ = 0, CameraSize = 0;
  std::vector<ObjRef> ComponentObj;  // the components created by this load, in section order

  // Counts builds of any workspace (begun, whatever their outcome), so an edit
  // history can tell a load from an edit.
  static inline uint64_t builds = 0;

  bool loadFailed = false;
  std::string loadFailure;
  // The circuit was built, but the file held more than it: parts of an unknown
  // kind, wires the connection rules refused, sections past the counts. Said in
  // plain words in loadIncompleteWhy and passed on to the workspace's saver, which
  // then never writes over the file.
  bool loadIncomplete = false;
  std::string loadIncompleteWhy;

  // Called right after the project object got its name (the example reader shows
  // the name in a label there).
  std::function<void(const std::string&)> onProjectNamed;

  // Sets the editor mode to "GenerateLine" and empties ComponentObj.
  void Begin(Scene& scene);
  // Builds from `index`. Returns false (and records why) when the build stopped.
  bool BuildFromIndex(Scene& scene);
  // Begin, log the text, take it as `index`, BuildFromIndex: a whole load from a
  // text that did not come from a file.
  bool LoadFromText(Scene& scene, std::string text);

  // The factory for one component: creates it under the project object, appends
  // it to ComponentObj; a type name outside the catalogue creates nothing.
  Object* GenerateCompo(Scene& scene, std::string_view Compoo, float xx, float yy, float zz);
  // The tag lookup over any text.
  static std::optional<std::string> GetIndex(std::string_view indexx, std::string_view startstring,
                                             std::string_view endstring);

  // Records a failed load: logs it and marks the workspace's SaveProject so the
  // next leave does not save over the file. Returns false.
  bool Fail(Scene& scene, std::string why);

 private:
  // Every wire entry in order, each through Connect, as two taps would make it.
  bool BuildWires(Scene& scene, const std::vector<WireRecord>& wires, const std::vector<Object*>& bySection);
  void NoteWhatWasLeftOut(Scene& scene, const ProjectReadResult& read, const std::vector<Object*>& bySection);
  std::vector<int32_t> refusedWires_;  // wire entries whose presses made no wire
  uintptr_t readAheadSeen_ = 0;  // what the reads ahead saw (see BuildWires)
};

}  // namespace tvx
