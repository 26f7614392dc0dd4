#pragma once
// The transport pass of a pin hole: every frame it copies its own level to the
// input pin hole at the end of each of its wires, then colours each wire green
// (high) or white (low). A pin hole without wires does nothing, not even recolour.
//
// The class's list runs compiled (CompiledPass): while the wiring stands, the
// pass is a loop over (source, destinations) slots in PinLevels, recolouring a
// pin hole's wires only when its level differs from the one they show. When no
// pin hole feeds another's source the levels go first, as (destination, source)
// pairs in destination order, and the recolouring after; otherwise the records
// run in list order.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object_ref.h"

namespace tvx {

class Line;
class LineGeneratorV2;
class Object;
class PinState;
class Polyline;

class SendPinStateV2 : public Behaviour {
 public:
  void Update() override { Send(); }
  // One transport pass for this pin hole.
  void Send();
  static bool RunUpdates(const std::vector<Behaviour*>& list, size_t n);
  // Test hooks: off, every edit remakes the compiled records from the whole list;
  // the records as (source, destinations..., shades...) level and shade slots.
  static void FollowEdits(bool on);
  struct CompiledRecord {
    uint32_t source;
    std::vector<uint32_t> feeds, shades;
  };
  static std::vector<CompiledRecord> CompiledRecords();
  // The (destination, source) level slots a steady pass moves the levels along,
  // in the order it does; empty while the records run in list order.
  static std::vector<std::pair<uint32_t, uint32_t>> OrderFreePairs();
  // Passes that followed an edit instead of remaking every record, ever.
  static uint64_t followedPasses();

 private:
  // What one entry of Targets resolved to, re-resolved whenever the handle in
  // Targets or the wire's TargetPos changes.
  struct WireEnd {
    ObjRef wire;
    Line* line = nullptr;          // on `wire`: valid while wireLive
    Polyline* polyline = nullptr;  // likewise
    ObjRef target;
    PinState* targetState = nullptr;  // on `target`: valid while targetLive
    const Object* wireObject = nullptr;    // what `wire` and `target` resolved to, as
    const Object* targetObject = nullptr;  // addresses to compare with touched ones
    bool wireLive = false;
    bool targetLive = false;
  };
  bool Resolve();
  // Brings ends_ in line with Targets and each wire's TargetPos while copying
  // `level` along them; false when there are no wires.
  bool CheckEnds(bool level, bool& endsChanged);
  void Colour(bool endsChanged);
  // Shows `level` on every live wire and remembers it.
  void Recolour(bool level);
  uint8_t& shownLevel() const;
  void CollectFeeds();
  friend struct TransportCompiler;

  // What a steady frame reads, first and together in the 32 bytes after the base
  // (the base holds the flags the frame checks), so that in the pool's blocks of
  // 128 bytes, which start on cache lines, it is one cache line:
  // this pin's level, the levels it feeds (the first two here: most outputs have
  // one or two wires), and WatchedEdits' count (low 32 bits) when the ends were
  // last checked against Targets and each wire's TargetPos; while it stays they
  // are still right. (The count moves by a few per frame at most and is compared
  // every frame, so the low bits cannot come round to an old value unseen.)
  PinState* own_ = nullptr;  // on this pin hole
  uint32_t feeds_[2] = {};   // PinLevels slots
  uint32_t checkedAt_ = ~uint32_t{0};
  uint8_t feedCount_ = 0;  // live ends, up to two, in feeds_
  // (The level the wires were last coloured by is PinLevels::shown() at own_'s slot.)

  std::vector<uint32_t> moreFeeds_;  // the third live end on
  LineGeneratorV2* wires_ = nullptr;  // on this pin hole
  std::vector<WireEnd> ends_;
  // To 128 bytes with 64-bit pointers (the base is 16 or 24 bytes): see above.
  [[maybe_unused]] uint64_t padding_[sizeof(Behaviour) == 16 ? 4 : 3] = {};
};

}  // namespace tvx
