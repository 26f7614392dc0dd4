#include "wiring/send_pin_state_v2.h"

#include <algorithm>

#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/watched.h"
#include "simulation/compiled_pass.h"
#include "simulation/pass_threads.h"
#include "simulation/pin_levels.h"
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
    for (uint8_t k = 0; k < feedCount_; ++k) PinLevels::Set(feeds_[k], level);
    for (uint32_t slot : moreFeeds_) PinLevels::Set(slot, level);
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
    const uint32_t slot = end.targetState->pinState.slot();
    if (feedCount_ < 2)
      feeds_[feedCount_++] = slot;
    else
      moreFeeds_.push_back(slot);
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
      end.wireObject = wire;
      end.polyline = wire != nullptr ? wire->Get<Polyline>() : nullptr;
      end.target = ObjRef();
      end.targetState = nullptr;
      end.targetObject = nullptr;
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
      end.targetObject = target;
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
  const uint8_t shown = level ? 1 : 0;
  if (!endsChanged && shownLevel() == shown) return;
  Recolour(level);
}

uint8_t& SendPinStateV2::shownLevel() const { return PinLevels::shown()[own_->pinState.slot()]; }

void SendPinStateV2::Recolour(bool level) {
  shownLevel() = level ? 1 : 0;
  const uint8_t shade = WireShades::ForLevel(level);
  uint8_t* shades = WireShades::data();
  for (WireEnd& end : ends_) {
    if (!end.wireLive || end.polyline == nullptr) continue;
    shades[end.polyline->startColor.slot()] = shade;
    shades[end.polyline->endColor.slot()] = shade;
  }
}

namespace {
// One pin hole of the compiled pass: its level slot, and its destinations and
// live wires' colour shades as ranges of the pass's flat lists.
struct TransportRecord {
  uint32_t source;
  uint32_t firstFeed, endFeed;
  uint32_t firstShade, endShade;
};
// A destination slot and the source slot it takes its level from.
struct Feed {
  uint32_t destination, source;
};
}  // namespace

struct CompiledTransport : CompiledPass<TransportRecord> {
  std::vector<uint32_t> feeds;
  std::vector<uint32_t> shades;  // WireShades slots, two per wire
  // Per record, the wires and targets its ends resolved to, as a range of
  // `depends`: an edit touching one of them remakes the record.
  std::vector<const Object*> depends;
  struct Range {
    uint32_t first, end;
  };
  std::vector<Range> dependsOf;
  // Entries of feeds, shades and depends no record points at any more (records
  // changed in place take new ranges at the ends of the lists).
  size_t unused = 0;
  // When no record reads another's write (orderFree), the levels go as these
  // pairs instead, in the order of the destinations: the writes then fall in
  // order through the level array, and only the reads of the sources jump.
  // `writer` says per level slot who writes it (kFree, kSource, or the source
  // feeding it), so that a record changed in place moves only its own pairs.
  static constexpr uint32_t kFree = ~uint32_t{0}, kSource = kFree - 1;
  bool orderFree = false;
  std::vector<Feed> byDestination;
  std::vector<uint32_t> writer;
  // Each record's source slot and its range of `shades`, in record order: the
  // recolouring sweep of a steady order-free pass reads the four bytes of the
  // source per record, and the eight of its range only where the level changed
  // (not the whole record: in a large circuit where half the levels change
  // every frame, that halves what the sweep reads).
  std::vector<uint32_t> sources;
  std::vector<Range> shadeRanges;
  void Clear() {
    feeds.clear();
    shades.clear();
    depends.clear();
    dependsOf.clear();
    unused = 0;
  }
};

