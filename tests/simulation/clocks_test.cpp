// The shared clock's waves, the generators that follow them, and PulseGen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "simulation/clocks.h"
#include "support/workspace_fixture.h"

namespace tvx {
namespace {

using testing::Workspace;

// A wave flips at scaled time 0, h, 2h, ... (h = half period) and starts high, so
// at time t it is high while floor(t / h) is even.
bool WaveAt(double t, double half) { return (static_cast<long>(std::floor(t / half + 1e-6)) % 2) == 0; }

struct Generator {
  const char* type;
  double half;  // seconds one level lasts
};
constexpr Generator kGenerators[] = {
    {"PulseGen0p2Hz", 2.5}, {"PulseGen0p5Hz", 1.0}, {"PulseGen1Hz", 0.5},
    {"PulseGen2Hz", 0.25},  {"PulseGen5Hz", 0.1},   {"PulseGen10Hz", 0.05},
};

TEST(Clocks, EveryGeneratorFollowsItsWaveFromTheScenesStart) {
  Workspace ws;
  std::vector<Object*> gens;
  for (const auto& g : kGenerators) gens.push_back(ws.Place(g.type));
  for (int frame = 1; frame <= 6 * 60; ++frame) {
    ws.Step();
    const double t = ws.runtime().time();
    for (size_t i = 0; i < gens.size(); ++i)
      ASSERT_EQ(ws.Level(gens[i], "Out"), WaveAt(t, kGenerators[i].half))
          << kGenerators[i].type << " at frame " << frame;
  }
}

TEST(Clocks, TenHertzChangesEveryThirdFrameAtSixtyFramesPerSecond) {
  Workspace ws;
  Object* g = ws.Place("PulseGen10Hz");
  std::vector<int> changes;
  bool last = false;
  for (int frame = 1; frame <= 60; ++frame) {
    ws.Step();
    if (ws.Level(g, "Out") != last) changes.push_back(frame);
    last = ws.Level(g, "Out");
  }
  // High from the first frame (scaled time 1/60), then a change at every multiple
  // of 0.05 s: frames 3, 6, ..., 60.
  ASSERT_EQ(changes.size(), 21u);
  EXPECT_EQ(changes[0], 1);
  for (size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i], 3 * static_cast<int>(i)) << i;
}

TEST(Clocks, GeneratorsPlacedAtDifferentTimesAgree) {
  Workspace ws;
  Object* first = ws.Place("PulseGen1Hz");
  ws.Step(18);  // 0.3 s
  Object* second = ws.Place("PulseGen1Hz", {0, 4, 0});
  ws.Step();  // its first frame
  for (int frame = 0; frame < 180; ++frame) {
    ASSERT_EQ(ws.Level(first, "Out"), ws.Level(second, "Out")) << frame;
    ws.Step();
  }
}

// Paused, no timer fires: every wave holds, and after resuming it finishes the
// rest of its interrupted half period.
TEST(Clocks, PausingHoldsEveryWave) {
  Workspace ws;
  std::vector<Object*> gens;
  for (const auto& g : kGenerators) gens.push_back(ws.Place(g.type));
  ws.Step(15);  // 0.25 s
  std::vector<bool> held;
  for (Object* g : gens) held.push_back(ws.Level(g, "Out"));
  ws.runtime().SetTimeScale(0);
  for (int frame = 0; frame < 120; ++frame) {
    ws.Step();
    for (size_t i = 0; i < gens.size(); ++i) ASSERT_EQ(ws.Level(gens[i], "Out"), held[i]) << kGenerators[i].type;
  }
  ws.runtime().SetTimeScale(1);
  for (int frame = 0; frame < 120; ++frame) {
    ws.Step();
    const double t = ws.runtime().time();  // scaled: the paused frames did not count
    for (size_t i = 0; i < gens.size(); ++i) ASSERT_EQ(ws.Level(gens[i], "Out"), WaveAt(t, kGenerators[i].half));
  }
}

TEST(Clocks, ChangedFrequencyOnTheSharedClock) {
  Workspace ws;
  // Rebuild the clock with a 4 Hz "1 Hz" wave, as a scene setup may configure it.
  ws.scene().Find("InternalClock")->Destroy();
  ws.Step();
  Object* clock = ws.scene().CreateObject("InternalClock");
  auto* waves = clock->Add<InternalClockV2>();
  waves->Frequency1 = 4;
  ws.Step();  // awakened: timers start now
  const double start = ws.runtime().time();
  EXPECT_FLOAT_EQ(waves->Period1, 0.25f);
  Object* g = ws.Place("PulseGen1Hz");
  for (int frame = 0; frame < 60; ++frame) {
    ws.Step();
    ASSERT_EQ(ws.Level(g, "Out"), WaveAt(ws.runtime().time() - start, 0.125)) << frame;
  }
}

// Without the shared clock object the generators drive nothing, and a clock
// object that goes away is not read any more.
TEST(Clocks, GeneratorsWithoutTheSharedClockDriveNothing) {
  Workspace ws;
  Object* g = ws.Place("PulseGen1Hz");
  ws.Step(2);
  EXPECT_TRUE(ws.Level(g, "Out"));
  ws.scene().Find("InternalClock")->Destroy();
  ws.Step();
  ws.SetLevel(g, "Out", false);
  ws.Step(90);
  EXPECT_FALSE(ws.Level(g, "Out"));
}

// A pin hole of a hand-built object, for the behaviours no template carries.
Object* LoosePinHole(Workspace& ws, Object* owner) {
  Object* pin = ws.scene().CreateObject("Out", owner);
  Object* hole = ws.scene().CreateObject("PinHole", pin);
  hole->Add<PinState>();
  return hole;
}

TEST(Clocks, FirstFamilyFollowsInternalClock) {
  Workspace ws;
  Object* owner = ws.scene().CreateObject("first family");
  Object* h1 = LoosePinHole(ws, owner);
  Object* h10 = LoosePinHole(ws, owner);
  owner->Add<PulseGen1>()->Output1 = h1;
  owner->Add<PulseGen10>()->Output1 = h10;
  for (int frame = 0; frame < 90; ++frame) {
    ws.Step();
    const double t = ws.runtime().time();
    ASSERT_EQ(h1->Get<PinState>()->pinState, WaveAt(t, 0.5)) << frame;
    ASSERT_EQ(h10->Get<PinState>()->pinState, WaveAt(t, 0.05)) << frame;
  }
}

// PulseGen times itself from its own creation, out of phase with the shared clock.
TEST(Clocks, SelfTimedGeneratorStartsAtItsCreation) {
  Workspace ws;
  ws.Step(18);  // 0.3 s
  Object* owner = ws.scene().CreateObject("self-timed");
  Object* hole = LoosePinHole(ws, owner);
  auto* gen = owner->Add<PulseGen>();
  gen->Frequency = 2;
  gen->Output1 = hole;
  ws.Step();  // awakened at the frame's start, first flip in this frame
  const double created = ws.runtime().time();
  EXPECT_FLOAT_EQ(gen->Period, 0.5f);
  for (int frame = 0; frame < 90; ++frame) {
    ASSERT_EQ(hole->Get<PinState>()->pinState, WaveAt(ws.runtime().time() - created, 0.25)) << frame;
    ws.Step();
  }
}

TEST(Clocks, JKFlipFlopOnATwoHertzGeneratorTogglesTwicePerSecond) {
  Workspace ws;
  Object* gen = ws.Place("PulseGen2Hz");
  Object* high = ws.Place("HighConstant", {0, 4, 0});
  Object* jk = ws.Place("JKff", {6, 0, 0});
  ASSERT_NE(ws.Wire(gen, "Out", jk, "Clock"), nullptr);
  ASSERT_NE(ws.Wire(high, "Out", jk, "J"), nullptr);
  ASSERT_NE(ws.Wire(high, "Out", jk, "K"), nullptr);
  ws.Step(10);
  int toggles = 0;
  bool last = ws.Level(jk, "Q");
  for (int frame = 0; frame < 3 * 60; ++frame) {
    ws.Step();
    toggles += ws.Level(jk, "Q") != last ? 1 : 0;
    last = ws.Level(jk, "Q");
    EXPECT_NE(ws.Level(jk, "Q"), ws.Level(jk, "NotQ"));
  }
  EXPECT_EQ(toggles, 6);
}

}  // namespace
}  // namespace tvx
