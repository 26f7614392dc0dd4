#pragma once
// A scene object: name, tag, parent, ordered children, local placement, active
// flag and behaviours. Owned by its scene; Destroy marks it and its subtree, which
// go at the end of the frame.
#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/behaviour.h"
#include "platform/behaviour_list.h"
#include "platform/math.h"
#include "platform/object_ref.h"
#include "platform/small_list.h"

namespace tvx {

class Scene;

namespace detail {
// Every live scene has a number, and its objects keep the number instead of a
// pointer: two bytes that sit in padding, not eight (a circuit holds about nine
// objects per component). Number 0 is never given.
constexpr size_t kMaxScenes = 1024;
inline Scene* g_sceneByNumber[kMaxScenes] = {};
// The one copy of every tag ever set, by number; number 0 is the empty tag,
// listed when the first scene is made.
inline std::vector<const std::string*> g_tagTexts;
}  // namespace detail

// What a press can hit: UI is tested before the world, pins before bodies.
enum class HitLayer : uint8_t { None = 0, Body = 1, Pin = 2 };

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Objects live in their own pool (see platform/pool.h).
  static void* operator new(std::size_t size) { return detail::PoolAllocate(Pool(), size); }
  static void operator delete(void* p, std::size_t size) { detail::PoolFree(p, size); }

  Scene& scene() const { return *detail::g_sceneByNumber[sceneNumber_]; }
  uint64_t id() const { return id_; }  // creation sequence, unique per process

  const std::string& name() const { return *name_; }
  void SetName(std::string name);
  const std::string& tag() const { return *detail::g_tagTexts[tag_]; }
  void SetTag(std::string tag);

  Object* parent() const { return detail::ObjectOf(parent_); }
  const SmallList<Object*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Object* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  // First direct child with this name, or null.
  Object* FindChild(std::string_view name) const;
  int SiblingIndex() const;
  // Moves this object in its parent's child list to just before `sibling` (a
  // child of the same parent): an undone deletion puts a part back in its place.
  // False, changing nothing, when `sibling` is not a sibling.
  bool MoveBefore(const Object* sibling);
  // Reparents. With worldPositionStays the world position is kept; otherwise the
  // local placement is kept. A null parent makes the object a root.
  void SetParent(Object* parent, bool worldPositionStays);

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    if (SameBits(p, localPosition_)) return;
    localPosition_ = p;
    NotePlaced();
  }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    if (SameBits(s, localScale_)) return;
    localScale_ = s;
    NotePlaced();
  }
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 p);
  Vec3 WorldScale() const;
  // The scene's placement epoch (Scene::placementEpoch) at the last change of this
  // object's local position, local scale or parent. Its world placement is the same
  // as at epoch E when neither it nor any ancestor has placedAt() > E.
  uint64_t placedAt() const { return placedAt_; }
  bool PlacedSince(uint64_t epoch) const {
    for (const Object* o = this; o != nullptr; o = o->parent())
      if (o->placedAt_ > epoch) return true;
    return false;
  }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Hit testing for presses: a box of half size `hitHalfSize` (local units) around
  // the object's world position (the fields sit with the others below, packed).
  void SetHitBox(HitLayer layer, Vec2 halfSize);

  template <class T, class... Args>
  T* Add(Args&&... args);
  template <class T>
  T* Get() const {
    return static_cast<T*>(behaviours_.Find(detail::ClassNumberOf<T>()));
  }
  const BehaviourList& behaviours() const { return behaviours_; }
  // Room for this many behaviours and children, for builders that know the count
  // (a pin hole has seven or eight): saves the step-wise growth of the lists.
  void ReserveBehaviours(size_t n) { behaviours_.reserve(n); }
  void ReserveChildren(size_t n) { children_.reserve(n); }

  // Delivers a named message synchronously to every behaviour of this object that
  // receives it; returns how many did.
  int SendMessage(std::string_view name);

  void Destroy();
  bool destroyPending() const { return destroyPending_; }

 private:
  friend class Scene;
  // Bit for bit, so that writing -0 over 0 (or a new NaN) still counts as a change.
  static bool SameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
  // The scene gives it its name as it indexes it (Scene::CreateObject).
  explicit Object(Scene* scene);
  ~Object();
  void AddBehaviour(std::unique_ptr<Behaviour> b, detail::ClassNumber type, uint32_t callbacks, detail::UpdateRunner updates);
  // Every change of local placement or parent goes through here (see placedAt).
  void NotePlaced();
  void RefreshActiveInHierarchy(bool parentActive);
  // The number of a tag's one copy (detail::g_tagTexts), kept for it on first use.
  static uint16_t TagNumber(std::string tag);

  static detail::BlockPool* Pool() {
    static detail::BlockPool* const pool = detail::MakeObjectPool(sizeof(Object), alignof(Object));
    return pool;
  }
  // The stamp of this object's handles (see ObjRef): the low half of its id.
  uint32_t Stamp() const { return static_cast<uint32_t>(id_); }

  // Ordered for size: a circuit holds about nine objects per component. The id
  // and the slot sit together: a handle made from an object reads both.
  uint64_t id_;
  uint32_t slot_;

 public:
  HitLayer hitLayer = HitLayer::None;

 private:
  bool activeSelf_ : 1 = true;
  bool activeInHierarchy_ : 1 = true;
  bool destroyPending_ : 1 = false;
  bool doomed_ : 1 = false;  // collected for deletion at the end of this frame
  bool tagPlaced_ : 1 = false;  // given a place in its tag's list (Scene::MoveInTagList)
  uint16_t sceneNumber_;  // its scene (detail::g_sceneByNumber)
  detail::ObjectWord parent_ = {};
  // Tags are a handful of constant words: each object names its one copy.
  uint16_t tag_ = 0;
  uint64_t placedAt_ = 0;
  // The scene's name index keeps the one copy of each name its objects use (most
  // are a handful of words: "PinHole", pin names, "Line0"): each object points at it.
  const std::string* name_;
  SmallList<Object*> children_;
  BehaviourList behaviours_;
  Vec3 localPosition_;
  Vec3 localScale_{1, 1, 1};

 public:
  Vec2 hitHalfSize{0.5f, 0.5f};

 private:
  friend class ObjRef;
};

}  // namespace tvx

#include "platform/scene.h"

namespace tvx {
template <class T, class... Args>
T* Object::Add(Args&&... args) {
  static_assert(std::is_base_of_v<Behaviour, T>);
  static_assert(alignof(T) <= 16, "behaviour pools align blocks to at most 16 bytes");
  std::unique_ptr<Behaviour> owned(new (detail::PoolTag{detail::PoolOf<T>(), sizeof(T)}) T(std::forward<Args>(args)...));
  T* b = static_cast<T*>(owned.get());
  constexpr uint32_t callbacks = detail::CallbackMask<T>();
  detail::UpdateRunner updates = nullptr;
  if constexpr ((callbacks & kCbUpdate) != 0) updates = &detail::RunUpdatesOf<T>;
  AddBehaviour(std::move(owned), detail::ClassNumberOf<T>(), callbacks, updates);
  return b;
}
}  // namespace tvx
