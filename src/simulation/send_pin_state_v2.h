#pragma once
// The transport pass of a pin hole: every frame it copies its own level to the
// input pin hole at the end of each of its wires, then colours each wire green
// (high) or white (low). A pin hole without wires does nothing, not even recolour.
#include <cstdint>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object_ref.h"

namespace tvx {

class Line;
class LineGeneratorV2;
class Object;
class PinState;
class Polyline;

// Put by the transport pass on every wire object and wire end it keeps pointers
// into. When any of them is destroyed, every transport pass re-checks that its
// wires and ends are still there before it uses them again; in the frames between
// such destructions (nearly all of them) the passes skip those checks.
class TransportEndWatch : public Behaviour {
 public:
  void OnDestroy() override { ++endsGone; }
  static inline uint64_t endsGone = 0;  // objects with a watch destroyed so far
};

class SendPinStateV2 : public Behaviour {
 public:
  void Update() override { Send(); }
  // One transport pass for this pin hole.
  void Send();

 private:
  // What one entry of Targets resolved to, re-resolved whenever the handle in
  // Targets or the wire's TargetPos changes.
  struct WireEnd {
    ObjRef wire;
    Line* line = nullptr;          // on `wire`: valid while wireLive
    Polyline* polyline = nullptr;  // likewise
    ObjRef target;
    PinState* targetState = nullptr;  // on `target`: valid while targetLive
    bool wireLive = false;
    bool targetLive = false;
  };
  bool Resolve();
  static void Watch(Object* o);
  PinState* own_ = nullptr;           // on this pin hole
  LineGeneratorV2* wires_ = nullptr;  // on this pin hole
  std::vector<WireEnd> ends_;
  int8_t colouredLevel_ = -1;          // the level the wires were last coloured by; -1 none
  uint64_t checkedAt_ = ~uint64_t{0};  // TransportEndWatch::endsGone when the ends were last checked
};

}  // namespace tvx
