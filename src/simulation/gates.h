#pragma once
// The stateless logic kinds: two-input gates, inverter, buffer and the two
// constant sources. Every frame each reads its input pin holes as they are and
// writes its output, changed or not; delays come only from frame order.
#include <vector>

#include "platform/behaviour.h"
#include "platform/object_ref.h"
#include "simulation/compiled_pass.h"
#include "simulation/pass_threads.h"
#include "simulation/pin_levels.h"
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
// front of the behaviour (see WatchedPins) and the pins' levels. Each class's
// list runs compiled (CompiledPass): one record of level slots per gate, in list
// order, evaluated in one loop over PinLevels.

// The level slots of one compiled gate: inputs, then the output.
template <size_t NI>
struct GateRecord {
  uint32_t in[NI > 0 ? NI : 1];
  uint32_t out;
};

// Gates read only inputs, which only the transport writes, so the records may run
// in any order and in chunks, unless some output is written twice (the sink) or
// is also read as an input.
template <size_t NI>
bool GatesSplit(const std::vector<GateRecord<NI>>& records) {
  DistinctSlots outputs;
  for (const GateRecord<NI>& r : records)
    if (r.out == PinLevels::kSink || r.out == PinLevels::kLow || !outputs.Add(r.out)) return false;
  for (const GateRecord<NI>& r : records)
    for (size_t k = 0; k < NI; ++k)
      if (outputs.Has(r.in[k])) return false;
  return true;
}

// Records [first, end). A function of its own: a level write (a byte) may alias
// anything in memory, so pointers kept in a lambda's captures would be read again
// after every write; these are parameters.
template <class G, size_t NI>
void EvalGates(uint8_t* levels, const GateRecord<NI>* records, size_t first, size_t end) {
  for (size_t i = first; i < end; ++i) levels[records[i].out] = G::Eval(levels, records[i]);
}

// How gate class G (a behaviour with WatchedPins<NI, 1> pins_ and a static Eval
// over the input levels) runs its list compiled and makes and follows its
// records; a friend of each gate class.
template <class G, size_t NI>
struct GateCompiler {
  // One gate's record from its pins as its Update bound them.
  static GateRecord<NI> GateRecordOf(const G* g) {
    GateRecord<NI> r{};
    for (size_t k = 0; k < NI; ++k) r.in[k] = g->pins_.inSlot(k);
    r.out = g->pins_.outSlot(0);
    return r;
  }
  static void RecordGate(CompiledPass<GateRecord<NI>>& pass, G* g) {
    if (!g->pins_.ok()) {
      ++pass.unrecorded;
      return;
    }
    pass.records.push_back(GateRecordOf(g));
    pass.owners.push_back({g, g->object(), g->pins_.anyForeign()});
  }

  // The same list, every running gate recorded: the touched gates run their own
  // Update at their place in the order and their records change in place; the
  // rest run compiled between them.
  static void FollowGateEditsInPlace(CompiledPass<GateRecord<NI>>& pass, const std::vector<Behaviour*>& list,
                                     size_t n, const TouchedSince& touched) {
    pass.Restart();
    size_t from = 0;
    for (size_t j = 0; j < pass.owners.size(); ++j) {
      const auto& owner = pass.owners[j];
      if (!owner.rebinds && !touched.Has(owner.object)) continue;
      EvalGates<G, NI>(PinLevels::data(), pass.records.data(), from, j);
      auto* g = const_cast<G*>(static_cast<const G*>(owner.behaviour));
      g->G::Update();
      if (g->pins_.ok()) {
        pass.records[j] = GateRecordOf(g);
        pass.owners[j].rebinds = g->pins_.anyForeign();
      } else {
        pass.Invalidate();  // its record would go: the next pass makes them afresh
      }
      from = j + 1;
    }
    EvalGates<G, NI>(PinLevels::data(), pass.records.data(), from, pass.records.size());
    pass.End(list, n);
    pass.splittable = PassThreads::Splits(pass.records.size()) && GatesSplit(pass.records);
  }

  // After an edit that named what it touched: a gate keeps its record unless it
  // is on a touched object (its pin lists and pins live in its own tree) or binds
  // a pin outside it (which may have gone). A kept gate's binding is not looked
  // at: while records stand they are what runs, and any other way to run it
  // binds again first (its mark is older than the count).
  static void FollowGateEdits(CompiledPass<GateRecord<NI>>& pass, const std::vector<Behaviour*>& list, size_t n,
                              const TouchedSince& touched) {
    std::vector<GateRecord<NI>> old;
    old.swap(pass.records);
    std::vector<typename CompiledPass<GateRecord<NI>>::Owner> owners;
    owners.swap(pass.owners);
    std::vector<bool> kept(owners.size());
    for (size_t j = 0; j < owners.size(); ++j) kept[j] = !owners[j].rebinds && !touched.Has(owners[j].object);
    pass.Begin();
    pass.records.reserve(old.size());
    pass.owners.reserve(owners.size());
    FollowList(
        list, n, owners, kept,
        [&](Behaviour*, size_t j) {
          EvalGates<G, NI>(PinLevels::data(), old.data(), j, j + 1);
          pass.records.push_back(old[j]);
          pass.owners.push_back(owners[j]);
        },
        [&](Behaviour* b) {
          auto* g = static_cast<G*>(b);
          g->G::Update();
          RecordGate(pass, g);
        });
    pass.End(list, n);
    pass.splittable = PassThreads::Splits(pass.records.size()) && GatesSplit(pass.records);
  }

