/*
 * The timer interval is taken from Frequency once, in Awake, and RunGen inverts whatever level the
 * pin then holds.
 */
#include "simulation/clocks.h"

namespace tvx {

void PulseGen::Awake() {
  Period = 1 / Frequency;
  InvokeRepeating("RunGen", 0, HalfPeriod(Frequency), [this] { RunGen(); });
}

void PulseGen::RunGen() {
  Object* o = Output1.get();
  if (PinState* p = o != nullptr ? o->Get<PinState>() : nullptr) p->pinState = !p->pinState;
}

}  // namespace tvx
