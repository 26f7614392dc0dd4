#pragma once
// Square-wave sources. The shared clock on the scene object "InternalClock" runs
// six waves on repeating timers (scaled time, so they hold while paused); the pulse
// generator components copy their frequency's wave every frame, so generators of
// one frequency are always in phase. PulseGen times itself instead.
#include <vector>

#include "names/app_names.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/object_ref.h"
#include "platform/scene.h"
#include "simulation/pin_slots.h"

namespace tvx {

// The timer interval of a wave: half its period.
inline double HalfPeriod(float frequency) { return 0.5 / static_cast<double>(frequency); }

// Six waves: each starts high at the first invocation (right after the clock is
// created) and changes level every half period. `Self` only makes the two clock
// classes below distinct types that share this code.
template <class Self>
class SharedClockWaves : public Behaviour {
 public:
  float Frequency0p2 = 0.2f, Frequency0p5 = 0.5f, Frequency1 = 1, Frequency2 = 2, Frequency5 = 5, Frequency10 = 10;
  float Period0p2 = 0, Period0p5 = 0, Period1 = 0, Period2 = 0, Period5 = 0, Period10 = 0;
  bool State0p2 = false, State0p5 = false, State1 = false, State2 = false, State5 = false, State10 = false;

  void Awake() override {
    Period0p2 = 1 / Frequency0p2;
    Period0p5 = 1 / Frequency0p5;
    Period1 = 1 / Frequency1;
    Period2 = 1 / Frequency2;
    Period5 = 1 / Frequency5;
    Period10 = 1 / Frequency10;
    // Half periods are timed in double from the frequency: a 32-bit period (0.1f
    // for 10 Hz is 0.100000001) would make the timers fall a frame behind the
    // wave's nominal edges after a few cycles.
    InvokeRepeating("RunClock0p2", 0, HalfPeriod(Frequency0p2), [this] { RunClock0p2(); });
    InvokeRepeating("RunClock0p5", 0, HalfPeriod(Frequency0p5), [this] { RunClock0p5(); });
    InvokeRepeating("RunClock1", 0, HalfPeriod(Frequency1), [this] { RunClock1(); });
    InvokeRepeating("RunClock2", 0, HalfPeriod(Frequency2), [this] { RunClock2(); });
    InvokeRepeating("RunClock5", 0, HalfPeriod(Frequency5), [this] { RunClock5(); });
    InvokeRepeating("RunClock10", 0, HalfPeriod(Frequency10), [this] { RunClock10(); });
  }
  void RunClock0p2() { State0p2 = !State0p2; }
  void RunClock0p5() { State0p5 = !State0p5; }
  void RunClock1() { State1 = !State1; }
  void RunClock2() { State2 = !State2; }
  void RunClock5() { State5 = !State5; }
  void RunClock10() { State10 = !State10; }
};

// Read by the catalogue's generators.
class InternalClockV2 : public SharedClockWaves<InternalClockV2> {};
// The same waves, read by the first generator family.
class InternalClock : public SharedClockWaves<InternalClock> {};

// The shared clock of type C on the object named "InternalClock". The lookup is
// kept while that object lives; until one exists it is repeated each frame.
template <class C>
class SharedClockLink {
 public:
  const C* Get(const Behaviour& self) {
    if (object_.get() == nullptr) {
      Object* o = self.scene().Find(kInternalClockName);
      object_ = o;
      clock_ = o != nullptr ? o->Get<C>() : nullptr;
    }
    return clock_;
  }

 private:
  ObjRef object_;
  const C* clock_ = nullptr;  // on object_, so valid while it lives
};

// Catalogue generators: Outputs 0 follows InternalClockV2's wave every frame.
template <auto State>  // a State field of InternalClockV2
class ClockFollower : public Behaviour {
 public:
  std::vector<ObjRef> Outputs;
  void Update() override {
    const InternalClockV2* clock = link_.Get(*this);
    if (clock == nullptr || !pins_.Sync(object(), none_, Outputs)) return;
    pins_.out[0].Set(clock->*State);
  }

 private:
  SharedClockLink<InternalClockV2> link_;
  BoundPins<0, 1> pins_;
  std::vector<ObjRef> none_;
};

class PulseGen0p2Hz : public ClockFollower<&InternalClockV2::State0p2> {};
class PulseGen0p5Hz : public ClockFollower<&InternalClockV2::State0p5> {};
class PulseGen1Hz : public ClockFollower<&InternalClockV2::State1> {};
class PulseGen2Hz : public ClockFollower<&InternalClockV2::State2> {};
class PulseGen5Hz : public ClockFollower<&InternalClockV2::State5> {};
class PulseGen10Hz : public ClockFollower<&InternalClockV2::State10> {};

// First generator family: the pin hole in Output1 follows InternalClock's wave.
template <auto State>  // a State field of InternalClock
class FirstClockFollower : public Behaviour {
 public:
  ObjRef Output1;
  void Update() override {
    const InternalClock* clock = link_.Get(*this);
    if (clock == nullptr) return;
    if (!(bound_ == Output1)) {
      bound_ = Output1;
      out_ = PinSlot(object(), Output1);
    }
    out_.Set(clock->*State);
  }

 private:
  SharedClockLink<InternalClock> link_;
  ObjRef bound_;
  PinSlot out_;
};

class PulseGen0p2 : public FirstClockFollower<&InternalClock::State0p2> {};
class PulseGen0p5 : public FirstClockFollower<&InternalClock::State0p5> {};
class PulseGen1 : public FirstClockFollower<&InternalClock::State1> {};
class PulseGen2 : public FirstClockFollower<&InternalClock::State2> {};
class PulseGen5 : public FirstClockFollower<&InternalClock::State5> {};
class PulseGen10 : public FirstClockFollower<&InternalClock::State10> {};

// Self-timed: from its creation, flips Output1 every half period.
class PulseGen : public Behaviour {
 public:
  ObjRef Output1;
  float Frequency = 1;
  float Period = 0;

  void Awake() override;
  void RunGen();
};

}  // namespace tvx