  // The list through its compiled records when they stand; after an edit that
  // named what it touched, following it; else behaviour by behaviour, making
  // the records afresh.
  static bool RunGateList(CompiledPass<GateRecord<NI>>& pass, const std::vector<Behaviour*>& list, size_t n) {
    if (pass.Current(list, n)) {
      uint8_t* levels = PinLevels::data();
      const GateRecord<NI>* records = pass.records.data();
      auto run = [levels, records](size_t first, size_t end) { EvalGates<G, NI>(levels, records, first, end); };
      if (pass.splittable)
        PassThreads::ForChunks(pass.records.size(), run);
      else
        run(0, pass.records.size());
      return false;
    }
    if (TouchedSince touched; pass.Followable(touched)) {
      if (pass.SameList(list, n, touched))
        FollowGateEditsInPlace(pass, list, n, touched);
      else
        FollowGateEdits(pass, list, n, touched);
      return false;
    }
    pass.Begin();
    for (size_t i = 0; i < n; ++i) {
      auto* g = static_cast<G*>(list[i]);
      if (!CompiledPass<GateRecord<NI>>::Runs(g)) continue;
      g->G::Update();
      RecordGate(pass, g);
    }
    pass.End(list, n);
    pass.splittable = PassThreads::Splits(pass.records.size()) && GatesSplit(pass.records);
    return false;
  }
};

// Inputs 0 and 1 → Outputs 0.
template <bool (*Fn)(bool, bool)>
class TwoInputGate : public Behaviour {
  WatchedPins<2, 1> pins_;  // first: read every frame
  friend struct GateCompiler<TwoInputGate, 2>;

 public:
  Watched<std::vector<ObjRef>> Inputs;
  Watched<std::vector<ObjRef>> Outputs;
  void Update() override {
    if (!pins_.Sync(object(), Inputs, Outputs)) return;
    pins_.SetOut(0, Fn(pins_.In(0), pins_.In(1)));
  }
  static uint8_t Eval(const uint8_t* levels, const GateRecord<2>& r) {
    return Fn(levels[r.in[0]] != 0, levels[r.in[1]] != 0) ? 1 : 0;
  }
  // The class's compiled records (readable for tests).
  static CompiledPass<GateRecord<2>>& Compiled() {
    static CompiledPass<GateRecord<2>> pass;
    return pass;
  }
  static bool RunUpdates(const std::vector<Behaviour*>& list, size_t n) {
    CompiledPass<GateRecord<2>>& pass = Compiled();
    return GateCompiler<TwoInputGate, 2>::RunGateList(pass, list, n);
  }
};

// Inputs 0 → Outputs 0.
template <bool (*Fn)(bool)>
class OneInputGate : public Behaviour {
  WatchedPins<1, 1> pins_;  // first: read every frame
  friend struct GateCompiler<OneInputGate, 1>;

 public:
  Watched<std::vector<ObjRef>> Inputs;
  Watched<std::vector<ObjRef>> Outputs;
  void Update() override {
    if (!pins_.Sync(object(), Inputs, Outputs)) return;
    pins_.SetOut(0, Fn(pins_.In(0)));
  }
  static uint8_t Eval(const uint8_t* levels, const GateRecord<1>& r) { return Fn(levels[r.in[0]] != 0) ? 1 : 0; }
  // The class's compiled records (readable for tests).
  static CompiledPass<GateRecord<1>>& Compiled() {
    static CompiledPass<GateRecord<1>> pass;
    return pass;
  }
  static bool RunUpdates(const std::vector<Behaviour*>& list, size_t n) {
    CompiledPass<GateRecord<1>>& pass = Compiled();
    return GateCompiler<OneInputGate, 1>::RunGateList(pass, list, n);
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
  friend struct GateCompiler<ConstantSource, 0>;

 public:
  Watched<std::vector<ObjRef>> Outputs;
  void Update() override {
    if (!pins_.Sync(object(), none_, Outputs)) return;
    pins_.SetOut(0, Level);
  }
  static uint8_t Eval(const uint8_t*, const GateRecord<0>&) { return Level ? 1 : 0; }
  // The class's compiled records (readable for tests).
  static CompiledPass<GateRecord<0>>& Compiled() {
    static CompiledPass<GateRecord<0>> pass;
    return pass;
  }
  static bool RunUpdates(const std::vector<Behaviour*>& list, size_t n) {
    CompiledPass<GateRecord<0>>& pass = Compiled();
    return GateCompiler<ConstantSource, 0>::RunGateList(pass, list, n);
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
