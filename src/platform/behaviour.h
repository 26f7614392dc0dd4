#pragma once
// Base class of every behaviour. A behaviour overrides only the callbacks it needs;
// the runtime puts it on the list of a callback only when its class overrides it,
// so objects pay nothing for callbacks they do not have.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math.h"
#include "platform/object_ref.h"
#include "platform/object_word.h"
#include "platform/pool.h"

namespace tvx {

class Object;
class Scene;
class Runtime;

// Identifies a behaviour class without RTTI: one address per class.
using TypeId = const void*;
template <class T>
TypeId TypeOf() {
  static const char tag = 0;
  return &tag;
}

namespace detail {
// Every behaviour class gets a small number on first use, so that each record
// names its class in two bytes instead of a pointer: a circuit holds about 33
// records per component.
using ClassNumber = uint16_t;
ClassNumber NumberClass(TypeId type);
// The class of each number, constant-initialised and read inline.
inline std::vector<TypeId> g_classTypes;
template <class T>
ClassNumber ClassNumberOf() {
  static const ClassNumber number = NumberClass(TypeOf<T>());
  return number;
}
}  // namespace detail

// A pointer event in screen pixels (origin bottom-left, y up) and its world point.
struct PointerEvent {
  int touchId = 0;
  Vec2 screen;
  Vec3 world;
  uint8_t modifiers = 0;  // ModifierBits held when the press began
  // On the release: the press never moved past the drag threshold. A tap moves
  // nothing; only a tap flips a switch.
  bool tap = false;
};

enum CallbackBits : uint32_t {
  kCbAwake = 1u << 0,
  kCbStart = 1u << 1,
  kCbUpdate = 1u << 2,
  kCbFixedUpdate = 1u << 3,
  kCbLateUpdate = 1u << 4,
  kCbOnDestroy = 1u << 5,
};

class Behaviour;

// Counts every change of whether a behaviour runs (an object's activeInHierarchy,
// a behaviour's enabled): passes that keep lists of the running behaviours of a
// class rebuild them when it moves.
struct ActivityEdits {
  static inline uint64_t count = 0;
};

// Behaviour::enabled: reads and assigns as a bool, and counts its changes. Its
// byte also holds bits the behaviour keeps for the runtime (whether its object is
// active, whether it sleeps), so that the base of every record stays in 16 bytes
// beside its vtable pointer; only the behaviour reaches those.
class EnabledFlag {
 public:
  EnabledFlag(bool on) : bits_(static_cast<uint8_t>(kActive | (on ? kOn : 0))) {}  // NOLINT: like the plain field
  EnabledFlag(const EnabledFlag&) = delete;
  EnabledFlag& operator=(const EnabledFlag& other) { return *this = static_cast<bool>(other); }
  EnabledFlag& operator=(bool on) {
    if (on != static_cast<bool>(*this)) ++ActivityEdits::count;
    bits_ = static_cast<uint8_t>((bits_ & ~kOn) | (on ? kOn : 0));
    return *this;
  }
  operator bool() const { return (bits_ & kOn) != 0; }  // NOLINT: reads as the plain field

 private:
  friend class Behaviour;
  static constexpr uint8_t kOn = 1;
  static constexpr uint8_t kActive = 2;  // a fresh behaviour's object is active until told otherwise
  static constexpr int kSleepShift = 2;  // four bits of sleep state above those two
  uint8_t bits_;
};

namespace detail {
// Runs the Update of every behaviour in list[0, n) that is started, active and
// enabled, all of one class T: a direct call, no virtual dispatch per behaviour.
// True when one of them asked to sleep.
using UpdateRunner = bool (*)(const std::vector<Behaviour*>& list, size_t n);
template <class T>
bool RunUpdatesOf(const std::vector<Behaviour*>& list, size_t n);
}  // namespace detail

class Behaviour {
 public:
  virtual ~Behaviour() = default;
  Behaviour() = default;
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  // Callbacks. Overrides must be public so the runtime can see them.
  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  // Press and drag on the object this behaviour sits on.
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  // Named messages: return true when this behaviour receives `name`.
  virtual bool OnMessage(std::string_view /*name*/) { return false; }

  // Behaviours live in pools (see platform/pool.h); Object::Add picks the type's.
  static void* operator new(std::size_t size) { return detail::SizePoolAllocate(size); }
  static void* operator new(std::size_t size, detail::PoolTag tag) { return detail::PoolAllocate(tag.pool, size); }
  static void operator delete(void* p, std::size_t size) { detail::PoolFree(p, size); }
  // Only when a constructor throws inside `new (tag) T`.
  static void operator delete(void* p, detail::PoolTag tag) { detail::PoolFree(p, tag.size); }