namespace {
// Paints the shades [first, end) of `shades` for the level `now`.
inline void PaintShades(uint8_t now, uint32_t first, uint32_t end, const uint32_t* shades, uint8_t* shadeOf) {
  const uint8_t shade = WireShades::ForLevel(now != 0);
  for (uint32_t k = first; k < end; ++k) shadeOf[shades[k]] = shade;
}
// Shows a record's level `now` on its wires, unless they show it already. Each
// record's shown level and shades are its own.
inline void Show(const TransportRecord& r, uint8_t now, const uint32_t* shades, uint8_t* shown, uint8_t* shadeOf) {
  if (shown[r.source] == now) return;
  shown[r.source] = now;
  PaintShades(now, r.firstShade, r.endShade, shades, shadeOf);
}

// Records [first, end), in list order, for a pass whose records may read one
// another's writes, and for the records between touched ones while an edit is
// followed. A function of its own: a level or shade write (a byte) may alias
// anything in memory, so pointers kept in a lambda's captures would be read
// again after every write; these are parameters.
void Transport(const TransportRecord* records, const uint32_t* feeds, const uint32_t* shades, uint8_t* levels,
               uint8_t* shown, uint8_t* shadeOf, size_t first, size_t end) {
  for (size_t i = first; i < end; ++i) {
    const TransportRecord r = records[i];  // a copy: the byte writes below could alias the record
    const uint8_t level = levels[r.source];
    for (uint32_t k = r.firstFeed; k < r.endFeed; ++k) levels[feeds[k]] = level;
    // Read again, as Colour does: a wire back to its own source is not ruled out here.
    Show(r, levels[r.source], shades, shown, shadeOf);
  }
}

void RunCompiled(const CompiledTransport& compiled, size_t first, size_t end) {
  Transport(compiled.records.data(), compiled.feeds.data(), compiled.shades.data(), PinLevels::data(),
            PinLevels::shown(), WireShades::data(), first, end);
}

// An order-free pass in two sweeps: first every level goes along the pairs,
// then the records whose level changed recolour their wires (no feed is a
// source, so each level reads as it would right after its own feeds).
void Gather(const Feed* pairs, uint8_t* levels, size_t first, size_t end) {
  for (size_t i = first; i < end; ++i) levels[pairs[i].destination] = levels[pairs[i].source];
}
void RecolourChanged(const uint32_t* sources, const CompiledTransport::Range* shadeRanges, const uint32_t* shades,
                     const uint8_t* levels, uint8_t* shown, uint8_t* shadeOf, size_t first, size_t end) {
  for (size_t i = first; i < end; ++i) {
    const uint32_t source = sources[i];
    const uint8_t now = levels[source];
    if (shown[source] == now) continue;
    shown[source] = now;
    PaintShades(now, shadeRanges[i].first, shadeRanges[i].end, shades, shadeOf);  // Show, its check done
  }
}

// Each pin hole writes its destinations, its shown level and its wires' shades.
// The levels may go in any order when no two records write the same slot and
// no destination is some record's source (that one would read another's write).
// If so, lays out the pairs by destination: the writer table, which finds any
// slot written twice, sorts them in the same sweep.
bool ArrangeOrderFree(CompiledTransport& compiled) {
  std::vector<uint32_t>& writer = compiled.writer;
  compiled.byDestination.clear();
  writer.assign(PinLevels::slotCount(), CompiledTransport::kFree);
  for (const TransportRecord& r : compiled.records) {
    if (writer[r.source] != CompiledTransport::kFree) return false;
    writer[r.source] = CompiledTransport::kSource;
  }
  for (const TransportRecord& r : compiled.records)
    for (uint32_t k = r.firstFeed; k < r.endFeed; ++k) {
      const uint32_t feed = compiled.feeds[k];
      if (feed == PinLevels::kSink || writer[feed] != CompiledTransport::kFree) return false;
      writer[feed] = r.source;
    }
  compiled.byDestination.reserve(compiled.feeds.size());
  for (uint32_t slot = 0; slot < writer.size(); ++slot)
    if (writer[slot] < CompiledTransport::kSource) compiled.byDestination.push_back({slot, writer[slot]});
  return true;
}

// One record of an order-free pass changed in place, from the destinations
// `before` to its feeds now: its pairs move, the others stay. False when the
// pass is no longer order-free.
bool Rearrange(CompiledTransport& compiled, const TransportRecord& r, const std::vector<uint32_t>& before) {
  std::vector<uint32_t>& writer = compiled.writer;
  std::vector<Feed>& pairs = compiled.byDestination;
  auto at = [&pairs](uint32_t slot) {
    return std::lower_bound(pairs.begin(), pairs.end(), slot,
                            [](const Feed& f, uint32_t s) { return f.destination < s; });
  };
  for (uint32_t feed : before) {
    writer[feed] = CompiledTransport::kFree;
    const auto it = at(feed);
    if (it != pairs.end() && it->destination == feed) pairs.erase(it);
  }
  if (writer.size() < PinLevels::slotCount()) writer.resize(PinLevels::slotCount(), CompiledTransport::kFree);
  for (uint32_t k = r.firstFeed; k < r.endFeed; ++k) {
    const uint32_t feed = compiled.feeds[k];
    if (feed == PinLevels::kSink || writer[feed] != CompiledTransport::kFree) return false;
    writer[feed] = r.source;
    pairs.insert(at(feed), Feed{feed, r.source});
  }
  return true;
}

// And the records may run in chunks on several threads when, besides, no two
// write the same shade.
bool ShadesDistinct(const CompiledTransport& compiled) {
  DistinctSlots shades;
  for (uint32_t shade : compiled.shades)
    if (!shades.Add(shade)) return false;
  return true;
}

void CollectSweep(CompiledTransport& compiled) {
  const size_t n = compiled.records.size();
  compiled.sources.resize(n);
  compiled.shadeRanges.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const TransportRecord& r = compiled.records[i];
    compiled.sources[i] = r.source;
    compiled.shadeRanges[i] = {r.firstShade, r.endShade};
  }
}

