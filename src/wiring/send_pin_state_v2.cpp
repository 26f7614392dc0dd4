#include "wiring/send_pin_state_v2.h"

#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/watched.h"
#include "simulation/pin_records.h"
#include "wiring/line.h"
#include "wiring/line_generator_v2.h"

namespace tvx {

// Laid out for 64-bit pointers (a 32-bit build just gets a smaller record).
static_assert(sizeof(void*) != 8 || sizeof(SendPinStateV2) == 128,
              "a steady transport pass reads the first cache line of the block only");

bool SendPinStateV2::Resolve() {
  // Both live on this pin hole, so once found they stay valid.
  if (own_ == nullptr) own_ = object()->Get<PinState>();
  if (wires_ == nullptr) wires_ = object()->Get<LineGeneratorV2>();
  return own_ != nullptr && wires_ != nullptr;
}

void SendPinStateV2::Send() {
  if (!Resolve()) return;
  bool level = own_->pinState;
  bool endsChanged = false;  // a wire was (re)resolved: its colour is not known to be right
  if (checkedAt_ == static_cast<uint32_t>(WatchedEdits::count)) {
    // No wire list or wire target was written and nothing was destroyed since the
    // ends were checked: copy the level along them as they are.
    for (uint8_t k = 0; k < feedCount_; ++k) feeds_[k]->pinState = level;
    for (PinState* p : moreFeeds_) p->pinState = level;
  } else if (!CheckEnds(level, endsChanged)) {
    return;
  }
  Colour(endsChanged);
}

void SendPinStateV2::CollectFeeds() {
  feedCount_ = 0;
  moreFeeds_.clear();
  for (const WireEnd& end : ends_) {
    if (!end.targetLive || end.targetState == nullptr) continue;
    if (feedCount_ < 2)
      feeds_[feedCount_++] = end.targetState;
    else
      moreFeeds_.push_back(end.targetState);
  }
}

bool SendPinStateV2::CheckEnds(bool level, bool& endsChanged) {
  const std::vector<ObjRef>& targets = wires_->Targets;
  if (targets.empty()) {
    ends_.clear();  // nothing to feed or colour until wires come
    CollectFeeds();
    checkedAt_ = static_cast<uint32_t>(WatchedEdits::count);
    return false;
  }
  if (ends_.size() != targets.size()) ends_.resize(targets.size());  // only when wires come or go
  // Something may have been destroyed: every cached wire and end still named by
  // the same handle is looked up through it once more.
  // Copy the level to every wire's end.
  for (size_t k = 0; k < targets.size(); ++k) {
    WireEnd& end = ends_[k];
    const ObjRef& wireRef = targets[k];
    if (!(end.wire == wireRef)) {
      endsChanged = true;
      Object* wire = wireRef.get();
      end.wire = wireRef;
      end.wireLive = wire != nullptr;
      end.line = wire != nullptr ? wire->Get<Line>() : nullptr;
      end.polyline = wire != nullptr ? wire->Get<Polyline>() : nullptr;
      end.target = ObjRef();
      end.targetState = nullptr;
      end.targetLive = false;
    } else if (end.wireLive) {
      end.wireLive = wireRef.get() != nullptr;
    }
    if (!end.wireLive || end.line == nullptr) continue;

    const ObjRef& targetRef = end.line->TargetPos;
    if (!(end.target == targetRef)) {
      Object* target = targetRef.get();
      end.target = targetRef;
      end.targetLive = target != nullptr;
      end.targetState = target != nullptr ? target->Get<PinState>() : nullptr;
    } else if (end.targetLive) {
      end.targetLive = targetRef.get() != nullptr;
    }
    if (end.targetLive && end.targetState != nullptr) end.targetState->pinState = level;
  }
  CollectFeeds();
  checkedAt_ = static_cast<uint32_t>(WatchedEdits::count);
  return true;
}

void SendPinStateV2::Colour(bool endsChanged) {
  // Colour every wire by the level, read again. Only this pass colours wires, so
  // when the level and the wires are those of the last colouring, they show it.
  const bool level = own_->pinState;
  const int8_t shown = level ? 1 : 0;
  if (!endsChanged && colouredLevel_ == shown) return;
  colouredLevel_ = shown;
  const Color colour = level ? colors::kGreen : colors::kWhite;
  for (WireEnd& end : ends_) {
    if (!end.wireLive || end.polyline == nullptr) continue;
    end.polyline->startColor = colour;
    end.polyline->endColor = colour;
  }
}

}  // namespace tvx
