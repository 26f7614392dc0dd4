#include "platform/scene.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <stdexcept>

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/drawing.h"
#include "platform/watched.h"

namespace tvx {

Scene::Scene(Runtime& runtime, int index, std::string name)
    : runtime_(runtime), index_(index), name_(std::move(name)) {
  // Tag number 0, the empty tag every object starts with, is listed before this
  // scene makes its first object (so no object need ask on its own).
  Object::TagNumber({});
  for (uint16_t n = 1; n < detail::kMaxScenes; ++n) {
    if (detail::g_sceneByNumber[n] != nullptr) continue;
    detail::g_sceneByNumber[n] = this;
    number_ = n;
    return;
  }
  throw std::length_error("more scenes at once than objects can name");
}

Scene::~Scene() {
  // Unloading: every object's OnDestroy, then every object goes.
  const std::vector<Object*> roots = CallEveryOnDestroy();
  for (Object* r : roots) DeleteSubtree(r);
  // Its objects went without a note each: no reader may follow an address listed before.
  TouchedObjects::Forget();
  detail::g_sceneByNumber[number_] = nullptr;
}

std::vector<Object*> Scene::CallEveryOnDestroy() {
  tearingDown_ = true;
  std::vector<Object*> roots(roots_.begin(), roots_.end());
  for (Object* r : roots) CallOnDestroy(r);
  return roots;
}

// ---- indexes ----

uint64_t Scene::IndexKey(const Object* o) { return o->id() << 20; }

Scene::Items::iterator Scene::IndexEntry(Items& items, const Object* o) {
  auto it = std::lower_bound(items.begin(), items.end(), IndexKey(o),
                             [](const auto& e, uint64_t key) { return e.first < key; });
  if (it != items.end() && it->second == o) return it;
  if (!o->tagPlaced_) return items.end();
  return std::find_if(items.begin(), items.end(), [o](const auto& e) { return e.second == o; });
}

const std::string* Scene::IndexInsert(Index& index, std::string_view key, Object* o) {
  Index::Recent& recent = index.recent[Index::RecentSlot(key)];
  Bucket* found = recent.key != nullptr && *recent.key == key ? recent.bucket : nullptr;
  const std::string* copy = recent.key;
  if (found == nullptr) {
    // One lookup: most names are short enough that the key costs no allocation.
    auto [bit, added] = index.map.try_emplace(std::string(key));
    found = &bit->second;
    if (!added && found->live == 0) --index.emptyBuckets;
    copy = &bit->first;
    recent = {copy, found};
  } else if (found->live == 0) {
    --index.emptyBuckets;
  }
  Bucket& b = *found;
  auto& items = b.items;
  if (b.live == 0) b.listed = true;  // an empty bucket's list is whole
  if (b.listed && b.live > 0 && !b.lookedUp && !index.listsShared) {
    // A second object takes a name nobody has looked up: the list goes.
    items.ClearAndFree();
    b.listed = false;
  }
  if (!b.listed) {
    ++b.live;
    return copy;
  }
  const uint64_t at = IndexKey(o);
  if (items.empty() || items.back().first < at) {
    items.push_back({at, o});
  } else {
    auto it = std::lower_bound(items.begin(), items.end(), at,
                               [](const auto& e, uint64_t k) { return e.first < k; });
    if (it != items.end() && it->first == at)
      it->second = o;
    else
      items.insert(it, {at, o});
  }
  ++b.live;
  return copy;
}

void Scene::IndexRemove(Index& index, const std::string& key, Object* o) {
  auto bit = index.map.find(key);
  if (bit == index.map.end()) return;
  Bucket& b = bit->second;
  auto& items = b.items;
  if (!b.listed) {
    if (--b.live == 0) {
      b.listed = true;
      ++index.emptyBuckets;
    }
    return;
  }
  auto it = IndexEntry(items, o);
  if (it == items.end() || it->second == nullptr) return;
  it->second = nullptr;
  if (--b.live == 0) {
    items.clear();
    ++index.emptyBuckets;
    return;
  }
  // Removed entries are dropped once they outnumber the live ones.
  if (items.size() > 16 && items.size() - b.live > b.live)
    items.EraseIf([](const auto& e) { return e.second == nullptr; });
}

void Scene::SweepEmptyBuckets(Index& index) {
  if (freeing_ || index.emptyBuckets <= 64 || 2 * index.emptyBuckets <= index.map.size()) return;
  std::erase_if(index.map, [](const auto& entry) { return entry.second.live == 0; });
  index.recent.fill({});
  index.emptyBuckets = 0;
}

bool Scene::MoveInTagList(Object* o, const Object* before) {
  if (o == nullptr || before == nullptr || o == before || o->tag().empty() || o->tag_ != before->tag_)
    return false;
  auto bit = tags_.map.find(o->tag());
  if (bit == tags_.map.end()) return false;
  Items& items = bit->second.items;
  const auto from = IndexEntry(items, o);
  if (from == items.end()) return false;
  const std::pair<uint64_t, Object*> entry = *from;
  items.erase(from);
  const auto putBack = [&] {
    items.insert(std::lower_bound(items.begin(), items.end(), entry,
                                  [](const auto& e, const auto& x) { return e.first < x.first; }),
                 entry);
    return false;
  };
  auto to = IndexEntry(items, before);
  if (to == items.end()) return putBack();
  // Removed entries just before `before` give up their keys, so that putting
  // objects back between the same two neighbours again and again finds room.
  while (to != items.begin() && std::prev(to)->second == nullptr) to = items.erase(std::prev(to));
  const uint64_t low = to == items.begin() ? 0 : std::prev(to)->first;
  if (to->first - low < 2) return putBack();
  items.insert(to, {low + (to->first - low) / 2, o});
  o->tagPlaced_ = true;
  return true;
}

Object* Scene::IndexFirst(const Bucket* bucket) {
  if (bucket == nullptr) return nullptr;
  for (const auto& e : bucket->items)
    if (e.second) return e.second;
  return nullptr;
}

void Scene::IndexAll(const Bucket* bucket, std::vector<Object*>& out) {
  if (bucket == nullptr) return;
  out.reserve(out.size() + bucket->live);
  for (const auto& e : bucket->items)
    if (e.second) out.push_back(e.second);
}

const Scene::Bucket* Scene::ListedBucket(Index& index, std::string_view key) const {
  auto bit = index.map.find(key);
  if (bit == index.map.end()) return nullptr;
  Bucket& b = bit->second;
  b.lookedUp = true;
  if (!b.listed) ListFromScene(&bit->first, b);
  return &b;
}

// Every object of the scene under `key` (objects point at the index's copy of
// their name), in creation order. Objects collected for deletion have left the
// index already and are left out.
void Scene::ListFromScene(const std::string* key, Bucket& bucket) const {
  std::vector<std::pair<uint64_t, Object*>> found;
  found.reserve(bucket.live);
  std::vector<Object*> stack(roots_.begin(), roots_.end());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (o->doomed_) continue;
    if (o->name_ == key) found.push_back({IndexKey(o), o});
    for (Object* c : o->children_) stack.push_back(c);
  }
  assert(found.size() == bucket.live && "the count of a name without a list went astray");
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  bucket.items.clear();
  bucket.items.reserve(found.size());
  for (const auto& e : found) bucket.items.push_back(e);
  bucket.listed = true;
}

