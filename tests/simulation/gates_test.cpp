// Gates, constants, the toggle button, the bare switch and the monitor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/drawing.h"
#include "simulation/gates.h"
#include "simulation/switches.h"
#include "support/workspace_fixture.h"

namespace tvx {
namespace {

using testing::Workspace;

// Output for inputs (A, B) = 00, 01, 10, 11. Row 00 is checked on the gate's first
// frame, so it also shows that a fresh gate drives its output at once.
struct TwoInputRow {
  const char* type;
  bool y[4];
};
constexpr TwoInputRow kTwoInputGates[] = {
    {"AND", {0, 0, 0, 1}}, {"OR", {0, 1, 1, 1}},  {"NAND", {1, 1, 1, 0}},
    {"NOR", {1, 0, 0, 0}}, {"XOR", {0, 1, 1, 0}}, {"XNOR", {1, 0, 0, 1}},
};

TEST(Gates, TwoInputTruthTables) {
  for (const auto& row : kTwoInputGates) {
    Workspace ws;
    Object* g = ws.Place(row.type);
    for (int ab = 0; ab < 4; ++ab) {
      ws.SetLevel(g, "A", (ab & 2) != 0);
      ws.SetLevel(g, "B", (ab & 1) != 0);
      ws.Step();
      EXPECT_EQ(ws.Level(g, "Y"), row.y[ab]) << row.type << " inputs " << (ab >> 1) << (ab & 1);
    }
  }
}

struct OneInputRow {
  const char* type;
  bool yLow, yHigh;  // output for A low, A high
};
constexpr OneInputRow kOneInputGates[] = {{"NOT", true, false}, {"Buffer", false, true}};

TEST(Gates, InverterAndBufferTruthTables) {
  for (const auto& row : kOneInputGates) {
    Workspace ws;
    Object* g = ws.Place(row.type);
    ws.Step();
    EXPECT_EQ(ws.Level(g, "Y"), row.yLow) << row.type;
    ws.SetLevel(g, "A", true);
    ws.Step();
    EXPECT_EQ(ws.Level(g, "Y"), row.yHigh) << row.type;
  }
}

TEST(Gates, ConstantsRewriteTheirLevelEveryFrame) {
  Workspace ws;
  Object* high = ws.Place("HighConstant");
  Object* low = ws.Place("LowConstant");
  EXPECT_FALSE(ws.Level(high, "Out"));  // low until its first frame
  ws.Step();
  EXPECT_TRUE(ws.Level(high, "Out"));
  EXPECT_FALSE(ws.Level(low, "Out"));
  ws.SetLevel(high, "Out", false);
  ws.SetLevel(low, "Out", true);
  ws.Step();
  EXPECT_TRUE(ws.Level(high, "Out"));
  EXPECT_FALSE(ws.Level(low, "Out"));
}

// The field-based twins compute the same functions on single pin fields.
TEST(Gates, FieldBasedTwinsMatchTheListGates) {
  Workspace ws;
  Object* c = ws.scene().CreateObject("twins");
  auto hole = [&](const char* name) {
    Object* pin = ws.scene().CreateObject(name, c);
    Object* h = ws.scene().CreateObject("PinHole", pin);
    h->Add<PinState>();
    return h;
  };
  Object *a = hole("A"), *b = hole("B"), *andOut = hole("AndY"), *orOut = hole("OrY");
  auto* andGate = c->Add<AndGateV2>();
  andGate->Input1 = a;
  andGate->Input2 = b;
  andGate->Output1 = andOut;
  auto* orGate = c->Add<OrGate2Input>();
  orGate->Input1 = a;
  orGate->Input2 = b;
  orGate->Output1 = orOut;
  for (int ab = 0; ab < 4; ++ab) {
    a->Get<PinState>()->pinState = (ab & 2) != 0;
    b->Get<PinState>()->pinState = (ab & 1) != 0;
    ws.Step();
    EXPECT_EQ(andOut->Get<PinState>()->pinState, ab == 3) << ab;
    EXPECT_EQ(orOut->Get<PinState>()->pinState, ab != 0) << ab;
  }
  // Re-pointing a field takes effect at the next frame.
  andGate->Output1 = orOut;
  a->Get<PinState>()->pinState = false;
  ws.Step();
  EXPECT_TRUE(andOut->Get<PinState>()->pinState);  // no longer written
}

TEST(ToggleButton, EachPressFlipsTheOutputAndTheSprite) {
  Workspace ws;
  Object* t = ws.Place("ToggleButton");
  auto* sprite = t->Get<Sprite>();
  ws.Step(3);
  EXPECT_FALSE(ws.Level(t, "Out"));
  EXPECT_EQ(sprite->id, "ToggleButton");  // the template's picture until the first press
  auto* button = t->Get<ToggleButton>();
  const char* expectedSprite[] = {"ToggleButton.On", "ToggleButton.Off", "ToggleButton.On", "ToggleButton.Off"};
  for (int press = 0; press < 4; ++press) {
    button->Press();
    ws.Step();
    EXPECT_EQ(ws.Level(t, "Out"), press % 2 == 0) << "after press " << press + 1;
    EXPECT_EQ(sprite->id, expectedSprite[press]);
  }
}

// A press through the runtime's hit test reaches the button in any editor mode
// that does not delete components.
TEST(ToggleButton, PressOnTheBodyTogglesInEveryMode) {
  const EditorModeValue modes[] = {EditorModeValue::None(), "Edit", "GenerateLine", "Zoom", "null"};
  for (const auto& mode : modes) {
    Workspace ws;
    Object* t = ws.Place("ToggleButton", {3, 2, 0});
    ws.mode().SelectedMode = mode;
    ws.Step();
    // Press the body away from its pin.
    Vec2 screen = MainCamera(ws.scene())->WorldToScreen({2.6f, 2.6f, 0});
    ws.runtime().PushTouchDown(0, screen);
    ws.runtime().PushTouchUp(0, screen);
    ws.Step();
    EXPECT_TRUE(ws.Level(t, "Out")) << (mode.text() ? *mode.text() : "none");
  }
}

TEST(ToggleButton, DrivesAWiredGateWithinTwoFrames) {
  Workspace ws;
  Object* t = ws.Place("ToggleButton");
  Object* n = ws.Place("NOT", {5, 0, 0});
  ASSERT_NE(ws.Wire(t, "Out", n, "A"), nullptr);
  ws.Step(3);
  EXPECT_TRUE(ws.Level(n, "Y"));
  t->Get<ToggleButton>()->Press();
  ws.Step(2);
  EXPECT_TRUE(ws.Level(t, "Out"));
  EXPECT_FALSE(ws.Level(n, "Y"));
}

// A change crosses each gate and each wire within two frames: n gates in a row
// settle within 2n frames.
TEST(Gates, ChainOfInvertersSettlesWithinTwoFramesPerGate) {
  constexpr int kGates = 12;
  Workspace ws;
  Object* t = ws.Place("ToggleButton");
  std::vector<Object*> chain;
  Object* prev = t;
  const char* prevPin = "Out";
  for (int i = 0; i < kGates; ++i) {
    Object* g = ws.Place("NOT", {4.0f * static_cast<float>(i + 1), 0, 0});
    ASSERT_NE(ws.Wire(prev, prevPin, g, "A"), nullptr);
    chain.push_back(g);
    prev = g;
    prevPin = "Y";
  }
  ws.Step(2 * kGates);
  const bool settled = ws.Level(chain.back(), "Y");
  EXPECT_EQ(settled, kGates % 2 == 1);  // an even chain passes the low input through
  t->Get<ToggleButton>()->Press();
  int frames = 0;
  while (ws.Level(chain.back(), "Y") == settled && frames < 4 * kGates) {
    ws.Step();
    ++frames;
  }
  EXPECT_NE(ws.Level(chain.back(), "Y"), settled);
  EXPECT_LE(frames, 2 * kGates);
  for (int i = 0; i < kGates; ++i) EXPECT_EQ(ws.Level(chain[i], "Y"), i % 2 == 1) << "gate " << i;
}

TEST(Gates, KeepWorkingWhilePaused) {
  Workspace ws;
  Object* t = ws.Place("ToggleButton");
  Object* n = ws.Place("NAND", {5, 0, 0});
  ASSERT_NE(ws.Wire(t, "Out", n, "A"), nullptr);
  ws.SetLevel(n, "B", true);
  ws.Step(2);
  ws.runtime().SetTimeScale(0);
  EXPECT_TRUE(ws.Level(n, "Y"));
  t->Get<ToggleButton>()->Press();
  ws.Step(2);
  EXPECT_FALSE(ws.Level(n, "Y"));
}

TEST(OneBitMonitor, ShowsTheLevelOfItsInput) {
  Workspace ws;
  Object* m = ws.Place("OneBitMonitor");
  Object* high = ws.Place("HighConstant", {-5, 0, 0});
  ws.Step();
  EXPECT_EQ(m->Get<Sprite>()->id, "OneBitMonitor.Off");
  ASSERT_NE(ws.Wire(high, "Out", m, "In"), nullptr);
  ws.Step(2);
  EXPECT_EQ(m->Get<Sprite>()->id, "OneBitMonitor.On");
}

// The bare switch flips whatever pin hole it holds; on a wired input the wire's
// next transport pass puts the source's level back.
TEST(SwitchOnOff, FlipsItsPinUntilAWireOverwritesIt) {
  Workspace ws;
  Object* low = ws.Place("LowConstant");
  Object* wired = ws.Place("Buffer", {5, 0, 0});
  Object* free = ws.Place("Buffer", {5, 5, 0});
  ASSERT_NE(ws.Wire(low, "Out", wired, "A"), nullptr);
  Object* switches = ws.scene().CreateObject("switches");
  auto* onWired = switches->Add<SwitchOnOff>();
  onWired->Pin = ws.Pin(wired, "A");
  auto* onFree = switches->Add<SwitchOnOff>();
  onFree->Pin = ws.Pin(free, "A");
  ws.Step();

  onWired->Press();
  onFree->Press();
  EXPECT_TRUE(ws.Level(wired, "A"));
  EXPECT_TRUE(ws.Level(free, "A"));
  ws.Step(2);
  EXPECT_FALSE(ws.Level(wired, "A"));
  EXPECT_TRUE(ws.Level(free, "A"));
  EXPECT_TRUE(ws.Level(free, "Y"));
  onFree->Press();
  ws.Step();
  EXPECT_FALSE(ws.Level(free, "A"));
}

}  // namespace
}  // namespace tvx
