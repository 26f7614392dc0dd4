// An edit that names what it touched wakes only those pin pictures and wire
// paths; what stays asleep must show what it would show if everything woke.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "editing/editing_fixture.h"
#include "platform/watched.h"
#include "simulation/component_label.h"
#include "wiring/connect.h"
#include "wiring/line.h"
#include "wiring/line_generator_v2.h"
#include "wiring/pin_sprite_controller.h"

namespace tvx::testing {
namespace {

struct WakeRow {
  const char* name;
  std::function<void(EditingTest&)> edit;
};

void PrintTo(const WakeRow& row, std::ostream* os) { *os << row.name; }

// Every pin hole's picture and every wire's points, in scene order.
std::string Shown(Scene& scene) {
  std::string out;
  for (Object* hole : scene.FindAllByName("PinHole"))
    if (const Sprite* s = hole->Get<Sprite>()) out += s->id.value() + "\n";
  for (Object* wire : scene.FindAllWithTag(kLineTag)) {
    if (const Polyline* p = wire->Get<Polyline>())
      for (const Vec3& v : p->points) out += std::to_string(v.x) + "," + std::to_string(v.y) + " ";
    out += "\n";
  }
  return out;
}

Object* Hole(Object* part, const char* pin) { return part->FindChild(pin)->FindChild("PinHole"); }

class TouchedWake : public EditingTest, public ::testing::WithParamInterface<WakeRow> {};

TEST_P(TouchedWake, WhatStaysAsleepShowsWhatEverythingAwakeShows) {
  PlaceGateAndLamps();
  ws.Frames(3);
  GetParam().edit(*this);
  ws.Frames(3);
  const std::string asleep = Shown(ws.scene());
  WatchedEdits::Note();  // a write that names nothing wakes every picture and path
  ws.Frames(3);
  EXPECT_EQ(Shown(ws.scene()), asleep);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, TouchedWake,
    ::testing::Values(
        // The wiring itself, without the mode changes of taps (which wake everything).
        WakeRow{"AWireMade",
                [](EditingTest& t) { Connect(t.ws.scene(), Hole(t.Part(4), "Y"), Hole(t.Part(5), "In")); }},
        WakeRow{"TheFirstOfTwoWiresOfAnOutputRemoved",
                [](EditingTest& t) { Hole(t.Part(0), "Out")->Get<LineGeneratorV2>()->DeleteLineToDestroyComponent(0); }},
        WakeRow{"AWireRemovedAndMadeAgain",
                [](EditingTest& t) {
                  Hole(t.Part(2), "Y")->Get<LineGeneratorV2>()->DeleteLine();
                  t.ws.Frames(1);
                  Connect(t.ws.scene(), Hole(t.Part(2), "Y"), Hole(t.Part(3), "In"));
                }},
        WakeRow{"AWireRemovedThroughTheDeleteMode", [](EditingTest& t) { t.TapInDeleteMode(t.Part(2), "A"); }},
        WakeRow{"APartDeletedWithItsWires", [](EditingTest& t) { t.TapInDeleteMode(t.Part(2)); }},
        WakeRow{"APartMoved",
                [](EditingTest& t) { t.Part(2)->SetWorldPosition(t.Part(2)->WorldPosition() + Vec3{2, 3, 0}); }},
        // Moves wake the wires with an end on the part: leaving, arriving, both.
        WakeRow{"ASwitchWithTwoWiresMoved",
                [](EditingTest& t) { t.Part(0)->SetWorldPosition(t.Part(0)->WorldPosition() + Vec3{-1, 4, 0}); }},
        WakeRow{"ALampMoved",
                [](EditingTest& t) { t.Part(3)->SetWorldPosition(t.Part(3)->WorldPosition() + Vec3{3, -2, 0}); }},
        WakeRow{"AnInputPinMoved",
                [](EditingTest& t) { t.Part(2)->FindChild("B")->SetLocalPosition({-3, -2, 0}); }},
        WakeRow{"APartMovedOverSeveralFrames",
                [](EditingTest& t) {
                  for (int i = 0; i < 3; ++i) {
                    t.Part(4)->SetWorldPosition(t.Part(4)->WorldPosition() + Vec3{0.5f, 1, 0});
                    t.ws.Frames(1);
                  }
                }},
        WakeRow{"APartDeletedAndTheDeletionUndone",
                [](EditingTest& t) {
                  t.TapInDeleteMode(t.Part(2));
                  t.history().Undo();
                }},
        WakeRow{"APartDuplicatedWithItsWiresAndMoved",
                [](EditingTest& t) {
                  t.selection().Set({t.Part(0), t.Part(2)});
                  t.commands().Duplicate();
                  t.ws.Frames(1);
                  t.Part(6)->SetWorldPosition(t.Part(6)->WorldPosition() + Vec3{1, 1, 0});
                }},
        WakeRow{"APartRelabelled", [](EditingTest& t) { SetLabel(*t.Part(2), "gate"); }},
        WakeRow{"IntoDeleteModeAndOut",
                [](EditingTest& t) {
                  t.ws.SetMode("Delete");
                  t.ws.Frames(2);
                  t.ws.SetMode("null");
                }},
        WakeRow{"APartPlaced", [](EditingTest& t) { t.Place("XOR", 3, 6); }}),
    [](const ::testing::TestParamInfo<WakeRow>& info) { return std::string(info.param.name); });

// The point of naming: unwiring one input visits only the two pin holes'
// pictures. A far pin's picture, overwritten under a name that is not its own,
// stays as overwritten until something wakes every picture.
TEST_F(EditingTest, UnwiringVisitsOnlyTheTwoPinHolesPictures) {
  Object* a = Place("ToggleButton", -8, 2);
  Object* gate = Place("AND", 0, 0);
  Object* far = Place("NOT", 0, -6);
  Wire(a, "Out", gate, "A");
  ws.Frames(3);
  const auto hole = Hole;
  Sprite& farPicture = *hole(far, "A")->Get<Sprite>();
  const std::string farShows = farPicture.id.value();
  {
    const TouchScope elsewhere({hole(gate, "B")});
    farPicture.id = "Marked";
  }
  hole(a, "Out")->Get<LineGeneratorV2>()->DeleteLineToDestroyComponent(0);
  ws.Frames(2);
  EXPECT_EQ(hole(gate, "A")->Get<Sprite>()->id.value(), "Pin.Normal");
  EXPECT_EQ(farPicture.id.value(), "Marked");
  WatchedEdits::Note();
  ws.Frames(2);
  EXPECT_EQ(farPicture.id.value(), farShows);
}

}  // namespace
}  // namespace tvx::testing
