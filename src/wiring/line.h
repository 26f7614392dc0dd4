#pragma once
// On every wire object (tag "Line", a child of its output pin hole): the input pin
// hole it ends at, and its routing, redrawn every frame as a cornered path.
#include <cstdint>

#include "platform/behaviour.h"
#include "platform/object_ref.h"
#include "platform/watched.h"
#include "wiring/routing.h"

namespace tvx {

class Polyline;
class PinMargins;

class Line : public Behaviour {
 public:
  Watched<ObjRef> TargetPos;  // the input pin hole

  void Awake() override;
  // Chooses the shape from the two ends and redraws. When an end or a margin
  // record is missing the polyline keeps the points of the last good frame.
  // The path depends only on the two world positions and the two pins' margins,
  // so when neither end has moved and the margins read the same it is already
  // drawn and the frame costs a few comparisons.
  void Update() override;

  // Shapes: each computes one path and writes it into the polyline.
  void OutputRightInputLeft();
  void OutputRightInputLeft2();
  void OutputRightInputLeft3();
  void OutputRightInputUp();
  void OutputRightInputUp2();
  void OutputRightInputUp3();
  void OutputRightInputDown();
  void OutputRightInputDown3();
  void Default();

  Polyline* polyline() const { return polyline_; }

 private:
  struct Ends {
    Vec3 S, T;             // world positions of this wire object and of TargetPos
    PinClearance Mo, Mi;   // margins of the output and the input pin objects
  };
  bool ResolveEnds(Ends& ends);
  void WriteShape(WireShape shape);
  bool AlreadyRouted();

  Polyline* polyline_ = nullptr;
  // The pin objects the margins were last read from; re-read when they change.
  ObjRef outputPin_, inputPin_;
  const PinMargins* outputMargins_ = nullptr;
  const PinMargins* inputMargins_ = nullptr;
  // What the points were last routed from, for Update's unchanged check.
  static constexpr uint64_t kNotRouted = ~uint64_t{0};  // a count WatchedEdits never reaches
  uint64_t routedAt_ = 0;              // the scene's placement epoch then
  uint64_t routedEdits_ = kNotRouted;  // WatchedEdits' count then, or not routed
  ObjRef routedTarget_;
  PinClearance routedMo_, routedMi_;
};

}  // namespace tvx