Object* Scene::Find(std::string_view name) const { return IndexFirst(ListedBucket(names_, name)); }

std::vector<Object*> Scene::FindAllByName(std::string_view name) const {
  std::vector<Object*> out;
  IndexAll(ListedBucket(names_, name), out);
  return out;
}

Object* Scene::FindWithTag(std::string_view tag) const {
  auto bit = tags_.find(tag);
  return IndexFirst(bit == tags_.end() ? nullptr : &bit->second);
}

std::vector<Object*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  auto bit = tags_.find(tag);
  IndexAll(bit == tags_.end() ? nullptr : &bit->second, out);
  return out;
}

size_t Scene::CountWithTag(std::string_view tag) const {
  auto it = tags_.find(tag);
  return it == tags_.end() ? 0 : it->second.live;
}

Object* Scene::FindPath(std::string_view path) const {
  if (path.empty()) return nullptr;
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  const Bucket* bucket = ListedBucket(names_, parts[0]);
  if (bucket == nullptr) return nullptr;
  for (const auto& e : bucket->items) {
    Object* o = e.second;
    for (size_t i = 1; o && i < parts.size(); ++i) o = o->FindChild(parts[i]);
    if (o) return o;
  }
  return nullptr;
}

void Scene::Rename(Object* o, std::string name) {
  IndexRemove(names_, *o->name_, o);
  o->name_ = IndexInsert(names_, name, o);
  SweepEmptyBuckets(names_);
}

