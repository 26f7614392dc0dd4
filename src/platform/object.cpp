#include "platform/object.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/watched.h"

namespace tvx {

namespace detail {
namespace {
// Slots given back while others are still in use, reused last first. Once every
// slot is free again (the scene that held them has gone) they are handed out from
// the first, in order, as the block pools do: the next scene's handles then lie
// in creation order, neighbours beside neighbours, instead of in the reverse
// order of the last scene's destruction.
struct FreeSlotList {
  std::vector<uint32_t> freed;
  uint32_t unused = 0;  // slots [unused, size) have been free since the last restart
  size_t live = 0;
};
FreeSlotList& FreeSlots() {
  static FreeSlotList free;
  return free;
}
}  // namespace

uint32_t AcquireObjectSlot(Object* object, uint32_t stamp) {
  auto& slots = ObjectSlots();
  FreeSlotList& free = FreeSlots();
  ++free.live;
  uint32_t s;
  if (!free.freed.empty()) {
    s = free.freed.back();
    free.freed.pop_back();
  } else if (free.unused < slots.size()) {
    s = free.unused++;
  } else {
    slots.push_back({});
    s = free.unused++;
  }
  slots[s] = {WordOf(object), stamp};
  return s;
}

ClassNumber NumberClass(TypeId type) {
  // Called once per class, from the function-local static that keeps its number.
  if (g_classTypes.size() > UINT16_MAX) std::abort();  // more classes than any build has
  g_classTypes.push_back(type);
  return static_cast<ClassNumber>(g_classTypes.size() - 1);
}

void ReleaseObjectSlot(uint32_t slot) {
  // The stamp stays: a handle to the object that left reads the empty slot, and
  // once another object takes the slot, another stamp.
  ObjectSlots()[slot].object = {};
  FreeSlotList& free = FreeSlots();
  if (--free.live == 0) {
    free.freed.clear();
    free.unused = 0;
  } else {
    free.freed.push_back(slot);
  }
}
}  // namespace detail

ObjRef::ObjRef(const Object* object) {
  if (object) {
    slot_ = object->slot_;
    stamp_ = object->Stamp();
  }
}

namespace {
// One copy of every tag ever set (a few constant words), never freed, so an
// object's tag is a number: two bytes where a pointer took eight.
uint16_t InternedTag(std::string tag) {
  static const std::string kNone;
  auto& texts = detail::g_tagTexts;
  if (texts.empty()) texts.push_back(&kNone);
  if (tag.empty()) return 0;
  for (size_t i = 1; i < texts.size(); ++i)
    if (*texts[i] == tag) return static_cast<uint16_t>(i);
  if (texts.size() > UINT16_MAX) throw std::length_error("more distinct tags than an object can name");
  static std::vector<std::unique_ptr<std::string>> copies;
  texts.push_back(copies.emplace_back(std::make_unique<std::string>(std::move(tag))).get());
  return static_cast<uint16_t>(texts.size() - 1);
}

uint64_t NextObjectId() {
  static uint64_t next = 1;
  return next++;
}
}  // namespace

Object::Object(Scene* scene)
    : id_(NextObjectId()),
      slot_(detail::AcquireObjectSlot(this, Stamp())),
      sceneNumber_(scene->number_),
      name_(nullptr) {}

Object::~Object() { detail::ReleaseObjectSlot(slot_); }

void Object::SetName(std::string name) {
  if (name != *name_) scene().Rename(this, std::move(name));
}

uint16_t Object::TagNumber(std::string tag) { return InternedTag(std::move(tag)); }

void Object::SetTag(std::string tag) {
  if (tag != this->tag()) scene().Retag(this, std::move(tag));
}

Object* Object::FindChild(std::string_view name) const {
  for (Object* c : children_)
    if (*c->name_ == name) return c;
  return nullptr;
}

int Object::SiblingIndex() const {
  const auto& list = parent() ? parent()->children_ : scene().roots();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

bool Object::MoveBefore(const Object* sibling) {
  if (sibling == nullptr || sibling == this || sibling->parent_ != parent_) return false;
  auto& list = parent() ? parent()->children_ : scene().roots_;
  // The object moved is usually the one just made, at the end.
  const auto self = std::find(list.rbegin(), list.rend(), this);
  if (self == list.rend()) return false;
  list.erase(std::next(self).base());
  list.insert(std::find(list.begin(), list.end(), sibling), this);
  NotePlaced();
  return true;
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
  assert(parent != this);
  Vec3 world = worldPositionStays ? WorldPosition() : Vec3{};
  scene().DetachFromParent(this);
  parent_ = detail::WordOf(parent);
  if (parent)
    parent->children_.push_back(this);
  else
    scene().roots_.push_back(this);
  NotePlaced();
  if (worldPositionStays) SetWorldPosition(world);
  RefreshActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

Vec3 Object::WorldScale() const {
  Vec3 s = localScale_;
  for (const Object* p = parent(); p; p = p->parent()) {
    s.x *= p->localScale_.x;
    s.y *= p->localScale_.y;
    s.z *= p->localScale_.z;
  }
  return s;
}

namespace {
// The placement rule itself: world = parent's world + parent's world scale * local.
Vec3 Place(Vec3 pw, Vec3 ps, Vec3 local) {
  return {pw.x + ps.x * local.x, pw.y + ps.y * local.y, pw.z + ps.z * local.z};
}
}  // namespace

Vec3 Object::WorldPosition() const {
  if (!parent()) return localPosition_;
  // Wires and pins ask for this every frame. The ancestors' placements are read
  // once into a local chain (instead of one walk to the root per level for the
  // scale), then combined in exactly the order of the rule above, so the result
  // is bit for bit the same as applying it level by level.
  constexpr int kMaxDepth = 32;
  Vec3 pos[kMaxDepth], scale[kMaxDepth];
  int depth = 0;
  for (const Object* a = parent(); a; a = a->parent()) {
    if (depth == kMaxDepth) {
      return Place(parent()->WorldPosition(), parent()->WorldScale(), localPosition_);  // very deep: level by level
    }
    pos[depth] = a->localPosition_;
    scale[depth] = a->localScale_;
    ++depth;
  }
  // World scale of ancestor k: its own scale times each further ancestor's, in
  // the order WorldScale multiplies them.
  auto worldScale = [&](int k) {
    Vec3 s = scale[k];
    for (int j = k + 1; j < depth; ++j) {
      s.x *= scale[j].x;
      s.y *= scale[j].y;
      s.z *= scale[j].z;
    }
    return s;
  };
  Vec3 world = pos[depth - 1];  // the root's world position is its local one
  for (int k = depth - 2; k >= 0; --k) world = Place(world, worldScale(k + 1), pos[k]);
  return Place(world, worldScale(0), localPosition_);
}

void Object::SetWorldPosition(Vec3 p) {
  if (!parent()) {
    SetLocalPosition(p);
    return;
  }
  Vec3 pw = parent()->WorldPosition();
  Vec3 ps = parent()->WorldScale();
  auto div = [](float a, float b) { return b != 0 ? a / b : a; };
  SetLocalPosition({div(p.x - pw.x, ps.x), div(p.y - pw.y, ps.y), div(p.z - pw.z, ps.z)});
}

void Object::SetActive(bool active) {
  activeSelf_ = active;
  RefreshActiveInHierarchy(parent() ? parent()->activeInHierarchy_ : true);
}

void Object::RefreshActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  ++ActivityEdits::count;
  for (auto& b : behaviours_) b->MarkActive(now);
  for (Object* c : children_) c->RefreshActiveInHierarchy(now);
}

void Object::SetHitBox(HitLayer layer, Vec2 halfSize) {
  bool wasHittable = hitLayer != HitLayer::None;
  hitLayer = layer;
  hitHalfSize = halfSize;
  if (!wasHittable && layer != HitLayer::None) scene().RegisterHittable(this);
}

void Object::NotePlaced() {
  placedAt_ = ++Scene::placementEpoch_;
  TouchedObjects::Note(this);
}

void Object::AddBehaviour(std::unique_ptr<Behaviour> b, detail::ClassNumber type, uint32_t callbacks,
                          detail::UpdateRunner updates) {
  b->object_ = detail::WordOf(this);
  b->class_ = type;
  b->callbacks_ = static_cast<uint8_t>(callbacks);
  b->MarkActive(activeInHierarchy_);
  Behaviour* raw = b.get();
  behaviours_.push_back(std::move(b));
  scene().OnBehaviourAdded(raw, updates);
}

int Object::SendMessage(std::string_view name) {
  int received = 0;
  // Index loop: a receiver may add behaviours to this object.
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (behaviours_[i]->OnMessage(name)) ++received;
  return received;
}

void Object::Destroy() { scene().Destroy(this); }

// ---- Behaviour helpers that need the runtime ----

Scene& Behaviour::scene() const { return object()->scene(); }
Runtime& Behaviour::runtime() const { return object()->scene().runtime(); }


void Behaviour::Invoke(std::string name, double delay, std::function<void()> fn) {
  runtime().AddInvocation(this, std::move(name), delay, -1, std::move(fn));
}
void Behaviour::InvokeRepeating(std::string name, double delay, double period, std::function<void()> fn) {
  runtime().AddInvocation(this, std::move(name), delay, period, std::move(fn));
}
void Behaviour::CancelInvoke(std::string_view name) { runtime().CancelInvocation(this, name); }
bool Behaviour::IsInvoking(std::string_view name) const { return runtime().IsInvoking(this, name); }
void Behaviour::Log(std::string_view line) const { runtime().Log(line); }

}  // namespace tvx