// After the records were made or changed: how the next steady passes run.
void Arrange(CompiledTransport& compiled) {
  compiled.orderFree = ArrangeOrderFree(compiled);
  compiled.splittable =
      compiled.orderFree && PassThreads::Splits(compiled.records.size()) && ShadesDistinct(compiled);
  CollectSweep(compiled);
}
}  // namespace

struct TransportCompiler {
  // t's record as its last Send left it, its lists appended to the pass's; false
  // unless that Send checked its ends against the wiring as it stands.
  static bool Make(CompiledTransport& compiled, SendPinStateV2* t, TransportRecord& r,
                   CompiledTransport::Range& depends) {
    if (t->own_ == nullptr || t->wires_ == nullptr || t->checkedAt_ != static_cast<uint32_t>(WatchedEdits::count))
      return false;
    r.source = t->own_->pinState.slot();
    r.firstFeed = static_cast<uint32_t>(compiled.feeds.size());
    for (uint8_t k = 0; k < t->feedCount_; ++k) compiled.feeds.push_back(t->feeds_[k]);
    compiled.feeds.insert(compiled.feeds.end(), t->moreFeeds_.begin(), t->moreFeeds_.end());
    r.endFeed = static_cast<uint32_t>(compiled.feeds.size());
    r.firstShade = static_cast<uint32_t>(compiled.shades.size());
    depends.first = static_cast<uint32_t>(compiled.depends.size());
    for (const SendPinStateV2::WireEnd& end : t->ends_) {
      if (end.wireLive) compiled.depends.push_back(end.wireObject);
      if (end.wireLive && end.targetLive) compiled.depends.push_back(end.targetObject);
      if (!end.wireLive || end.polyline == nullptr) continue;
      compiled.shades.push_back(end.polyline->startColor.slot());
      compiled.shades.push_back(end.polyline->endColor.slot());
    }
    r.endShade = static_cast<uint32_t>(compiled.shades.size());
    depends.end = static_cast<uint32_t>(compiled.depends.size());
    return true;
  }
  static void Record(CompiledTransport& compiled, SendPinStateV2* t) {
    TransportRecord r{};
    CompiledTransport::Range depends{};
    if (!Make(compiled, t, r, depends)) {
      ++compiled.unrecorded;
      return;
    }
    compiled.records.push_back(r);
    compiled.dependsOf.push_back(depends);
    compiled.owners.push_back({t, t->object()});
  }

  // Whether record j may have changed: it, one of its wires or one of their
  // targets was touched (wiring, unwiring and destruction name them).
  static bool Touched(const CompiledTransport& compiled, size_t j, const TouchedSince& touched) {
    if (touched.Has(compiled.owners[j].object)) return true;
    const CompiledTransport::Range d = compiled.dependsOf[j];
    for (uint32_t k = d.first; k < d.end; ++k)
      if (touched.Has(compiled.depends[k])) return true;
    return false;
  }