void Scene::Retag(Object* o, std::string tag) {
  if (!o->tag().empty()) IndexRemove(tags_, o->tag(), o);
  o->tag_ = Object::TagNumber(std::move(tag));
  if (!o->tag().empty()) IndexInsert(tags_, o->tag(), o);
  SweepEmptyBuckets(tags_);
}

// ---- objects ----

Object* Scene::CreateObject(std::string name, Object* parent) {
  Object* o = new Object(this);
  ++objectCount_;
  o->name_ = IndexInsert(names_, name, o);
  o->parent_ = detail::WordOf(parent);
  if (parent) {
    parent->children_.push_back(o);
    o->activeInHierarchy_ = parent->activeInHierarchy_;  // no behaviours yet
  } else {
    roots_.push_back(o);
  }
  return o;
}

void Scene::DetachFromParent(Object* o) {
  auto& list = o->parent() ? o->parent()->children_ : roots_;
  auto it = std::find(list.begin(), list.end(), o);
  if (it != list.end()) list.erase(it);
  o->parent_ = {};
}

void Scene::Destroy(Object* o) {
  if (!o || o->destroyPending_ || tearingDown_) return;
  std::vector<Object*> stack{o};
  while (!stack.empty()) {
    Object* x = stack.back();
    stack.pop_back();
    x->destroyPending_ = true;
    TouchedObjects::Note(x, TouchedAs::kGone);
    for (Object* c : x->children_) stack.push_back(c);
  }
  destroyQueue_.push_back(o);
  if (WatchedEdits::scopes > 0) namedDestroys_.push_back(o);
}

void Scene::CallOnDestroy(Object* o) {
  for (size_t i = 0; i < o->behaviours_.size(); ++i) {
    Behaviour* b = o->behaviours_[i].get();
    if (b->callbacks_ & kCbOnDestroy) b->OnDestroy();
  }
  for (size_t i = 0; i < o->children_.size(); ++i) CallOnDestroy(o->children_[i]);
}

void Scene::DeleteSubtree(Object* o) {
  std::vector<Object*> doomed;
  CollectSubtree(o, doomed);
  for (Object* x : doomed) delete x;
}

void Scene::CollectSubtree(Object* o, std::vector<Object*>& doomed) {
  o->doomed_ = true;
  doomed.push_back(o);
  // A child destroyed on its own in this flush was collected already.
  for (Object* c : o->children_)
    if (!c->doomed_) CollectSubtree(c, doomed);
  if (!tearingDown_) {
    IndexRemove(names_, *o->name_, o);
    if (!o->tag().empty()) IndexRemove(tags_, o->tag(), o);
    for (auto& b : o->behaviours_) {
      b->dead_ = true;
      died_.push_back(b.get());
    }
    anyDied_ = true;
    // Whatever pointed at it reads differently now.
    if (collectingNamed_) WatchedEdits::NoteNamed();
    else WatchedEdits::Note();
    TouchedObjects::Note(o, TouchedAs::kFreed);
  }
  --objectCount_;
}

void Scene::FlushDestroyed() {
  std::vector<Object*> doomed;
  freeing_ = true;
  while (!destroyQueue_.empty()) {
    std::vector<ObjRef> queue;
    queue.swap(destroyQueue_);
    for (const ObjRef& ref : queue)
      if (Object* o = ref.get()) CallOnDestroy(o);
    // Each destroyed object leaves its parent's list; the lists are swept once
    // each, so destroying many children of one parent costs one pass, not one
    // search per child.
    std::vector<Object*> leaving;
    std::vector<Object*> parents;
    bool fromRoots = false;
    for (const ObjRef& ref : queue) {
      Object* o = ref.get();
      if (!o || o->doomed_) continue;  // gone with an ancestor already
      if (o->parent() != nullptr)
        parents.push_back(o->parent());
      else
        fromRoots = true;
      leaving.push_back(o);
      collectingNamed_ = std::find(namedDestroys_.begin(), namedDestroys_.end(), o) != namedDestroys_.end();
      CollectSubtree(o, doomed);
      collectingNamed_ = false;
    }
    const auto gone = [](const Object* c) { return c->doomed_; };
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (Object* p : parents) p->children_.EraseIf(gone);
    if (fromRoots) roots_.EraseIf(gone);
    for (Object* o : leaving) o->parent_ = {};
  }
  namedDestroys_.clear();
  // The callback lists drop dead behaviours before the behaviours are freed.
  if (anyDied_) CompactLists();
  for (Object* o : doomed) delete o;
  freeing_ = false;
  SweepEmptyBuckets(names_);
  SweepEmptyBuckets(tags_);
}