  Object* object() const { return detail::ObjectOf(object_); }
  Scene& scene() const;
  Runtime& runtime() const;
  TypeId typeId() const { return detail::g_classTypes[class_]; }
  // Its class's number in this process (detail::ClassNumberOf).
  detail::ClassNumber classNumber() const { return class_; }

  // Delayed and repeating invocations by name, on scaled time, owned by this
  // behaviour's object (they end with it).
  void Invoke(std::string name, double delay, std::function<void()> fn);
  void InvokeRepeating(std::string name, double delay, double period, std::function<void()> fn);
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;
  // One line to the debug log.
  void Log(std::string_view line) const;

 private:
  friend class Object;
  friend class Scene;
  // With the vtable pointer, 16 bytes in 64-bit builds with the object arena
  // (24 where objects are named by 64-bit pointers): every pin's records carry this.
  detail::ObjectWord object_ = {};
  detail::ClassNumber class_ = 0;
  uint8_t callbacks_ : 6 = 0;  // CallbackBits
  bool started_ : 1 = false;
  bool dead_ : 1 = false;

 public:
  EnabledFlag enabled = true;

  // Enabled, and its object active in the hierarchy (kept beside the flag, so
  // frame passes stay in the behaviour).
  bool activeAndEnabled() const {
    constexpr uint8_t both = EnabledFlag::kOn | EnabledFlag::kActive;
    return (enabled.bits_ & both) == both;
  }
  // Start has run (or the class has none): frame callbacks may run.
  bool started() const { return started_; }

  // Called from Update by a behaviour whose Update depends only on watched fields
  // (platform/watched.h) and object destructions, and that has just brought what
  // it shows in line with them: it leaves the Update pass until a watched field
  // is written or an object destroyed, and is put back for the next frame's pass.
  // While it sleeps it would only have found everything as it left it. `alsoOn`
  // adds what else wakes it: object placements (any object moving, scaling or
  // changing parent) and the ids of claimed sprites (SpriteIdEdits::claimed).
  //
  // A class can also say which of its sleepers an edit that named what it
  // touched wakes (Scene::SetTouchWakeRule); then only those wake.
  enum WakeOn : uint8_t { kOnEdits = 1, kOnPlacements = 2, kOnClaimedSprites = 4 };
  void SleepUntilChange(uint8_t alsoOn = 0) {
    SetSleepBits(static_cast<uint8_t>((sleepBits() & kListed) | kOnEdits | alsoOn));
  }
  bool sleepy() const { return (sleepBits() & ~kListed) != 0; }

 private:
  // In its list's sleepers: one woken alone stays there until the list wakes whole.
  static constexpr uint8_t kListed = 8;
  // WakeOn bits (0 = awake), and kListed.
  uint8_t sleepBits() const { return static_cast<uint8_t>((enabled.bits_ >> EnabledFlag::kSleepShift) & 0xF); }
  void SetSleepBits(uint8_t bits) {
    enabled.bits_ = static_cast<uint8_t>((enabled.bits_ & 3) | ((bits & 0xF) << EnabledFlag::kSleepShift));
  }
  void MarkActive(bool active) {
    enabled.bits_ = static_cast<uint8_t>((enabled.bits_ & ~EnabledFlag::kActive) | (active ? EnabledFlag::kActive : 0));
  }
};
// The vtable pointer, the object's word and four bytes: 16 in 64-bit builds with
// the object arena.
static_assert(sizeof(Behaviour) <= (sizeof(void*) + sizeof(detail::ObjectWord) + 4 + alignof(void*) - 1) /
                                       alignof(void*) * alignof(void*),
              "the base of every record is its vtable pointer, its object's word and four bytes");

namespace detail {
template <class T>
constexpr uint32_t CallbackMask() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::Awake), void (Behaviour::*)()>) m |= kCbAwake;
  if constexpr (!std::is_same_v<decltype(&T::Start), void (Behaviour::*)()>) m |= kCbStart;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= kCbUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) m |= kCbFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) m |= kCbLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnDestroy), void (Behaviour::*)()>) m |= kCbOnDestroy;
  return m;
}

// A class may run its whole list itself (a static RunUpdates(list, n) with the
// same contract as the loop below): kinds compiled into flat passes do.
template <class T>
concept RunsOwnUpdates = requires(const std::vector<Behaviour*>& list, size_t n) {
  T::RunUpdates(list, n);
};

template <class T>
bool RunUpdatesOf(const std::vector<Behaviour*>& list, size_t n) {
  if constexpr (RunsOwnUpdates<T>) return T::RunUpdates(list, n);
  // Indexed: an Update may add behaviours of this class, which may move the list.
  bool sleepy = false;
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    if (b->started() && b->activeAndEnabled()) {
      static_cast<T*>(b)->T::Update();
      sleepy |= b->sleepy();
    }
  }
  return sleepy;
}
}  // namespace detail

}  // namespace tvx
