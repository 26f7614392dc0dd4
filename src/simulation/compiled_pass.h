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
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/behaviour.h"
#include "platform/watched.h"

namespace tvx {

template <class Record>
class CompiledPass {
 public:
  // True when the records still stand for the list as it is.
  bool Current(const std::vector<Behaviour*>& list, size_t n) const {
    return valid_ && list.data() == items_ && n == size_ && WatchedEdits::count == edits_ &&
           ActivityEdits::count == activity_;
  }
  // Starts a pass that makes the records afresh.
  void Begin() {
    records.clear();
    splittable = false;
    valid_ = false;
    edits_ = WatchedEdits::count;
    activity_ = ActivityEdits::count;
  }
  // Ends it: the records stand if nothing they stand on moved meanwhile.
  void End(const std::vector<Behaviour*>& list, size_t n) {
    valid_ = WatchedEdits::count == edits_ && ActivityEdits::count == activity_;
    items_ = list.data();
    size_ = n;
  }
  // Whether a behaviour of the list runs this pass.
  static bool Runs(const Behaviour* b) { return b->started() && b->activeAndEnabled(); }

  std::vector<Record> records;
  // The records may run in chunks on several threads (PassThreads): set by the
  // pass that made them, once it found no record touching another's slots.
  bool splittable = false;

 private:
  Behaviour* const* items_ = nullptr;
  size_t size_ = 0;
  uint64_t edits_ = 0, activity_ = 0;
  bool valid_ = false;
};

}  // namespace tvx