namespace {
// Takes b out of list, looking for it by address from the back (the newest
// behaviours, which edits most often remove, sit there); false if it is not there.
bool EraseByAddress(std::vector<Behaviour*>& list, const Behaviour* b) {
  const auto it = std::find(list.rbegin(), list.rend(), b);
  if (it == list.rend()) return false;
  list.erase(std::next(it).base());
  return true;
}
}  // namespace

void Scene::CompactLists() {
  // An edit kills a handful of behaviours (a wire's, a part's) among hundreds of
  // thousands: each is looked for by address in the lists its callbacks put it
  // in, which reads no behaviour. Many deaths sweep every list once instead.
  constexpr size_t kFewDeaths = 64;
  if (died_.size() <= kFewDeaths) {
    for (Behaviour* b : died_) {
      const uint32_t cb = b->callbacks_;
      if (cb & kCbUpdate) {
        const auto it = updateListOf_.find(b->typeId());
        // One woken alone is in both lists.
        if (it != updateListOf_.end() && (!EraseByAddress(it->second->items, b) || (b->sleepBits() & Behaviour::kListed)))
          EraseByAddress(it->second->sleeping, b);
      }
      if (cb & kCbFixedUpdate) EraseByAddress(fixedUpdates_, b);
      if (cb & kCbLateUpdate) EraseByAddress(lateUpdates_, b);
      if (cb & kCbAwake) EraseByAddress(pendingAwake_, b);
      if (cb & kCbStart) EraseByAddress(pendingStart_, b);
    }
  } else {
    auto dead = [](Behaviour* b) { return b->dead_; };
    for (auto* list : {&fixedUpdates_, &lateUpdates_, &pendingAwake_, &pendingStart_})
      list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
    for (auto& list : updates_) {
      std::erase_if(list->items, dead);
      std::erase_if(list->sleeping, dead);
    }
  }
  died_.clear();
  auto gone = [](const ObjRef& r) { return !r; };
  hittables_.erase(std::remove_if(hittables_.begin(), hittables_.end(), gone), hittables_.end());
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(), gone), canvases_.end());
  canvasListeners_.erase(std::remove_if(canvasListeners_.begin(), canvasListeners_.end(), gone),
                         canvasListeners_.end());
  anyDied_ = false;
}

// ---- callbacks ----

void Scene::OnBehaviourAdded(Behaviour* b, detail::UpdateRunner updates) {
  uint32_t cb = b->callbacks_;
  if (cb & kCbAwake) pendingAwake_.push_back(b);
  if (cb & kCbStart)
    pendingStart_.push_back(b);
  else
    b->started_ = true;
  if (cb & kCbUpdate) {
    const detail::ClassNumber number = b->class_;
    if (number >= updateListByClass_.size()) updateListByClass_.resize(number + 1, nullptr);
    UpdateList*& byClass = updateListByClass_[number];
    if (byClass == nullptr) {
      const TypeId type = b->typeId();
      UpdateList*& list = updateListOf_[type];
      if (list == nullptr) {
        list = updates_.emplace_back(new UpdateList).get();
        list->type = type;
        list->run = updates;
        list->touchRule = TouchWakeRuleOf(type);
      }
      byClass = list;
    }
    byClass->items.push_back(b);
  }
  if (cb & kCbFixedUpdate) fixedUpdates_.push_back(b);
  if (cb & kCbLateUpdate) lateUpdates_.push_back(b);
}

