#pragma once
// The edge-triggered storage kinds. Each remembers the clock level it saw at its
// previous clock check and acts on a rising edge. D and SR work in frame passes,
// T in fixed steps, JK splits: set/reset every frame, the clocked part every fixed
// step (so a paused simulation, which has no fixed steps, freezes JK and T only).
// Invalid input combinations are not errors: they write a fixed text to the debug
// log and leave the outputs as described per kind.
#include <vector>

#include "platform/behaviour.h"
#include "platform/object_ref.h"
#include "simulation/pin_slots.h"

namespace tvx {

// Inputs: 0 D, 1 set, 2 reset, 3 clock. Outputs: 0 Q, 1 not-Q.
class DFlipFliop : public Behaviour {
 public:
  std::vector<ObjRef> Inputs;
  std::vector<ObjRef> Outputs;
  bool LastClockState = false;
  bool ClockState = false;

  void Start() override;  // not-Q starts as the complement of Q
  void Update() override;

 private:
  BoundPins<4, 2> pins_;
};

// Inputs: 0 S, 1 R, 2 clock. Outputs: 0 Q, 1 not-Q.
class SRFlipFlop : public Behaviour {
 public:
  std::vector<ObjRef> Inputs;
  std::vector<ObjRef> Outputs;
  bool LastClockState = false;
  bool ClockState = false;

  void Start() override;
  void Update() override;

 private:
  BoundPins<3, 2> pins_;
};

// Inputs: 0 set, 1 reset, 2 clock, 3 J, 4 K. Outputs: 0 Q, 1 not-Q. Starts with
// both outputs low: there is no start-up step.
class JKFlipFlop : public Behaviour {
 public:
  std::vector<ObjRef> Inputs;
  std::vector<ObjRef> Outputs;
  bool LastClockState = false;
  bool ClockState = false;

  void Update() override;       // set and reset
  void FixedUpdate() override;  // the clocked part; ignores set and reset

 private:
  BoundPins<5, 2> pins_;
};

// Inputs: 0 set, 1 reset, 2 clock, 3 T. Outputs: 0 Q, 1 not-Q.
class TFlipFlop : public Behaviour {
 public:
  std::vector<ObjRef> Inputs;
  std::vector<ObjRef> Outputs;
  bool LastClockState = false;
  bool ClockState = false;

  void Start() override;
  void FixedUpdate() override;

 private:
  BoundPins<4, 2> pins_;
};

}  // namespace tvx
