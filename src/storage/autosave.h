#pragma once
// Keeps the open project's file up to date while the user works: a change the
// file records (a part placed, moved or deleted, a wire made or removed, the
// camera) is saved through the workspace's SaveProject once nothing has changed
// for a short quiet time of real seconds (so it also runs while the simulation is
// paused), and never while a finger or the mouse button is still down (a drag
// is saved when it ends). After a crash the next start finds the project as of
// its last autosave.
//
// Noticing a change costs a few counters a frame: the watched-edit count (wires,
// deletions), the placement epoch (moves, new parts), the number of components
// and wires and the camera's size. Where the saver keeps the file because of how
// it loaded, nothing is written and nothing is said.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/behaviour.h"
#include "platform/object_ref.h"

namespace tvx {

class Scene;

inline constexpr double kAutosaveQuietSeconds = 2;
// The workspace object that carries the ProjectAutosave.
inline constexpr std::string_view kAutosaveObjectName = "Autosave";

class ProjectAutosave : public Behaviour {
 public:
  double quietSeconds = kAutosaveQuietSeconds;

  void Start() override;
  void Update() override;
  // Saves at once whatever changed since the last autosave (the page is being
  // hidden, say). Returns false when a save was due and stored nothing.
  bool Flush();
  // A change is waiting for its autosave.
  bool pending() const { return pending_; }

 private:
  struct Signature {
    uint64_t edits = 0, placement = 0;
    size_t components = 0, wires = 0;
    float cameraSize = 0;
    bool operator==(const Signature& o) const {
      return edits == o.edits && placement == o.placement && components == o.components && wires == o.wires &&
             cameraSize == o.cameraSize;
    }
  };
  Signature Now();
  bool SaveNow();

  ObjRef project_, camera_;
  Signature seen_;
  bool pending_ = false;
  double lastChange_ = 0;  // unscaled time of the last change seen
};

// Adds the autosave to a workspace scene that has a SaveProject.
void AddAutosave(Scene& scene);

}  // namespace tvx
