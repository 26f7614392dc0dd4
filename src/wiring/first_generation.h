#pragma once
// The first wiring generation, kept beside the second: the selection lives in
// FromTo, the mode is read from Mode, a wire is only an entry in the output pin
// hole's TargetPos list, and each output pin hole draws all its wires itself in its
// own polyline, out to every target and back.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object_ref.h"
#include "platform/shared_text.h"
#include "wiring/wiring_access.h"

namespace tvx {

class FromTo;
class Polyline;
class Sprite;

// On a first-generation pin hole: a press selects it ("GenerateLine") or removes
// its newest wire ("Delete", outputs only), by the mode in Mode.
class PinClickEvent : public Behaviour {
 public:
  void Press();
  void OnPointerDown(const PointerEvent&) override { Press(); }
};

// On "Controller": once two pins are selected, runs the attempt on the next frame.
class LineMaker : public Behaviour {
 public:
  void Update() override;
};

// On a first-generation pin hole: its wires, the connection attempt and the drawing.
class LineGenerator : public Behaviour {
 public:
  std::vector<ObjRef> TargetPos;  // input pin holes its wires end at, in creation order
  bool isThisSecond = false;
  ObjRef RefPoint;                // the pin hole itself
  Polyline* polyline = nullptr;   // the pin hole's own polyline
  std::vector<Vec3> SortedPoints;  // the combined point list of the last drawing

  void Awake() override;
  // Redraws all wires; a gone target leaves the points as they are.
  void Update() override;
  bool OnMessage(std::string_view name) override;

  // Receiver of "GenerateLine": the connection attempt on this pin hole.
  void GenerateLine();
  // Receiver of "DeleteLine": removes this output's last wire.
  void DeleteLine();
  std::array<Vec3, 4> DrawCorneredAngle(Vec3 point1, Vec3 point2) const;
  // Builds SortedPoints for the first `TargetPosCount` targets; false (SortedPoints
  // untouched) when the pin hole or one of them is gone.
  bool SortVector(int TargetPosCount);

 private:
  void Attempt(FromTo& selection);
  void Connect(Object& input);
  std::vector<Vec3> targetPoints_;  // reused every frame
};

// On a first-generation output pin hole: the delete icon while in "Delete" mode
// (read from ModeV2) and the pin has wires.
class DeleteControl : public Behaviour {
 public:
  SharedText DeleteIcon = "Pin.DeleteMode";
  SharedText NormalIcon = "Pin.Normal";
  void Update() override;

 private:
  ModeV2Cache mode_;
  Sprite* sprite_ = nullptr;
  const LineGenerator* generator_ = nullptr;
};

}  // namespace tvx