void Scene::FlushAwake() {
  if (building || pendingAwake_.empty()) return;
  // Awake may create objects whose behaviours join the queue: take it in rounds.
  // An Awake that instantiates flushes again inside this loop: that inner flush
  // finds no spare buffer (this one holds it) and uses its own.
  std::vector<Behaviour*> batch = std::move(spareAwakeBatch_);
  spareAwakeBatch_.clear();
  while (!pendingAwake_.empty()) {
    batch.clear();
    batch.swap(pendingAwake_);
    for (Behaviour* b : batch)
      if (!b->dead_) b->Awake();
  }
  batch.clear();
  if (batch.capacity() > spareAwakeBatch_.capacity()) spareAwakeBatch_.swap(batch);
}

void Scene::FlushStarts() {
  FlushAwake();
  std::vector<Behaviour*> deferred;  // Start waits until the object is active
  while (!pendingStart_.empty()) {
    std::vector<Behaviour*> batch;
    batch.swap(pendingStart_);
    for (Behaviour* b : batch) {
      if (b->dead_) continue;
      if (!b->object()->activeInHierarchy()) {
        deferred.push_back(b);
        continue;
      }
      b->started_ = true;
      b->Start();
    }
    FlushAwake();  // objects made by Start are awake before this flush ends
  }
  pendingStart_.swap(deferred);
}

namespace {
template <class Fn>
void RunList(std::vector<Behaviour*>& list, Fn call) {
  // Behaviours added during the pass start next time: iterate the size at entry.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    if (b->activeAndEnabled()) call(b);
  }
}
}  // namespace

void Scene::RunUpdate() {
  FlushStarts();
  // Sizes at entry for every list, classes that first appear during the pass
  // included (they have none): what an Update adds runs from the next frame.
  const size_t lists = updates_.size();
  for (size_t k = 0; k < lists; ++k) {
    WakeIfChanged(*updates_[k]);
    updates_[k]->sizeAtPass = updates_[k]->items.size();
  }
  for (size_t k = 0; k < lists; ++k) {
    UpdateList& list = *updates_[k];
    const Marks at = MarksNow();
    if (list.run(list.items, list.sizeAtPass)) PutToSleep(list, at);
  }
  FlushAwake();  // objects made during Update are awake now and start next frame
}

Scene::Marks Scene::MarksNow() {
  return {WatchedEdits::count, placementEpoch_, SpriteIdEdits::claimed, TouchedObjects::total};
}

namespace {
std::vector<std::pair<TypeId, Scene::TouchWakeRule>>& TouchWakeRules() {
  static std::vector<std::pair<TypeId, Scene::TouchWakeRule>> rules;
  return rules;
}
}  // namespace

bool Scene::SetTouchWakeRule(TypeId type, TouchWakeRule rule) {
  TouchWakeRules().emplace_back(type, rule);
  return true;
}

Scene::TouchWakeRule Scene::TouchWakeRuleOf(TypeId type) {
  for (const auto& [t, rule] : TouchWakeRules())
    if (t == type) return rule;
  return nullptr;
}

void Scene::WakeIfChanged(UpdateList& list) const {
  if (list.sleeping.empty()) return;
  const Marks now = MarksNow();
  const bool changed = list.sleptEdits != now.edits ||
                       ((list.wakeOn & Behaviour::kOnPlacements) && list.sleptPlacement != now.placement) ||
                       ((list.wakeOn & Behaviour::kOnClaimedSprites) && list.sleptSprites != now.sprites);
  if (!changed) return;
  if (list.touchRule != nullptr && WakeTouched(list, now, *this)) return;
  for (Behaviour* b : list.sleeping) {
    const bool asleep = b->sleepy();  // else woken alone, and in the items already
    b->SetSleepBits(0);
    if (asleep) list.items.push_back(b);
  }
  list.wakeOn = 0;
  list.sleeping.clear();
}

