#pragma once
// Undo and redo of every edit of the circuit on the workspace.
//
// The history does not need to be told about edits: it notices them. Once a
// change has settled (no finger or button down, so a drag is one step), the
// circuit is compared with the one last recorded, and a different one becomes a
// step. So every way of editing (taps in the modes, drags, the list, paste,
// delete) is one step each, through the rules those edits follow anyway. Undo
// makes the circuit the previous one (RestoreCircuit): saving after an undo
// writes the bytes the file had before the edit. A load starts a new history.
//
// Steps are kept compact (CompactCircuit) and as differences (CircuitChange):
// only the current circuit is whole. Bounded: at most kMaxSteps steps and
// kMaxBytes of stored differences, the oldest dropped first.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "editing/circuit_change.h"
#include "editing/circuit_snapshot.h"
#include "platform/behaviour.h"

namespace tvx {

class Scene;
struct ComponentTemplates;

inline constexpr const char* kEditHistoryObjectName = "EditHistory";

class EditHistory : public Behaviour {
 public:
  static constexpr size_t kMaxSteps = 500;
  static constexpr size_t kMaxBytes = 64u << 20;

  const ComponentTemplates* templates = nullptr;

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  size_t undoSteps() const { return undo_.size(); }
  size_t redoSteps() const { return redo_.size(); }
  size_t storedBytes() const { return bytes_; }  // what the kept steps cost
  // Returns false when there was nothing to undo (or redo), or while a press is
  // down (an edit is still being made).
  bool Undo();
  bool Redo();
  // Records what changed since the last step as a step now (an edit made by a
  // command, which need not wait for the next frame).
  void Commit();
  // The circuit as last recorded.
  const CompactCircuit& current() const { return current_; }
  // The circuit as it is now, with the object behind each part and wire, read
  // again only where it changed since the last capture (none when the scene has
  // no circuit to read). Valid until the next edit.
  struct Capture {
    const CompactCircuit* circuit;
    const CaptureMemo* memo;
  };
  std::optional<Capture> CaptureNow();
  // Called after an undo or a redo has changed the circuit.
  std::function<void()> onRestored;

  void Start() override;
  void Update() override;

 private:
  struct Signature {
    uint64_t edits = 0, placement = 0, builds = 0;
    size_t components = 0, wires = 0;
    bool operator==(const Signature& o) const {
      return edits == o.edits && placement == o.placement && builds == o.builds && components == o.components &&
             wires == o.wires;
    }
  };
  Signature Now() const;
  bool PressDown() const;
  void Reset();
  bool Step(std::deque<CircuitChange>& from, std::deque<CircuitChange>& to);
  void Trim();

  std::deque<CircuitChange> undo_, redo_;  // each makes the step before (after) out of the next one
  CompactCircuit current_;
  CompactCircuit captured_;  // what the latest capture into memo_ made (the next one starts from it)
  CaptureMemo memo_;
  size_t bytes_ = 0;
  Signature seen_;
  bool changed_ = false;
};

// The workspace's history, or null.
EditHistory* EditHistoryOf(const Scene& scene);

}  // namespace tvx
