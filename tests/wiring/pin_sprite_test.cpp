// Which sprite a pin shows, by editor mode and by the wires at it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "wiring_bench.h"

namespace tvx::testing {
namespace {

struct SpriteCase {
  EditorModeValue mode;
  const char* pin;
  const char* id;
};

TEST(PinSprites, ByModeAndWires) {
  WiringBench bench;
  bench.Add("0", "NOT");
  bench.Add("1", "AND", {6, 0, 0});
  bench.Add("2", "NOT", {0, 6, 0});
  bench.Connect("0/Y", "1/A");
  // 0/Y: output with a wire; 2/Y: output without; 1/A: fed input; 1/B, 0/A: free inputs.
  const SpriteCase cases[] = {
      {"GenerateLine", "0/Y", "Pin.Connected"}, {"GenerateLine", "1/A", "Pin.Connected"},
      {"GenerateLine", "2/Y", "Pin.Normal"},    {"GenerateLine", "1/B", "Pin.Normal"},
      {"Delete", "0/Y", "Pin.DeleteMode"},      {"Delete", "1/A", "Pin.DeleteMode"},
      {"Delete", "2/Y", "Pin.Normal"},          {"Delete", "1/B", "Pin.Normal"},
      {EditorModeValue::None(), "0/Y", "Pin.Connected"}, {"null", "1/A", "Pin.Connected"},
      {"Zoom", "0/A", "Pin.Normal"},            {"delete", "0/Y", "Pin.Connected"},
  };
  for (const SpriteCase& c : cases) {
    bench.SetMode(c.mode);
    bench.Step();
    EXPECT_EQ(bench.Hole(c.pin)->Get<Sprite>()->id, c.id)
        << (c.mode.isNone() ? std::string("none") : *c.mode.text()) << " " << c.pin;
  }
}

// In "Delete" mode only what a tap would delete is marked: an input marked for an
// arriving wire must be an input, an output for leaving wires an output.
TEST(PinSprites, DeleteMarkFollowsTheDirection) {
  WiringBench bench;
  bench.Add("0", "NOT");
  bench.Spec("0/A").isInputConnectedAnyOutput = "Yes";
  bench.Spec("0/Y").isInputConnectedAnyOutput = "Yes";  // not meaningful on an output
  bench.SetMode("Delete");
  bench.Step();
  EXPECT_EQ(bench.Hole("0/A")->Get<Sprite>()->id, "Pin.DeleteMode");
  EXPECT_EQ(bench.Hole("0/Y")->Get<Sprite>()->id, "Pin.Normal");
}

TEST(PinSprites, FreedInputShowsNormalAgain) {
  WiringBench bench;
  bench.Add("0", "NOT");
  bench.Add("1", "NOT", {6, 0, 0});
  bench.Connect("0/Y", "1/A");
  bench.SetMode("Delete");
  bench.Tap("1/A");
  for (EditorModeValue mode : {EditorModeValue("Delete"), EditorModeValue("GenerateLine")}) {
    bench.SetMode(mode);
    bench.Step();
    EXPECT_EQ(bench.Hole("1/A")->Get<Sprite>()->id, "Pin.Normal");
    EXPECT_EQ(bench.Hole("0/Y")->Get<Sprite>()->id, "Pin.Normal");
  }
}

// Once a pin's sprite is settled the frame leaves it alone until something it
// shows by changes; whatever that is, the next frame shows the right sprite.
TEST(PinSprites, SettledSpritesFollowEveryLaterChange) {
  WiringBench bench;
  bench.Add("0", "NOT");
  bench.Add("1", "NOT", {6, 0, 0});
  bench.Add("2", "NOT", {0, 6, 0});
  bench.Step(3);
  Sprite& sprite = *bench.Hole("1/A")->Get<Sprite>();
  PinSpriteController& controller = *bench.Hole("1/A")->Get<PinSpriteController>();
  struct Change {
    const char* what;
    std::function<void()> apply;
    const char* shows;
    int frames = 1;  // a destroyed object goes at the end of the frame
  };
  const std::vector<Change> changes = {
      {"a wire arrives", [&] { bench.Connect("0/Y", "1/A"); }, "Pin.Connected"},
      {"the sprite rewritten by someone else", [&] { sprite.id = "Pin.Normal"; }, "Pin.Connected"},
      {"its connected picture renamed", [&] { controller.Connected = "Pin.Linked"; }, "Pin.Linked"},
      {"the mode becomes Delete", [&] { bench.SetMode("Delete"); }, "Pin.DeleteMode"},
      {"another pin's sprite rewritten", [&] { bench.Hole("2/A")->Get<Sprite>()->id = "x"; }, "Pin.DeleteMode"},
      {"the wire removed", [&] { bench.Tap("1/A"); }, "Pin.Normal"},
      {"the input marked taken by hand", [&] { bench.Spec("1/A").isInputConnectedAnyOutput = "Yes"; },
       "Pin.DeleteMode"},
      {"the controller destroyed", [&] { bench.controller()->Destroy(); }, "Pin.Linked", 2},
  };
  for (const Change& c : changes) {
    bench.Step(2);  // settled
    c.apply();
    bench.Step(c.frames);
    EXPECT_EQ(sprite.id, c.shows) << c.what;
  }
  EXPECT_EQ(bench.Hole("2/A")->Get<Sprite>()->id, "Pin.Normal") << "put back once it was rewritten";
}

// First generation: the delete icon of an output follows ModeV2 and its targets.
TEST(FirstGenerationDeleteIcon, DeleteModeWithTargets) {
  WiringBench bench(Generation::First);
  bench.AddHandBuilt("0", {}, {"Y", "Z"});
  bench.AddHandBuilt("1", {"A"}, {}, {5, 0, 0});
  bench.Connect("0/Y", "1/A");
  struct Case {
    EditorModeValue mode;
    const char* pin;
    const char* id;
  };
  for (const Case& c : {Case{"Delete", "0/Y", "Pin.DeleteMode"}, Case{"Delete", "0/Z", "Pin.Normal"},
                        Case{"GenerateLine", "0/Y", "Pin.Normal"}}) {
    bench.SetMode(c.mode);
    bench.Step();
    // PinSpriteController sits on the same pin hole; look at DeleteControl alone.
    Object* hole = bench.Hole(c.pin);
    hole->Get<Sprite>()->id = "";
    hole->Get<DeleteControl>()->Update();
    EXPECT_EQ(hole->Get<Sprite>()->id, c.id) << *c.mode.text() << " " << c.pin;
  }
}

}  // namespace
}  // namespace tvx::testing