bool Scene::WakeTouched(UpdateList& list, Marks now, const Scene& self) {
  // Every change since the list slept must have named what it touched: no
  // write outside a TouchScope, no claimed sprite either, and all still listed.
  if (list.sleptEdits == ~uint64_t{0} || WatchedEdits::blindAt > list.sleptEdits) return false;
  if ((list.wakeOn & Behaviour::kOnClaimedSprites) && SpriteIdEdits::claimedBlindAt > list.sleptSprites)
    return false;
  constexpr size_t kFewTouches = 256;  // beyond that, waking every sleeper is as cheap
  struct Touched {
    const void* object;
    uint8_t hows;  // 1 << TouchedAs of each note
    bool gone;     // the latest note: marked for destruction or destroyed
  };
  std::vector<Touched> touched;
  bool few = true;
  const bool listed = TouchedObjects::Since(list.sleptTouches, [&](const void* o, TouchedAs how) {
    if (!few) return;
    for (Touched& t : touched)
      if (t.object == o) {
        t.hows |= static_cast<uint8_t>(1u << static_cast<unsigned>(how));
        t.gone = how == TouchedAs::kGone || how == TouchedAs::kFreed;
        return;
      }
    if (touched.size() == kFewTouches) few = false;
    else
      touched.push_back({o, static_cast<uint8_t>(1u << static_cast<unsigned>(how)),
                         how == TouchedAs::kGone || how == TouchedAs::kFreed});
  });
  if (!listed || !few) return false;
  std::vector<Behaviour*> wake;
  std::vector<const Object*> also;
  const auto wakeOn = [&](const Object* o) {
    for (const auto& b : o->behaviours_)
      if (b->typeId() == list.type && (b->sleepBits() & Behaviour::kListed) && b->sleepy()) wake.push_back(b.get());
  };
  for (const Touched& t : touched) {
    if (t.gone) continue;  // its address is not followed; it is going, or went
    const auto* o = static_cast<const Object*>(t.object);
    if (o->sceneNumber_ != self.number_) continue;  // another scene's: its own lists wake it
    bool own = false;
    // Gone and freed notes here were another object's at the same address.
    for (unsigned how = 0; how <= static_cast<unsigned>(TouchedAs::kWritten); ++how) {
      if (!(t.hows & (1u << how))) continue;
      const TouchWake w = list.touchRule(*o, static_cast<TouchedAs>(how), also);
      if (w == TouchWake::kAll) return false;
      own |= w == TouchWake::kOwn;
    }
    if (own) wakeOn(o);
  }
  for (const Object* o : also)
    if (o->sceneNumber_ == self.number_) wakeOn(o);
  for (Behaviour* b : wake) {
    if (!b->sleepy()) continue;  // named twice: woken already
    b->SetSleepBits(Behaviour::kListed);
    list.items.push_back(b);
  }
  list.sleptEdits = now.edits;
  list.sleptPlacement = now.placement;
  list.sleptSprites = now.sprites;
  list.sleptTouches = now.touches;
  return true;
}

void Scene::PutToSleep(UpdateList& list, Marks at) {
  // Sleepers found in this pass join those already asleep, which no change has
  // woken since they fell asleep.
  if (list.sleeping.empty()) {
    list.sleptEdits = at.edits;
    list.sleptPlacement = at.placement;
    list.sleptSprites = at.sprites;
    list.sleptTouches = at.touches;
  } else if (list.sleptEdits != at.edits || list.sleptPlacement != at.placement || list.sleptSprites != at.sprites) {
    // Something changed between the frame's start and this pass: the older
    // sleepers have not seen it, so next frame wakes them all; or, for a class
    // that wakes by what was touched, those touched since the older marks.
    if (list.touchRule == nullptr) list.sleptEdits = ~uint64_t{0};
  }
  const size_t n = list.sizeAtPass;
  size_t kept = 0;
  for (size_t i = 0; i < list.items.size(); ++i) {
    Behaviour* b = list.items[i];
    if (i < n && b->sleepy()) {
      list.wakeOn |= b->sleepBits() & ~Behaviour::kListed;
      if (!(b->sleepBits() & Behaviour::kListed)) {
        b->SetSleepBits(b->sleepBits() | Behaviour::kListed);
        list.sleeping.push_back(b);
      }
    } else
      list.items[kept++] = b;
  }
  list.items.resize(kept);
}

void Scene::RunFixedUpdate() {
  FlushStarts();
  RunList(fixedUpdates_, [](Behaviour* b) {
    if (b->started_) b->FixedUpdate();
  });
}

void Scene::RunLateUpdate() {
  FlushAwake();
  RunList(lateUpdates_, [](Behaviour* b) {
    if (b->started_) b->LateUpdate();
  });
}

}  // namespace tvx
