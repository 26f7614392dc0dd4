#pragma once
// The stateless logic kinds: two-input gates, inverter, buffer and the two
// constant sources. Every frame each reads its input pin holes as they are and
// writes its output, changed or not; delays come only from frame order.
#include <vector>

#include "platform/behaviour.h"
#include "platform/object_ref.h"
#include "simulation/pin_slots.h"

namespace tvx {

namespace gate_fn {
inline bool And(bool a, bool b) { return a && b; }
inline bool Or(bool a, bool b) { return a || b; }
inline bool Nand(bool a, bool b) { return !(a && b); }
inline bool Nor(bool a, bool b) { return !(a || b); }
inline bool Xor(bool a, bool b) { return a != b; }
inline bool Xnor(bool a, bool b) { return a == b; }
inline bool Not(bool a) { return !a; }
inline bool Same(bool a) { return a; }
}  // namespace gate_fn

// The pin lists of these kinds are Watched, so a steady frame reads only the
// front of the behaviour (see WatchedPins) and the pins' levels.

// Inputs 0 and 1 → Outputs 0.
template <bool (*Fn)(bool, bool)>
class TwoInputGate : public Behaviour {
  WatchedPins<2, 1> pins_;  // first: read every frame

 public:
  Watched<std::vector<ObjRef>> Inputs;
  Watched<std::vector<ObjRef>> Outputs;
  void Update() override {
    if (!pins_.Sync(object(), Inputs, Outputs)) return;
    pins_.SetOut(0, Fn(pins_.In(0), pins_.In(1)));
  }
};

// Inputs 0 → Outputs 0.
template <bool (*Fn)(bool)>
class OneInputGate : public Behaviour {
  WatchedPins<1, 1> pins_;  // first: read every frame

 public:
  Watched<std::vector<ObjRef>> Inputs;
  Watched<std::vector<ObjRef>> Outputs;
  void Update() override {
    if (!pins_.Sync(object(), Inputs, Outputs)) return;
    pins_.SetOut(0, Fn(pins_.In(0)));
  }
};

// Field-based twins: Input1, Input2 → Output1.
template <bool (*Fn)(bool, bool)>
class TwoInputFieldGate : public Behaviour {
 public:
  ObjRef Input1;
  ObjRef Input2;
  ObjRef Output1;
  void Update() override {
    if (!(bound1_ == Input1) || !(bound2_ == Input2) || !(boundOut_ == Output1)) Bind();
    out_.Set(Fn(in1_.Get(), in2_.Get()));
  }

 private:
  void Bind() {
    bound1_ = Input1;
    bound2_ = Input2;
    boundOut_ = Output1;
    in1_ = PinSlot(object(), Input1);
    in2_ = PinSlot(object(), Input2);
    out_ = PinSlot(object(), Output1);
  }
  ObjRef bound1_, bound2_, boundOut_;
  PinSlot in1_, in2_, out_;
};

// Outputs 0 held at one level, written every frame.
template <bool Level>
class ConstantSource : public Behaviour {
  WatchedPins<0, 1> pins_;  // first: read every frame

 public:
  Watched<std::vector<ObjRef>> Outputs;
  void Update() override {
    if (!pins_.Sync(object(), none_, Outputs)) return;
    pins_.SetOut(0, Level);
  }

 private:
  Watched<std::vector<ObjRef>> none_;
};

class AndGate : public TwoInputGate<gate_fn::And> {};
class OrGate : public TwoInputGate<gate_fn::Or> {};
class NAND : public TwoInputGate<gate_fn::Nand> {};
class NOR : public TwoInputGate<gate_fn::Nor> {};
class XOR : public TwoInputGate<gate_fn::Xor> {};
class EXNOR : public TwoInputGate<gate_fn::Xnor> {};
class NotGate : public OneInputGate<gate_fn::Not> {};
class Buffer : public OneInputGate<gate_fn::Same> {};
class AndGateV2 : public TwoInputFieldGate<gate_fn::And> {};
class OrGate2Input : public TwoInputFieldGate<gate_fn::Or> {};
class HighConstant : public ConstantSource<true> {};
class LowConstant : public ConstantSource<false> {};

}  // namespace tvx
