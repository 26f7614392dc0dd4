/*
 * Steps four storage kinds from their pin levels. The stored bit is the level on the Q pin itself,
 * not a field, so toggling and not-Q read that pin back. A clocked step compares the sampled clock
 * with LastClockState and then saves it, so a clock held high acts once.
 */
#include "simulation/flip_flops.h"

namespace tvx {

namespace {
template <class Pins>
void Drive(const Pins& pins, bool q, bool notQ) {
  pins.out[0].Set(q);
  pins.out[1].Set(notQ);
}
}  // namespace

// ---- D ----

void DFlipFliop::Start() {
  if (pins_.Sync(object(), Inputs, Outputs)) pins_.out[1].Set(!pins_.out[0].Get());
}

void DFlipFliop::Update() {
  if (!pins_.Sync(object(), Inputs, Outputs)) return;
  const bool d = pins_.in[0].Get();
  const bool set = pins_.in[1].Get();
  const bool reset = pins_.in[2].Get();
  if (set && !reset) {
    Drive(pins_, true, false);
  } else if (!set && reset) {
    Drive(pins_, false, true);
  } else if (set && reset) {
    Log("undef");
  }
  // Sampled even while set or reset is held, so an edge arriving then is used up and does not load
  // D after release.
  ClockState = pins_.in[3].Get();
  if (ClockState && !LastClockState && !set && !reset) {
    pins_.out[1].Set(!d);
    pins_.out[0].Set(d);
  }
  LastClockState = ClockState;
}

// ---- SR ----

void SRFlipFlop::Start() {
  if (pins_.Sync(object(), Inputs, Outputs)) pins_.out[1].Set(!pins_.out[0].Get());
}

void SRFlipFlop::Update() {
  if (!pins_.Sync(object(), Inputs, Outputs)) return;
  ClockState = pins_.in[2].Get();
  const bool s = pins_.in[0].Get();
  const bool r = pins_.in[1].Get();
  if (ClockState && !LastClockState) {
    if (!s && !r) {
      pins_.out[1].Set(!pins_.out[0].Get());
    } else if (s && !r) {
      Drive(pins_, true, false);
    } else if (!s && r) {
      Drive(pins_, false, true);
    } else {
      Log("Forbidden!");
    }
  }
  LastClockState = ClockState;
}

// ---- JK ----

void JKFlipFlop::Update() {
  if (!pins_.Sync(object(), Inputs, Outputs)) return;
  const bool set = pins_.in[0].Get();
  const bool reset = pins_.in[1].Get();
  if (set && !reset) {
    Drive(pins_, true, false);
  } else if (!set && reset) {
    Drive(pins_, false, true);
  } else if (set && reset) {
    Log("1* non-stable");
    // Both outputs stay high after both inputs drop, until a set, a reset or an acting clock edge
    // writes them.
    Drive(pins_, true, true);
  }
}

// An edge can change Q while set or reset is held; the next Update drives it back.
void JKFlipFlop::FixedUpdate() {
  if (!pins_.Sync(object(), Inputs, Outputs)) return;
  ClockState = pins_.in[2].Get();
  if (ClockState && !LastClockState) {
    const bool j = pins_.in[3].Get();
    const bool k = pins_.in[4].Get();
    bool acted = true;
    if (!j && k) {
      pins_.out[0].Set(false);
    } else if (j && !k) {
      pins_.out[0].Set(true);
    } else if (j && k) {
      pins_.out[0].Set(!pins_.out[0].Get());
    } else {
      // With J and K low, not even not-Q is rewritten, so outputs left both high survive this
      // edge.
      acted = false;
    }
    if (acted) pins_.out[1].Set(!pins_.out[0].Get());
  }
  LastClockState = ClockState;
}

// ---- T ----

void TFlipFlop::Start() {
  if (pins_.Sync(object(), Inputs, Outputs)) pins_.out[1].Set(!pins_.out[0].Get());
}

void TFlipFlop::FixedUpdate() {
  if (!pins_.Sync(object(), Inputs, Outputs)) return;
  const bool set = pins_.in[0].Get();
  const bool reset = pins_.in[1].Get();
  // While set or reset is held the clock is not read, so its memory is not updated.
  if (set && !reset) {
    pins_.out[0].Set(true);
    pins_.out[1].Set(!pins_.out[0].Get());
    return;
  }
  if (!set && reset) {
    Drive(pins_, false, true);
    return;
  }
  if (set && reset) {
    Log("1* non-stable");
    Drive(pins_, true, true);
    return;
  }
  // After a hold, LastClockState is still the level from before it: if that was low and the clock
  // is now high, this step counts as a rising edge.
  ClockState = pins_.in[2].Get();
  if (ClockState && !LastClockState && pins_.in[3].Get()) {
    pins_.out[0].Set(!pins_.out[0].Get());
    pins_.out[1].Set(!pins_.out[0].Get());
  }
  LastClockState = ClockState;
}

}  // namespace tvx
