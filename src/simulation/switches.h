#pragma once
// The kinds a person drives or watches: the toggle button, the bare switch and the
// one-bit monitor. The button and the switch act when their object is tapped, in
// any editor mode: the flip waits for the release that shows the press was a tap,
// so dragging a switch moves it without flipping it. The monitor shows its input's
// level as a picture every frame.
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object_ref.h"
#include "platform/shared_text.h"
#include "simulation/pin_slots.h"

namespace tvx {

class Sprite;

// Outputs 0 flips at every tap of the component, and the component's sprite
// shows On or Off. The level is written only by presses.
class ToggleButton : public Behaviour {
 public:
  std::vector<ObjRef> Inputs;  // kept for the template's shape; never read
  std::vector<ObjRef> Outputs;
  SharedText On = "ToggleButton.On";
  SharedText Off = "ToggleButton.Off";

  void Press();
  void OnPointerUp(const PointerEvent& e) override {
    if (e.tap) Press();
  }
};

// Flips the level of the pin hole in Pin at every tap of its object.
class SwitchOnOff : public Behaviour {
 public:
  ObjRef Pin;

  void Press();
  void OnPointerUp(const PointerEvent& e) override {
    if (e.tap) Press();
  }
};

// Shows On while Inputs 0 is high, Off otherwise.
class OneBitMonitor : public Behaviour {
 public:
  std::vector<ObjRef> Inputs;
  std::vector<ObjRef> Outputs;  // kept for the template's shape; never read
  SharedText On = "OneBitMonitor.On";
  SharedText Off = "OneBitMonitor.Off";

  void Update() override;

 private:
  BoundPins<1, 0> pins_;
  Sprite* sprite_ = nullptr;  // on this component's own object, so it lives as long as this
};

}  // namespace tvx
