#pragma once
// A class's Update pass compiled into flat records: while nothing that the
// records were made from can have changed, the class's whole list runs as one
// tight loop over them; otherwise the list runs behaviour by behaviour, as it
// would without them, and the records are made afresh from what it bound.
//
// What the records stand on: the class's Update list (its buffer and its length
// at the pass), the watched fields and object destructions (WatchedEdits: every
// wiring, unwiring, pin list and deletion writes one), and which behaviours run
// (ActivityEdits). A pass that saw any of them move while it built keeps no records.
//
// An edit that named what it touched (TouchedObjects, no blind write since the
// records were made, the same behaviours running) is followed instead: the list
// runs in order, the behaviours whose records may have changed (on a touched
// object, reading one, or new) run their own Update and are recorded afresh,
// and every other one runs and keeps its record as it was.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/behaviour.h"
#include "platform/watched.h"

namespace tvx {

// The objects touched since a mark, when every change since named them and they
// are few; else "everything".
class TouchedSince {
 public:
  static constexpr size_t kFew = 1024;  // beyond that, a remake is as cheap
  // False when the answer is "everything".
  bool Collect(uint64_t editsMark, uint64_t touchesMark) {
    objects_.clear();
    gone_.clear();
    filter_.fill(0);
    if (WatchedEdits::blindAt > editsMark) return false;
    bool few = true;
    const bool listed = TouchedObjects::Since(touchesMark, [&](const void* o, TouchedAs how) {
      if (objects_.size() == kFew) few = false;
      else objects_.push_back(o);
      if (how == TouchedAs::kFreed && few) gone_.push_back(o);
    });
    if (!listed || !few) return false;
    std::sort(objects_.begin(), objects_.end());
    objects_.erase(std::unique(objects_.begin(), objects_.end()), objects_.end());
    std::sort(gone_.begin(), gone_.end());
    gone_.erase(std::unique(gone_.begin(), gone_.end()), gone_.end());
    for (const void* o : objects_) filter_[Bit(o) / 64] |= uint64_t{1} << (Bit(o) % 64);
    return true;
  }
  bool Has(const void* o) const {
    if (!(filter_[Bit(o) / 64] & (uint64_t{1} << (Bit(o) % 64)))) return false;
    return std::binary_search(objects_.begin(), objects_.end(), o);
  }
  // Destroyed since the mark (freed, whatever was made at its address after);
  // an object only marked for destruction lives to the end of the frame.
  bool Gone(const void* o) const {
    return !gone_.empty() && Has(o) && std::binary_search(gone_.begin(), gone_.end(), o);
  }
  bool anyGone() const { return !gone_.empty(); }

 private:
  static constexpr size_t kBits = 1u << 15;
  static size_t Bit(const void* o) {
    const auto a = reinterpret_cast<uintptr_t>(o);
    return static_cast<size_t>((a >> 4) ^ (a >> 19)) % kBits;
  }
  std::vector<const void*> objects_;
  std::vector<const void*> gone_;
  std::array<uint64_t, kBits / 64> filter_{};
};

template <class Record>
class CompiledPass {
 public:
  // True when the records still stand for the list as it is.
  bool Current(const std::vector<Behaviour*>& list, size_t n) const {
    return valid_ && list.data() == items_ && n == size_ && WatchedEdits::count == edits_ &&
           ActivityEdits::count == activity_;
  }
  // True when the records stood for the list when last made and what moved since
  // can be followed: the same behaviours run, and `touched` (filled here) names
  // every object that changed. Test hook: `followEdits` off forces the remake.
  bool Followable(TouchedSince& touched) {
    if (!followEdits || !valid_ || ActivityEdits::count != activity_ || !touched.Collect(edits_, touches_))
      return false;
    ++followed;
    return true;
  }
  // True when the list is the one the records were made from, unmoved and of
  // the same length, every behaviour of it that ran has a record, and no
  // record's object went since (a behaviour that went with its object may have
  // left its place to a new one, the list keeping its length): a followed edit
  // then changes records in place.
  bool SameList(const std::vector<Behaviour*>& list, size_t n, const TouchedSince& touched) const {
    if (list.data() != items_ || n != size_ || unrecorded != 0) return false;
    if (touched.anyGone())
      for (const Owner& o : owners)
        if (touched.Gone(o.object)) return false;
    return true;
  }
  // Starts a pass that makes the records afresh.
  void Begin() {
    records.clear();
    owners.clear();
    unrecorded = 0;
    splittable = false;
    Restart();
  }
  // Starts a pass that keeps the records and changes some in place.
  void Restart() {
    valid_ = false;
    edits_ = WatchedEdits::count;
    activity_ = ActivityEdits::count;
    touches_ = TouchedObjects::total;
  }
  // The pass could not keep the records in step: the next one makes them afresh.
  void Invalidate() { invalid_ = true; }
  // Ends it: the records stand if nothing they stand on moved meanwhile.
  void End(const std::vector<Behaviour*>& list, size_t n) {
    valid_ = WatchedEdits::count == edits_ && ActivityEdits::count == activity_ && !invalid_;
    invalid_ = false;
    items_ = list.data();
    size_ = n;
  }
  // Whether a behaviour of the list runs this pass.
  static bool Runs(const Behaviour* b) { return b->started() && b->activeAndEnabled(); }

  std::vector<Record> records;
  // Per record, the behaviour it was made from and that behaviour's object (an
  // address only: the object may be gone by the time it is compared); `rebinds`
  // when it reads objects outside what it names, so any edit may change it.
  struct Owner {
    const Behaviour* behaviour;
    const void* object;
    bool rebinds = false;
  };
  std::vector<Owner> owners;
  size_t unrecorded = 0;  // behaviours that ran and made no record
  // The records may run in chunks on several threads (PassThreads): set by the
  // pass that made them, once it found no record touching another's slots.
  bool splittable = false;
  static inline bool followEdits = true;
  static inline uint64_t followed = 0;  // passes that followed an edit (for tests)

 private:
  Behaviour* const* items_ = nullptr;
  size_t size_ = 0;
  uint64_t edits_ = 0, activity_ = 0, touches_ = 0;
  bool valid_ = false;
  bool invalid_ = false;
};

// Walks `list` in order against the records of the last pass, `kept[j]` telling
// whether record j may be kept (its behaviour and what it read untouched). The
// list keeps its order between passes (behaviours leave it, new ones join at the
// end), so a behaviour that owned a kept record is met at that record;
// `keep(b, j)` runs it by its old record j, `remake(b)` by its own Update.
template <class Owner, class Keep, class Remake>
void FollowList(const std::vector<Behaviour*>& list, size_t n, const std::vector<Owner>& owners,
                const std::vector<bool>& kept, Keep&& keep, Remake&& remake) {
  size_t j = 0;
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    if (!b->started() || !b->activeAndEnabled()) continue;
    while (j < owners.size() && !kept[j]) ++j;
    if (j < owners.size() && owners[j].behaviour == b) {
      keep(b, j);
      ++j;
    } else {
      remake(b);
    }
  }
}

}  // namespace tvx
