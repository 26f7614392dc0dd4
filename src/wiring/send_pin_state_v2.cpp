#include "wiring/send_pin_state_v2.h"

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
struct CompiledTransport : CompiledPass<TransportRecord> {
  std::vector<uint32_t> feeds;
  std::vector<uint32_t> shades;  // WireShades slots, two per wire
};

// Each pin hole writes its destinations, its shown level and its wires' shades;
// the records may run in chunks when no two write the same slot and no
// destination is some record's source (that one would read another's write).
bool TransportSplits(const CompiledTransport& compiled) {
  DistinctSlots written, shades;
  for (const TransportRecord& r : compiled.records)
    if (!written.Add(r.source)) return false;
  for (uint32_t feed : compiled.feeds)
    if (feed == PinLevels::kSink || !written.Add(feed)) return false;
  for (uint32_t shade : compiled.shades)
    if (!shades.Add(shade)) return false;
  return true;
}

// Records [first, end). A function of its own: a level or shade write (a byte)
// may alias anything in memory, so pointers kept in a lambda's captures would be
// read again after every write; these are parameters.
void Transport(const TransportRecord* records, const uint32_t* feeds, const uint32_t* shades, uint8_t* levels,
               uint8_t* shown, uint8_t* shadeOf, size_t first, size_t end) {
  for (size_t i = first; i < end; ++i) {
    const TransportRecord& r = records[i];
    const uint8_t level = levels[r.source];
    for (uint32_t k = r.firstFeed; k < r.endFeed; ++k) levels[feeds[k]] = level;
    // Read again, as Colour does: a wire back to its own source is not ruled out here.
    const uint8_t now = levels[r.source];
    if (shown[r.source] == now) continue;
    shown[r.source] = now;
    const uint8_t shade = WireShades::ForLevel(now != 0);
    for (uint32_t k = r.firstShade; k < r.endShade; ++k) shadeOf[shades[k]] = shade;
  }
}
}  // namespace

bool SendPinStateV2::RunUpdates(const std::vector<Behaviour*>& list, size_t n) {
  static CompiledTransport compiled;
  if (compiled.Current(list, n)) {
    uint8_t* levels = PinLevels::data();
    uint8_t* shown = PinLevels::shown();
    uint8_t* shadeOf = WireShades::data();
    const uint32_t* feeds = compiled.feeds.data();
    const uint32_t* shades = compiled.shades.data();
    const TransportRecord* records = compiled.records.data();
    auto run = [=](size_t first, size_t end) { Transport(records, feeds, shades, levels, shown, shadeOf, first, end); };
    if (compiled.splittable)
      PassThreads::ForChunks(compiled.records.size(), run);
    else
      run(0, compiled.records.size());
    return false;
  }
  compiled.Begin();
  compiled.feeds.clear();
  compiled.shades.clear();
  for (size_t i = 0; i < n; ++i) {
    auto* t = static_cast<SendPinStateV2*>(list[i]);
    if (!CompiledTransport::Runs(t)) continue;
    t->Send();
    // Compiled only once it has checked its ends against the wiring as it stands.
    if (t->own_ == nullptr || t->wires_ == nullptr || t->checkedAt_ != static_cast<uint32_t>(WatchedEdits::count))
      continue;
    TransportRecord r{};
    r.source = t->own_->pinState.slot();
    r.firstFeed = static_cast<uint32_t>(compiled.feeds.size());
    for (uint8_t k = 0; k < t->feedCount_; ++k) compiled.feeds.push_back(t->feeds_[k]);
    compiled.feeds.insert(compiled.feeds.end(), t->moreFeeds_.begin(), t->moreFeeds_.end());
    r.endFeed = static_cast<uint32_t>(compiled.feeds.size());
    r.firstShade = static_cast<uint32_t>(compiled.shades.size());
    for (const WireEnd& end : t->ends_) {
      if (!end.wireLive || end.polyline == nullptr) continue;
      compiled.shades.push_back(end.polyline->startColor.slot());
      compiled.shades.push_back(end.polyline->endColor.slot());
    }
    r.endShade = static_cast<uint32_t>(compiled.shades.size());
    compiled.records.push_back(r);
  }
  compiled.End(list, n);
  compiled.splittable = PassThreads::Splits(compiled.records.size()) && TransportSplits(compiled);
  return false;
}

}  // namespace tvx
