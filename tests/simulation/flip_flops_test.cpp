// Flip-flops as sequences of frames: the inputs held during a frame, and Q, not-Q
// and the number of log lines of the kind's fault text after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/switches.h"
#include "support/workspace_fixture.h"

namespace tvx {
namespace {

using testing::Workspace;

// Frame time equal to the fixed step: exactly one fixed step per frame.
constexpr double kFixedFrame = 0.02;

struct Frame {
  const char* inputs;  // one '0'/'1' per input pin, in the kind's pin order
  bool q, notQ;
  int faultLines;  // lines of the kind's fault text written during this frame
  const char* why;
};

struct FrameSequence {
  const char* type;
  std::vector<std::string> pins;
  const char* faultText;
  std::vector<Frame> frames;
};

void RunFrames(const FrameSequence& seq) {
  Workspace ws;
  Object* ff = ws.Place(seq.type);
  for (size_t f = 0; f < seq.frames.size(); ++f) {
    const Frame& fr = seq.frames[f];
    ASSERT_EQ(std::string(fr.inputs).size(), seq.pins.size());
    for (size_t i = 0; i < seq.pins.size(); ++i) ws.SetLevel(ff, seq.pins[i], fr.inputs[i] == '1');
    ws.ClearLog();
    ws.Step(1, kFixedFrame);
    const std::string where = std::string(seq.type) + " frame " + std::to_string(f) + " (" + fr.why + ")";
    EXPECT_EQ(ws.Level(ff, "Q"), fr.q) << where;
    EXPECT_EQ(ws.Level(ff, "NotQ"), fr.notQ) << where;
    EXPECT_EQ(ws.LogCount(seq.faultText), fr.faultLines) << where;
  }
}

TEST(FlipFlops, DFlipFlopSequence) {
  RunFrames({"Dff",
       {"D", "Set", "Reset", "Clock"},
       "undef",
       {
           {"0000", 0, 1, 0, "starts with not-Q high"},
           {"1000", 0, 1, 0, "D alone does nothing"},
           {"1001", 1, 0, 0, "rising edge takes D"},
           {"0001", 1, 0, 0, "clock held high"},
           {"0000", 1, 0, 0, "falling edge"},
           {"0001", 0, 1, 0, "edge with D low"},
           {"0100", 1, 0, 0, "set"},
           {"0101", 1, 0, 0, "edge ignored while set"},
           {"0000", 1, 0, 0, "set released"},
           {"1010", 0, 1, 0, "reset"},
           {"1110", 0, 1, 1, "set and reset: undef, outputs kept"},
           {"1111", 0, 1, 1, "undef again, edge ignored"},
           {"1001", 0, 1, 0, "the clock was remembered high during the hold"},
           {"1000", 0, 1, 0, ""},
           {"1001", 1, 0, 0, "next edge"},
       }});
}

TEST(FlipFlops, SRFlipFlopSequence) {
  RunFrames({"SRff",
       {"S", "R", "Clock"},
       "Forbidden!",
       {
           {"000", 0, 1, 0, "starts with not-Q high"},
           {"100", 0, 1, 0, "S without an edge"},
           {"101", 1, 0, 0, "edge with S"},
           {"000", 1, 0, 0, ""},
           {"001", 1, 0, 0, "edge with neither: Q kept"},
           {"011", 1, 0, 0, "R raised while the clock stays high"},
           {"010", 1, 0, 0, ""},
           {"011", 0, 1, 0, "edge with R"},
           {"110", 0, 1, 0, ""},
           {"111", 0, 1, 1, "edge with both: forbidden, outputs kept"},
           {"111", 0, 1, 0, "once per edge only"},
           {"100", 0, 1, 0, ""},
           {"101", 1, 0, 0, "next edge"},
       }});
}

TEST(FlipFlops, JKFlipFlopSequence) {
  RunFrames({"JKff",
       {"Set", "Reset", "Clock", "J", "K"},
       "1* non-stable",
       {
           {"00000", 0, 0, 0, "starts with both outputs low"},
           {"00011", 0, 0, 0, "J and K without an edge"},
           {"00111", 1, 0, 0, "edge with J and K: toggle"},
           {"00011", 1, 0, 0, ""},
           {"00111", 0, 1, 0, "toggle back"},
           {"00010", 0, 1, 0, ""},
           {"00110", 1, 0, 0, "edge with J"},
           {"00001", 1, 0, 0, ""},
           {"00101", 0, 1, 0, "edge with K"},
           {"00000", 0, 1, 0, ""},
           {"00100", 0, 1, 0, "edge with neither"},
           {"10000", 1, 0, 0, "set"},
           {"01000", 0, 1, 0, "reset"},
           {"11000", 1, 1, 1, "both: non-stable, both high"},
           {"11000", 1, 1, 1, "logged every frame"},
           {"00000", 1, 1, 0, "released: outputs stay"},
           {"00110", 1, 0, 0, "edge sets not-Q from Q"},
       }});
}

TEST(FlipFlops, TFlipFlopSequence) {
  RunFrames({"Tff",
       {"Set", "Reset", "Clock", "T"},
       "1* non-stable",
       {
           {"0000", 0, 1, 0, "starts with not-Q high"},
           {"0010", 0, 1, 0, "edge with T low"},
           {"0000", 0, 1, 0, ""},
           {"0011", 1, 0, 0, "edge with T high toggles"},
           {"0001", 1, 0, 0, ""},
           {"0011", 0, 1, 0, "toggles back"},
           {"0000", 0, 1, 0, ""},
           {"1000", 1, 0, 0, "set"},
           {"1011", 1, 0, 0, "clock raised while set: not read"},
           {"0011", 0, 1, 0, "released with the clock high: the held edge toggles"},
           {"0100", 0, 1, 0, "reset"},
           {"1100", 1, 1, 1, "both: non-stable, both high"},
           {"1100", 1, 1, 1, "logged every fixed step"},
       }});
}

// The fault texts are written once per frame (D, JK) or once per fixed step (T),
// so a frame holding two fixed steps tells them apart.
struct FaultRate {
  const char* type;
  const char* setPin;
  const char* resetPin;
  const char* text;
  int perFrame;
};
constexpr FaultRate kFaultRates[] = {
    {"Dff", "Set", "Reset", "undef", 1},
    {"JKff", "Set", "Reset", "1* non-stable", 1},
    {"Tff", "Set", "Reset", "1* non-stable", 2},
};

TEST(FlipFlops, FaultTextsPerFrameOrPerFixedStep) {
  for (const auto& rate : kFaultRates) {
    Workspace ws;
    Object* ff = ws.Place(rate.type);
    ws.SetLevel(ff, rate.setPin, true);
    ws.SetLevel(ff, rate.resetPin, true);
    ws.Step(1, 2 * kFixedFrame);
    ws.ClearLog();
    ws.Step(3, 2 * kFixedFrame);
    EXPECT_EQ(ws.LogCount(rate.text), 3 * rate.perFrame) << rate.type;
  }
}

// Paused (time scale 0) there are no fixed steps: a clock edge from a button still
// reaches D and SR, but JK and T wait, and act on the held edge once resumed.
TEST(FlipFlops, PauseFreezesTheFixedStepKindsOnly) {
  struct Kind {
    const char* type;
    std::vector<const char*> high;  // inputs that make an edge set Q
    bool actsWhilePaused;
  };
  const Kind kinds[] = {
      {"Dff", {"D"}, true},
      {"SRff", {"S"}, true},
      {"JKff", {"J"}, false},
      {"Tff", {"T"}, false},
  };
  Workspace ws;
  Object* clock = ws.Place("ToggleButton", {-6, 0, 0});
  std::vector<Object*> ffs;
  for (size_t i = 0; i < std::size(kinds); ++i) {
    Object* ff = ws.Place(kinds[i].type, {0, 8.0f * static_cast<float>(i), 0});
    for (const char* pin : kinds[i].high) ws.SetLevel(ff, pin, true);
    ASSERT_NE(ws.Wire(clock, "Out", ff, "Clock"), nullptr);
    ffs.push_back(ff);
  }
  ws.Step(3, kFixedFrame);
  ws.runtime().SetTimeScale(0);
  clock->Get<ToggleButton>()->Press();
  ws.Step(5, kFixedFrame);
  for (size_t i = 0; i < ffs.size(); ++i) EXPECT_EQ(ws.Level(ffs[i], "Q"), kinds[i].actsWhilePaused) << kinds[i].type;
  ws.runtime().SetTimeScale(1);
  ws.Step(2, kFixedFrame);
  for (size_t i = 0; i < ffs.size(); ++i) EXPECT_TRUE(ws.Level(ffs[i], "Q")) << kinds[i].type;
}

}  // namespace
}  // namespace tvx