  // The same list, every running pin hole recorded: the touched ones Send at
  // their place in the order and their records change in place (new ranges at
  // the ends of the lists); the rest run compiled between them.
  static void FollowInPlace(CompiledTransport& compiled, const std::vector<Behaviour*>& list, size_t n,
                            const TouchedSince& touched) {
    compiled.Restart();
    size_t from = 0;
    bool rearranged = compiled.orderFree;  // else the whole pass is checked again below
    std::vector<uint32_t> before;
    for (size_t j = 0; j < compiled.records.size(); ++j) {
      if (!Touched(compiled, j, touched)) continue;
      RunCompiled(compiled, from, j);
      auto* t = const_cast<SendPinStateV2*>(static_cast<const SendPinStateV2*>(compiled.owners[j].behaviour));
      t->Send();
      TransportRecord& r = compiled.records[j];
      CompiledTransport::Range& d = compiled.dependsOf[j];
      compiled.unused += (r.endFeed - r.firstFeed) + (r.endShade - r.firstShade) + (d.end - d.first);
      before.assign(compiled.feeds.begin() + r.firstFeed, compiled.feeds.begin() + r.endFeed);
      if (!Make(compiled, t, r, d)) compiled.Invalidate();  // its record would go: made afresh next pass
      else if (rearranged) rearranged = Rearrange(compiled, r, before);
      from = j + 1;
    }
    RunCompiled(compiled, from, compiled.records.size());
    if (compiled.unused > compiled.feeds.size() + compiled.shades.size()) Pack(compiled);
    compiled.End(list, n);
    if (!rearranged) {
      Arrange(compiled);
    } else {
      compiled.splittable = PassThreads::Splits(compiled.records.size()) && ShadesDistinct(compiled);
      CollectSweep(compiled);
    }
  }

  // The lists again with only what records point at, in record order.
  static void Pack(CompiledTransport& compiled) {
    CompiledTransport packed;
    packed.feeds.reserve(compiled.feeds.size());
    packed.shades.reserve(compiled.shades.size());
    packed.depends.reserve(compiled.depends.size());
    for (size_t j = 0; j < compiled.records.size(); ++j) {
      TransportRecord& r = compiled.records[j];
      CompiledTransport::Range& d = compiled.dependsOf[j];
      Append(packed, compiled, r, d);
    }
    compiled.feeds.swap(packed.feeds);
    compiled.shades.swap(packed.shades);
    compiled.depends.swap(packed.depends);
    compiled.unused = 0;
  }
  // Copies record r's lists from `from` to the ends of `to`'s, pointing r at them.
  static void Append(CompiledTransport& to, const CompiledTransport& from, TransportRecord& r,
                     CompiledTransport::Range& d) {
    const auto feedsAt = static_cast<uint32_t>(to.feeds.size());
    const auto shadesAt = static_cast<uint32_t>(to.shades.size());
    const auto dependsAt = static_cast<uint32_t>(to.depends.size());
    for (uint32_t k = r.firstFeed; k < r.endFeed; ++k) to.feeds.push_back(from.feeds[k]);
    for (uint32_t k = r.firstShade; k < r.endShade; ++k) to.shades.push_back(from.shades[k]);
    for (uint32_t k = d.first; k < d.end; ++k) to.depends.push_back(from.depends[k]);
    r = {r.source, feedsAt, feedsAt + (r.endFeed - r.firstFeed), shadesAt, shadesAt + (r.endShade - r.firstShade)};
    d = {dependsAt, dependsAt + (d.end - d.first)};
  }

