#pragma once
// The kinds a person drives or watches: the toggle button, the bare switch and the
// one-bit monitor. The button and the switch act when their object is pressed, in
// any editor mode; the monitor shows its input's level as a picture every frame.
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object_ref.h"
#include "simulation/pin_slots.h"

namespace tvx {

class Sprite;

// Outputs 0 flips at every press of the component, and the component's sprite
// shows On or Off. The level is written only by presses.
class ToggleButton : public Behaviour {
 public:
  std::vector<ObjRef> Inputs;  // kept for the template's shape; never read
  std::vector<ObjRef> Outputs;
  std::string On = "ToggleButton.On";
  std::string Off = "ToggleButton.Off";

  void Press();
  void OnPointerDown(const PointerEvent&) override { Press(); }
};

// Flips the level of the pin hole in Pin at every press of its object.
class SwitchOnOff : public Behaviour {
 public:
  ObjRef Pin;

  void Press();
  void OnPointerDown(const PointerEvent&) override { Press(); }
};

// Shows On while Inputs 0 is high, Off otherwise.
class OneBitMonitor : public Behaviour {
 public:
  std::vector<ObjRef> Inputs;
  std::vector<ObjRef> Outputs;  // kept for the template's shape; never read
  std::string On = "OneBitMonitor.On";
  std::string Off = "OneBitMonitor.Off";

  void Update() override;

 private:
  BoundPins<1, 0> pins_;
  Sprite* sprite_ = nullptr;  // on this component's own object, so it lives as long as this
};

}  // namespace tvx
