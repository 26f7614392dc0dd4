#pragma once
// A scene: the objects of one loaded screen, their name and tag indexes and the
// callback lists of their behaviours.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object_ref.h"
#include "platform/small_list.h"
#include "platform/string_hash.h"
#include "platform/watched.h"

namespace tvx {

class Object;
class Behaviour;
class Runtime;

class Scene {
 public:
  Scene(Runtime& runtime, int index, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Runtime& runtime() const { return runtime_; }
  int index() const { return index_; }
  const std::string& name() const { return name_; }

  Object* CreateObject(std::string name, Object* parent = nullptr);
  // Marks the object and its subtree; they go at the end of the frame.
  void Destroy(Object* object);

  // How a class whose behaviours sleep (Behaviour::SleepUntilChange) takes an
  // edit that named what it touched (TouchedObjects, TouchScope): for one object
  // touched and alive, whether none of the class's sleepers wakes for it, those
  // on the object itself, or every one (as for an edit that named nothing).
  // Unless it answers kAll, a rule may also name other objects whose sleepers
  // of the class wake (a moved part's wires, say) in `alsoWake`.
  enum class TouchWake : uint8_t { kNone, kOwn, kAll };
  using TouchWakeRule = TouchWake (*)(const Object& touched, TouchedAs how, std::vector<const Object*>& alsoWake);
  static bool SetTouchWakeRule(TypeId type, TouchWakeRule rule);  // true, for a static initialiser

  // Lookups through indexes kept current on rename, retag and destroy. When
  // several objects match, the earliest created wins; lists are in creation order.
  Object* Find(std::string_view name) const;
  std::vector<Object*> FindAllByName(std::string_view name) const;
  Object* FindWithTag(std::string_view tag) const;
  std::vector<Object*> FindAllWithTag(std::string_view tag) const;
  size_t CountWithTag(std::string_view tag) const;
  // Moves `o` in its tag's list (FindAllWithTag) to just before `before`, which
  // has the same tag: an undone deletion puts a wire back in the place the file
  // gives it. False, changing nothing, when `before` is not in that list or a
  // list of places given this way has no room left between the two neighbours.
  bool MoveInTagList(Object* o, const Object* before);
  // "3/A/PinHole": an object named PinHole whose parent is named A, whose parent is
  // named 3. The first segment is looked up by name anywhere in the scene.
  Object* FindPath(std::string_view path) const;

  // Room in the name index for this many more distinct names, for builders that
  // know them (a load names every component by its section number): saves the
  // index's step-wise rehashing.
  void ReserveNames(size_t distinct) { names_.map.reserve(names_.map.size() + distinct); }

  const SmallList<Object*>& roots() const { return roots_; }
  size_t objectCount() const { return objectCount_; }

  // The camera the world is seen through: the object tagged "MainCamera".
  Object* MainCameraObject() const { return FindWithTag("MainCamera"); }

  // Objects that presses can hit (world) and UI canvases (screen), for the runtime.
  void RegisterHittable(Object* o) { hittables_.push_back(o); }
  const std::vector<ObjRef>& hittables() const { return hittables_; }
  void RegisterCanvas(Object* o) { canvases_.push_back(o); }
  const std::vector<ObjRef>& canvases() const { return canvases_; }
  // Objects whose behaviours get the presses that hit nothing, neither UI nor
  // world (a press on the empty canvas), with their drags and releases.
  void RegisterCanvasListener(Object* o) { canvasListeners_.push_back(o); }
  const std::vector<ObjRef>& canvasListeners() const { return canvasListeners_; }

  // Counts changes of local placement and parent of any object (of any scene: a
  // process-wide count, so per-frame readers need not reach their scene to read
  // it); they compare it, and Object::placedAt, with the value they last saw to
  // skip work when nothing moved.
  static uint64_t placementEpoch() { return placementEpoch_; }

  // While the scene setup builds the scene, Awake waits until it is done, so every
  // object sees the fully built scene.
  bool building = false;

  // Each class's Update list as the frame runs it (benchmarks time them apart).
  template <class Fn>
  void ForEachUpdateList(Fn fn) const {
    for (const auto& list : updates_) fn(list->type, list->items);
  }
  // Runs one class's awake list as the Update pass would (benchmarks time a part
  // of the frame with it); false when the class has none.
  bool RunUpdateListOf(TypeId type) {
    auto it = updateListOf_.find(type);
    if (it == updateListOf_.end()) return false;
    it->second->run(it->second->items, it->second->items.size());
    return true;
  }

  // Frame phases, run by the runtime.
  void FlushAwake();
  void FlushStarts();
  void RunUpdate();
  void RunFixedUpdate();
  void RunLateUpdate();
  void FlushDestroyed();
  bool HasPendingDestroy() const { return !destroyQueue_.empty(); }

 private:
  friend class Object;
  friend class Runtime;
  struct Bucket {
    // Sorted by key: an object's IndexKey (creation order), or a key between
    // two neighbours' given by MoveInTagList. Null = removed. Empty while
    // !listed (see Index::listsShared).
    SmallList<std::pair<uint64_t, Object*>> items;
    uint32_t live = 0;
    bool listed = true;     // items holds every object indexed here
    bool lookedUp = false;  // a lookup has asked for this key: stays listed
  };
  struct Hash {
    using is_transparent = void;
    // A name of digits only (a loaded component's section number) hashes to its
    // value: a load names its components 0, 1, 2, ... and the index then fills
    // neighbouring buckets instead of one far apart per component.
    size_t operator()(std::string_view s) const {
      if (!s.empty() && s.size() <= 18) {
        size_t value = 0;
        for (char ch : s) {
          if (ch < '0' || ch > '9') return static_cast<size_t>(ShortStringHash(s));
          value = value * 10 + static_cast<size_t>(ch - '0');
        }
        return value;
      }
      return static_cast<size_t>(ShortStringHash(s));
    }
  };
  // A name or tag whose last object leaves keeps its bucket for a while: names
  // often empty and fill again (every wire is made as "Line", then renamed), and a
  // bucket per round trip would cost a map node and a vector each time. Empty
  // buckets are swept once they outnumber the used ones.
  struct Index {
    explicit Index(bool shared) : listsShared(shared) {}
    std::unordered_map<std::string, Bucket, Hash, std::equal_to<>,
                       detail::PoolAllocator<std::pair<const std::string, Bucket>>>
        map;
    size_t emptyBuckets = 0;
    // Tags are few and their lists are read whole (every wire, in file order).
    // Most names that several objects share ("PinHole", the pin names, "Line0")
    // are never looked up, yet their lists would hold an entry per pin or wire:
    // without listsShared, a key's list is kept while it names one object or has
    // been looked up, and otherwise made from the scene on the first lookup.
    const bool listsShared;
    // The buckets last inserted into, by a slot a key picks without hashing it: a
    // component's objects repeat a few names ("PinHole", its pin names) and find
    // their bucket here instead of through the map. Map nodes stay put on rehash;
    // the sweep that erases buckets empties this too.
    struct Recent {
      const std::string* key = nullptr;
      Bucket* bucket = nullptr;
    };
    std::array<Recent, 16> recent{};
    static size_t RecentSlot(std::string_view key) {
      return key.empty() ? 0 : (key.size() * 7 + static_cast<unsigned char>(key.front()) +
                                3 * static_cast<unsigned char>(key.back())) & 15;
    }
    auto find(std::string_view key) const { return map.find(key); }
    auto end() const { return map.end(); }
  };
  // Creation numbers spaced out, so that a list can take a place between two.
  static uint64_t IndexKey(const Object* o);
  using Items = SmallList<std::pair<uint64_t, Object*>>;
  static Items::iterator IndexEntry(Items& items, const Object* o);
  // Indexes `o` under `key` and returns the index's copy of the key, which stays
  // put while any object is indexed under it.
  static const std::string* IndexInsert(Index& index, std::string_view key, Object* o);
  static void IndexRemove(Index& index, const std::string& key, Object* o);
  // Drops the buckets no object is indexed under once they outnumber the others.
  // Not while destroyed objects wait to be freed: they still point at their names.
  void SweepEmptyBuckets(Index& index);
  static Object* IndexFirst(const Bucket* bucket);
  static void IndexAll(const Bucket* bucket, std::vector<Object*>& out);
  // The bucket of `key` with its list made, or null.
  const Bucket* ListedBucket(Index& index, std::string_view key) const;
  void ListFromScene(const std::string* key, Bucket& bucket) const;

  void OnBehaviourAdded(Behaviour* b, detail::UpdateRunner updates);
  void Rename(Object* o, std::string name);
  void Retag(Object* o, std::string tag);
  void DetachFromParent(Object* o);
  void DeleteSubtree(Object* o);
  void CollectSubtree(Object* o, std::vector<Object*>& doomed);
  void CallOnDestroy(Object* o);
  // The first half of an unload: every object's OnDestroy; returns the roots it
  // found, which the second half frees.
  std::vector<Object*> CallEveryOnDestroy();
  void CompactLists();

  Runtime& runtime_;
  int index_;
  uint16_t number_ = 0;  // in detail::g_sceneByNumber, for its objects
  std::string name_;
  SmallList<Object*> roots_;
  size_t objectCount_ = 0;
  // Lookups make the lists of shared names when first asked (ListedBucket).
  mutable Index names_{false};
  Index tags_{true};

  // Update runs class by class (the order among objects is not part of the
  // contract): each class's behaviours in creation order, classes in the order
  // they first appeared, each list run by its class's own direct-call loop.
  struct UpdateList {
    TypeId type;
    detail::UpdateRunner run;
    std::vector<Behaviour*> items;
    size_t sizeAtPass = 0;  // behaviours added during a pass run from the next one
    // Behaviours that asked to sleep, and the watched-edit count and placement
    // epoch when the pass they asked in began: any change since wakes them all.
    std::vector<Behaviour*> sleeping;
    uint64_t sleptEdits = 0, sleptPlacement = 0, sleptSprites = 0, sleptTouches = 0;
    uint8_t wakeOn = 0;  // Behaviour::WakeOn bits of every sleeper
    TouchWakeRule touchRule = nullptr;
  };
  void WakeIfChanged(UpdateList& list) const;
  struct Marks {
    uint64_t edits, placement, sprites, touches;
  };
  static bool WakeTouched(UpdateList& list, Marks now, const Scene& self);
  static TouchWakeRule TouchWakeRuleOf(TypeId type);
  static Marks MarksNow();
  static void PutToSleep(UpdateList& list, Marks at);
  std::vector<std::unique_ptr<UpdateList>> updates_;
  std::unordered_map<TypeId, UpdateList*> updateListOf_;
  // updateListOf_'s answers by class number (a build adds the same few classes
  // over and over): an index, where the map would hash. Lists live as long as
  // the scene.
  std::vector<UpdateList*> updateListByClass_;
  std::vector<Behaviour*> fixedUpdates_, lateUpdates_;
  std::vector<Behaviour*> pendingAwake_, pendingStart_;
  // FlushAwake's batch buffer, kept between flushes: every Instantiate flushes, and
  // a fresh batch would cost the queue its buffer each time.
  std::vector<Behaviour*> spareAwakeBatch_;
  std::vector<ObjRef> destroyQueue_;
  // Of those, the ones destroyed inside a TouchScope: their destruction is named
  // (TouchedObjects) and wakes only what reads them.
  std::vector<const Object*> namedDestroys_;
  bool collectingNamed_ = false;
  std::vector<ObjRef> hittables_, canvases_, canvasListeners_;
  static inline uint64_t placementEpoch_ = 0;
  bool anyDied_ = false;
  bool freeing_ = false;  // in FlushDestroyed: collected objects still point at their names
  std::vector<Behaviour*> died_;  // marked dead since the lists were last compacted
  bool tearingDown_ = false;
};

}  // namespace tvx
