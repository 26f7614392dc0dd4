#pragma once
// Combinational kinds with more than two inputs: the 4-to-1 multiplexer, the 1-to-4
// demultiplexer and the one-bit full adder. Like the gates they read their inputs
// every frame and write every output, with no state of their own. Select lines form
// the index S0 + 2 x S1.
#include <vector>

#include "platform/behaviour.h"
#include "platform/object_ref.h"
#include "simulation/pin_slots.h"

namespace tvx {

// Inputs: 0..3 data D0..D3, 4 S0, 5 S1. Outputs: 0 the selected data input.
class MUX4X1 : public Behaviour {
 public:
  std::vector<ObjRef> Inputs;
  std::vector<ObjRef> Outputs;
  void Update() override {
    if (!pins_.Sync(object(), Inputs, Outputs)) return;
    const int index = (pins_.in[4].Get() ? 1 : 0) + (pins_.in[5].Get() ? 2 : 0);
    pins_.out[0].Set(pins_.in[index].Get());
  }

 private:
  BoundPins<6, 1> pins_;
};

// Inputs: 0 data, 1 S0, 2 S1. Outputs: 0..3 Y0..Y3; the selected one carries the
// data level, the other three are low.
class DEMUX4X1 : public Behaviour {
 public:
  std::vector<ObjRef> Inputs;
  std::vector<ObjRef> Outputs;
  void Update() override {
    if (!pins_.Sync(object(), Inputs, Outputs)) return;
    const bool data = pins_.in[0].Get();
    const int index = (pins_.in[1].Get() ? 1 : 0) + (pins_.in[2].Get() ? 2 : 0);
    for (int i = 0; i < 4; ++i) pins_.out[i].Set(i == index && data);
  }

 private:
  BoundPins<3, 4> pins_;
};

// Inputs: 0 A, 1 B, 2 carry in. Outputs: 0 sum, 1 carry out.
class OneBitFullAdder : public Behaviour {
 public:
  std::vector<ObjRef> Inputs;
  std::vector<ObjRef> Outputs;
  void Update() override {
    if (!pins_.Sync(object(), Inputs, Outputs)) return;
    const int high = pins_.in[0].Get() + pins_.in[1].Get() + pins_.in[2].Get();
    pins_.out[0].Set((high & 1) != 0);
    pins_.out[1].Set(high >= 2);
  }

 private:
  BoundPins<3, 2> pins_;
};

}  // namespace tvx
