#pragma once
// Probed signals: pins whose levels are recorded frame by frame, after the
// simulation has run in that frame, for the timing diagram and the VCD export.
// Only changes are kept (with their simulated time and frame), so a quiet
// signal costs nothing per frame.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object_ref.h"

namespace tvx {

class Scene;

inline constexpr const char* kProbesObjectName = "Probes";

// The name a probed pin has in a VCD file, as tronivex-sim names it: component
// and pin ("3/Y").
std::string SignalName(const Object& component, const Object& pin);
// The name the timing panel lists it under: the part's label when it has one
// ("Carry out", or "Bit 1 · Sum" for one of several pins of a kind), else the
// signal name.
std::string ShownSignalName(const Object& component, const Object& pin);

struct LevelChange {
  double time = 0;     // simulated seconds
  uint64_t frame = 0;  // the runtime's frame count
  char level = 'x';    // '0', '1', or 'x' once the pin is gone
};

struct ProbedSignal {
  std::string name;   // in the VCD file
  std::string shown;  // in the panel
  ObjRef hole;  // the pin's hole
  std::vector<LevelChange> changes;  // the first: the level when probing began
  // The level now: 'x' when the pin is gone.
  char Level() const;
  // The recorded level at `time`: 'x' before probing began.
  char LevelAt(double time) const;
};

struct FrameMark {
  double time = 0;
  uint64_t frame = 0;
};

class Probes : public Behaviour {
 public:
  // Frames kept for the diagram's frame marks (about ten minutes at 60 Hz).
  static constexpr size_t kMaxFrames = 36000;
  // Changes kept per signal; the oldest half goes when a signal has more.
  static constexpr size_t kMaxChanges = 1u << 20;

  const std::vector<ProbedSignal>& signals() const { return signals_; }
  const std::vector<FrameMark>& frames() const { return frames_; }
  // When the recording began (the first probe), simulated seconds.
  double origin() const { return origin_; }
  bool Has(const Object* hole) const;
  // Probes the pin (its hole records); false when it has no level or is probed.
  bool Add(Object& component, Object& pin);
  void Remove(const Object* hole);
  void Clear();
  // Probes the part's output pins (a part without any: its inputs), or takes
  // them off when all are probed.
  void TogglePart(Object& component);

  // Records the levels that differ from the last ones.
  void Sample(double time, uint64_t frame);
  void LateUpdate() override;

  // The recording as a VCD file, as tronivex-sim --probe --vcd writes the same
  // run: times from the recording's origin. False when the stream failed.
  bool WriteVcd(std::ostream& out) const;

  // Called after probes are added or removed.
  std::function<void()> onChanged;

 private:
  std::vector<ProbedSignal> signals_;
  std::vector<FrameMark> frames_;
  double origin_ = 0;
};

Probes* ProbesOf(const Scene& scene);
// Adds the probes, their panel and their part-menu entry ("Probe") to a workspace scene.
void AddProbes(Scene& scene);

}  // namespace tvx
