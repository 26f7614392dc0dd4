#pragma once
// Fast access from a component behaviour to the levels of its pin holes (and to
// other behaviours on objects it lists, such as display segment sprites).
//
// Component behaviours name their pins by handles in lists that the template fills.
// Resolving a handle and looking up its PinState costs a slot lookup and a walk of
// the object's behaviours; done for every pin of every component in every frame
// that adds up. A slot resolves once: an object inside the component's own tree
// (its pins) lives exactly as long as the component, so its behaviour pointer is
// kept; any other object may go away, so it is resolved through its handle on
// every use and reads as absent once it is gone.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/object.h"
#include "platform/object_ref.h"
#include "platform/watched.h"
#include "simulation/pin_records.h"

namespace tvx {

// True when `o` is `owner` or lies in its subtree.
inline bool IsWithin(const Object* o, const Object* owner) {
  for (; o != nullptr; o = o->parent())
    if (o == owner) return true;
  return false;
}

template <class T>
class Slot {
 public:
  Slot() = default;
  Slot(const Object* owner, const ObjRef& ref) {
    Object* o = ref.get();
    if (o == nullptr) return;  // an empty or dead entry reads as absent
    if (IsWithin(o, owner))
      direct_ = o->Get<T>();
    else
      foreign_ = ref;
  }
  T* get() const {
    if (direct_ != nullptr) return direct_;
    if (foreign_.IsNull()) return nullptr;
    Object* o = foreign_.get();
    return o != nullptr ? o->Get<T>() : nullptr;
  }
  // Resolved through its handle on every use: it may go while the owner stays.
  bool foreign() const { return !foreign_.IsNull(); }

 private:
  T* direct_ = nullptr;  // inside the owner's tree: lives as long as the owner
  ObjRef foreign_;       // elsewhere: resolved on every use
};

// A pin hole's level; an absent pin reads low and ignores writes.
class PinSlot : public Slot<PinState> {
 public:
  using Slot<PinState>::Slot;
  bool Get() const {
    const PinState* p = get();
    return p != nullptr && p->pinState;
  }
  void Set(bool level) const {
    if (PinState* p = get()) p->pinState = level;
  }
};

// The first NI entries of an input list and NO entries of an output list, bound
// when the lists are first used and again whenever their lengths change (lists are
// template data, filled before the component's first frame). Sync() tells whether
// both lists are long enough for the behaviour to run.
template <size_t NI, size_t NO>
class BoundPins {
 public:
  bool Sync(const Object* owner, const std::vector<ObjRef>& ins, const std::vector<ObjRef>& outs) {
    if (ins.size() == inSize_ && outs.size() == outSize_) return ok_;
    inSize_ = ins.size();
    outSize_ = outs.size();
    ok_ = inSize_ >= NI && outSize_ >= NO;
    for (size_t i = 0; i < NI; ++i) in[i] = i < inSize_ ? PinSlot(owner, ins[i]) : PinSlot();
    for (size_t i = 0; i < NO; ++i) out[i] = i < outSize_ ? PinSlot(owner, outs[i]) : PinSlot();
    return ok_;
  }
  std::array<PinSlot, NI> in{};
  std::array<PinSlot, NO> out{};
  bool anyForeign() const {
    for (const PinSlot& p : in)
      if (p.foreign()) return true;
    for (const PinSlot& p : out)
      if (p.foreign()) return true;
    return false;
  }

 private:
  static constexpr size_t kUnbound = static_cast<size_t>(-1);
  size_t inSize_ = kUnbound;
  size_t outSize_ = kUnbound;
  bool ok_ = false;
};

// BoundPins for kinds whose pin lists are Watched: while no watched field has
// been written and no object destroyed since the last bind (WatchedEdits), the
// lists and every pin they name are as they were, so a frame reads the levels
// through the level slots held at the front of this record and nothing else.
// Otherwise it binds as BoundPins does (again when the lengths changed) and
// takes the pointers afresh: a pin outside the component that has gone reads
// as absent, as it would through its handle.
template <size_t NI, size_t NO>
class WatchedPins {
 public:
  bool Sync(const Object* owner, const Watched<std::vector<ObjRef>>& ins, const Watched<std::vector<ObjRef>>& outs) {
    const auto now = static_cast<uint32_t>(WatchedEdits::count);
    if (boundAt_ == now) return ok_;
    // The count moves by a few per frame and is compared every frame, so its low
    // 32 bits never come round to an old value unseen.
    ok_ = slots_.Sync(owner, ins.value(), outs.value());
    for (size_t i = 0; i < NI; ++i) {
      const PinState* p = slots_.in[i].get();
      in_[i] = p != nullptr ? p->pinState.slot() : PinLevels::kLow;
    }
    for (size_t i = 0; i < NO; ++i) {
      const PinState* p = slots_.out[i].get();
      out_[i] = p != nullptr ? p->pinState.slot() : PinLevels::kSink;
    }
    boundAt_ = now;
    return ok_;
  }
  bool ok() const { return ok_; }  // as the last Sync returned
  bool In(size_t i) const { return PinLevels::Get(in_[i]); }
  void SetOut(size_t i, bool level) const { PinLevels::Set(out_[i], level); }
  // Some pin lies outside the owner's tree: it may go while the owner stays.
  bool anyForeign() const { return slots_.anyForeign(); }
  // The level slots as bound by the last Sync (absent pins read low, take writes).
  uint32_t inSlot(size_t i) const { return in_[i]; }
  uint32_t outSlot(size_t i) const { return out_[i]; }

 private:
  uint32_t boundAt_ = ~uint32_t{0};
  bool ok_ = false;
  uint32_t in_[NI > 0 ? NI : 1] = {};  // PinLevels slots
  uint32_t out_[NO > 0 ? NO : 1] = {};
  BoundPins<NI, NO> slots_;  // read only when binding
};

// A whole list of any length, rebound when its length changes.
template <class S>
class BoundList {
 public:
  const std::vector<S>& Sync(const Object* owner, const std::vector<ObjRef>& list) {
    if (list.size() != size_) {
      size_ = list.size();
      slots_.clear();
      slots_.reserve(size_);
      for (const ObjRef& r : list) slots_.emplace_back(owner, r);
    }
    return slots_;
  }

 private:
  size_t size_ = static_cast<size_t>(-1);
  std::vector<S> slots_;
};

}  // namespace tvx