  // After an edit that named what it touched, on a list that gained or lost
  // behaviours: the list runs in order, each pin hole by its old record unless
  // that was touched, and the records are made anew in list order.
  static void Follow(CompiledTransport& compiled, const std::vector<Behaviour*>& list, size_t n,
                     const TouchedSince& touched) {
    CompiledTransport old;
    old.records.swap(compiled.records);
    old.owners.swap(compiled.owners);
    old.feeds.swap(compiled.feeds);
    old.shades.swap(compiled.shades);
    old.depends.swap(compiled.depends);
    old.dependsOf.swap(compiled.dependsOf);
    std::vector<bool> kept(old.owners.size());
    for (size_t j = 0; j < kept.size(); ++j) kept[j] = !Touched(old, j, touched);
    compiled.Begin();
    compiled.Clear();
    compiled.records.reserve(old.records.size());
    compiled.owners.reserve(old.owners.size());
    compiled.dependsOf.reserve(old.dependsOf.size());
    compiled.feeds.reserve(old.feeds.size());
    compiled.shades.reserve(old.shades.size());
    compiled.depends.reserve(old.depends.size());
    FollowList(
        list, n, old.owners, kept,
        [&](Behaviour*, size_t j) {
          RunCompiled(old, j, j + 1);
          TransportRecord r = old.records[j];
          CompiledTransport::Range d = old.dependsOf[j];
          Append(compiled, old, r, d);
          compiled.records.push_back(r);
          compiled.dependsOf.push_back(d);
          compiled.owners.push_back(old.owners[j]);
        },
        [&](Behaviour* b) {
          auto* t = static_cast<SendPinStateV2*>(b);
          t->Send();
          Record(compiled, t);
        });
    compiled.End(list, n);
    Arrange(compiled);
  }
};

namespace {
CompiledTransport& Compiled() {
  static CompiledTransport compiled;
  return compiled;
}
}  // namespace

void SendPinStateV2::FollowEdits(bool on) { CompiledTransport::followEdits = on; }

std::vector<SendPinStateV2::CompiledRecord> SendPinStateV2::CompiledRecords() {
  const CompiledTransport& compiled = Compiled();
  std::vector<CompiledRecord> out;
  for (const TransportRecord& r : compiled.records)
    out.push_back({r.source, {compiled.feeds.begin() + r.firstFeed, compiled.feeds.begin() + r.endFeed},
                   {compiled.shades.begin() + r.firstShade, compiled.shades.begin() + r.endShade}});
  return out;
}

std::vector<std::pair<uint32_t, uint32_t>> SendPinStateV2::OrderFreePairs() {
  const CompiledTransport& compiled = Compiled();
  std::vector<std::pair<uint32_t, uint32_t>> out;
  if (compiled.orderFree)
    for (const Feed& f : compiled.byDestination) out.emplace_back(f.destination, f.source);
  return out;
}

uint64_t SendPinStateV2::followedPasses() { return CompiledTransport::followed; }

bool SendPinStateV2::RunUpdates(const std::vector<Behaviour*>& list, size_t n) {
  CompiledTransport& compiled = Compiled();
  if (compiled.Current(list, n)) {
    if (!compiled.orderFree) {
      RunCompiled(compiled, 0, compiled.records.size());
      return false;
    }
    uint8_t* levels = PinLevels::data();
    uint8_t* shown = PinLevels::shown();
    uint8_t* shadeOf = WireShades::data();
    const uint32_t* shades = compiled.shades.data();
    const CompiledTransport::Range* shadeRanges = compiled.shadeRanges.data();
    const uint32_t* sources = compiled.sources.data();
    const Feed* pairs = compiled.byDestination.data();
    auto gather = [=](size_t first, size_t end) { Gather(pairs, levels, first, end); };
    auto recolour = [=](size_t first, size_t end) {
      RecolourChanged(sources, shadeRanges, shades, levels, shown, shadeOf, first, end);
    };
    if (compiled.splittable) {
      PassThreads::ForChunks(compiled.byDestination.size(), gather);
      PassThreads::ForChunks(compiled.records.size(), recolour);
    } else {
      gather(0, compiled.byDestination.size());
      recolour(0, compiled.records.size());
    }
    return false;
  }
  if (TouchedSince touched; compiled.Followable(touched)) {
    if (compiled.SameList(list, n, touched))
      TransportCompiler::FollowInPlace(compiled, list, n, touched);
    else
      TransportCompiler::Follow(compiled, list, n, touched);
    return false;
  }
  compiled.Begin();
  compiled.Clear();
  for (size_t i = 0; i < n; ++i) {
    auto* t = static_cast<SendPinStateV2*>(list[i]);
    if (!CompiledTransport::Runs(t)) continue;
    t->Send();
    TransportCompiler::Record(compiled, t);
  }
  compiled.End(list, n);
  Arrange(compiled);
  return false;
}

}  // namespace tvx
