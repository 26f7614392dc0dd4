/*
 * Drives one scene frame by frame. Step moves the clocks on, then hands control in a fixed order
 * to queued input, fixed steps, invocations, updates and sequences, and a scene change asked for
 * meanwhile waits in pendingLoad_ until the end. Invocations, sequences, presses and the text
 * focus hold their objects through ObjRef, which is tested before use because callbacks can end
 * objects. Callbacks may also add to the lists being walked, so the loops go by index, work on
 * copies, or mark entries done and erase them after the walk.
 */
#include "platform/runtime.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/debug_log.h"
#include "platform/drawing.h"
#include "platform/http.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace tvx {

namespace {
// Scaled-time comparisons tolerate the rounding of summed frame times.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

Runtime::Runtime(Platform platform) : platform_(platform) {}

Runtime::~Runtime() {
  // Objects go before the invocations and sequences that refer to them.
  scene_.reset();
}

// The handlers run while scene_ is still set, so they can use scene(). release() then leaves
// scene_ null, which makes the reset in the destructor do nothing.
void Runtime::AbandonSceneAtExit() {
  if (scene_ == nullptr) return;
  scene_->CallEveryOnDestroy();
  static_cast<void>(scene_.release());  // left, on purpose, to the process's end
}

// Entries are never removed, so an index stays valid for the runtime's life. Two scenes may share
// a name; loading by name then finds the one registered first.
int Runtime::RegisterScene(std::string name, SceneBuilder build) {
  scenes_.push_back({std::move(name), std::move(build)});
  return static_cast<int>(scenes_.size() - 1);
}

// Records the request for Step to carry out. A second request in the same frame replaces the
// first.
void Runtime::LoadScene(int index) {
  assert(index >= 0 && index < sceneCount() && "no scene with this index");
  pendingLoad_ = index;
}

// An unknown name is logged and leaves a request made earlier in the frame standing.
void Runtime::LoadScene(std::string_view name) {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) {
      pendingLoad_ = static_cast<int>(i);
      return;
    }
  Log("No scene named " + std::string(name));
}

// Not for use from a frame's callbacks: BuildScene destroys the running scene and shortens the
// lists that RunInvocations and RunSequences are walking by index. Callbacks use LoadScene. The
// pending request is cleared first, so one made while the new scene is being built survives.
void Runtime::LoadSceneNow(int index) {
  pendingLoad_.reset();
  BuildScene(index);
}

// Replaces the scene. Touches and queued events carry over but presses do not, so a finger held
// across the load presses nothing in the new scene until it lifts and comes down again.
void Runtime::BuildScene(int index) {
  scene_.reset();  // every old object's OnDestroy, then the objects go
  presses_.clear();
  focusedInput_ = nullptr;
  // With the old scene gone its references are null, so this and the next erase drop what belonged
  // to it.
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](const auto& s) { return !s->owner; }),
                   sequences_.end());
  invocations_.erase(
      std::remove_if(invocations_.begin(), invocations_.end(), [](const Invocation& i) { return !i.owner; }),
      invocations_.end());
  // scene_ is set before the builder runs, so code that the builder calls already gets the new
  // scene from scene(). Awakening waits until the builder has returned.
  scene_ = std::make_unique<Scene>(*this, index, scenes_.at(index).name);
  scene_->building = true;
  scenes_.at(index).build(*scene_);
  scene_->building = false;
  scene_->FlushAwake();
}

void Runtime::Step(double dt) {
  assert(scene_ && "load a scene before stepping");
  ++frameCount_;
  unscaledDeltaTime_ = dt;
  unscaledTime_ += dt;
  // std::min would pass a NaN through, and time_ would then stay NaN for good. As an example, a dt
  // of 2 counts as 1/3, and at time scale 0.5 time_ moves on by 1/6.
  const double frameDelta = std::isnan(dt) ? 0 : std::min(dt, kMaxFrameDelta);
  deltaTime_ = frameDelta * timeScale_;
  time_ += deltaTime_;

  scene_->FlushStarts();
  ProcessInput();

  // Fixed steps due by scaled time; none while the time scale is 0.
  for (int steps = 0; fixedDeltaTime > 0 && fixedTime_ + fixedDeltaTime <= time_ + kTimeEpsilon; ++steps) {
    if (steps == kMaxCatchUpRuns) {
      fixedTime_ = time_;  // also ends a step too small to move the fixed clock at all
      break;
    }
    // What is left over carries to the next frame through the gap between fixedTime_ and time_.
    // From equal clocks, a frame of 0.05 with steps of 0.02 runs two and leaves 0.01 towards the
    // next.
    fixedTime_ += fixedDeltaTime;
    scene_->RunFixedUpdate();
  }
  RunInvocations();
  scene_->RunUpdate();
  RunSequences();
  scene_->RunLateUpdate();
  // Completions come before the destroy flush, so objects they destroy still go in this frame.
  if (platform_.http) platform_.http->DeliverCompleted();
  scene_->FlushDestroyed();
  EndFrameInput();
  if (platform_.log) platform_.log->Flush();
  if (pendingLoad_) {
    int index = *pendingLoad_;
    // Cleared before building, so a load requested by the new scene's builder or awakening is kept
    // for the end of the next frame instead of being wiped.
    pendingLoad_.reset();
    BuildScene(index);
  }
}

void Runtime::Log(std::string_view line) const {
  if (platform_.log) platform_.log->Write(line);
}

void Runtime::HttpGet(Object* owner, const std::string& url, std::function<void(const HttpResponse&)> done) {
  if (!platform_.http) {
    HttpResponse r;
    r.networkError = true;
    r.error = "no HTTP client";
    ObjRef ref(owner);
    // Still delivered on a later frame, like a real failure.
    Sequence s;
    // The zero wait matters: StartSequence runs leading steps at once, so without it `done` would
    // be called before HttpGet returns.
    s.Wait(0).Do([ref, r, done] {
      if (ref) done(r);
    });
    StartSequence(owner, std::move(s));
    return;
  }
  ObjRef ref(owner);
  platform_.http->Get(url, [ref, done = std::move(done)](const HttpResponse& r) {
    if (ref) done(r);
  });
}

// ---- invocations ----

void Runtime::AddInvocation(Behaviour* b, std::string name, double delay, double period,
                            std::function<void()> fn) {
  // `due` is a point in scaled time. A zero delay added before RunInvocations runs in the same
  // frame; one added by a running invocation waits for the next frame.
  invocations_.push_back({ObjRef(b->object()), b, std::move(name), time_ + delay, period, std::move(fn)});
}

// Marks every match and leaves the erasing to RunInvocations, whose loop may be what is calling
// this; an erase here would shift the entries under its index.
void Runtime::CancelInvocation(const Behaviour* b, std::string_view name) {
  for (auto& inv : invocations_)
    if (inv.behaviour == b && inv.name == name) inv.done = true;
}

bool Runtime::IsInvoking(const Behaviour* b, std::string_view name) const {
  for (const auto& inv : invocations_)
    if (!inv.done && inv.behaviour == b && inv.name == name && inv.owner) return true;
  return false;
}

void Runtime::RunInvocations() {
  // Fixed up front, so invocations added by the callbacks below wait for the next frame.
  const size_t n = invocations_.size();
  for (size_t i = 0; i < n; ++i) {
    // The vector may grow while an invocation runs: index, never hold references.
    if (invocations_[i].done) continue;
    if (!invocations_[i].owner) {
      invocations_[i].done = true;
      continue;
    }
    for (int runs = 0; !invocations_[i].done && invocations_[i].due <= time_ + kTimeEpsilon && invocations_[i].owner;
         ++runs) {
      if (runs == kMaxCatchUpRuns) {
        // Far behind (or a period too small to move `due`): skip to one period from now.
        invocations_[i].due = time_ + invocations_[i].period;
        break;
      }
      // An AddInvocation inside the call can reallocate the vector and move the stored function
      // while it runs; the local copy stays put.
      std::function<void()> fn = invocations_[i].fn;  // the call may cancel and erase nothing, but copy anyway
      // Updated before the call, so a one-shot already counts as finished inside its own callback
      // and can be queued again under the same name. A repeating one steps from its old due time
      // and keeps its rhythm: due 1.0, period 0.1 and time 1.25 give three runs, with 1.3 next.
      if (invocations_[i].period > 0) {
        invocations_[i].due += invocations_[i].period;
      } else {
        invocations_[i].done = true;
      }
      fn();
      if (invocations_[i].period <= 0) break;
    }
  }
  invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(),
                                    [](const Invocation& inv) { return inv.done || !inv.owner; }),
                     invocations_.end());
}

// ---- sequences ----

void Runtime::StartSequence(Object* owner, Sequence seq) {
  auto rs = std::make_unique<RunningSequence>();
  rs->owner = owner;
  rs->seq = std::move(seq);
  // Steps ahead of the first wait run here, inside the caller's call. A sequence without waits
  // finishes now and never enters the list.
  Advance(*rs);
  if (!rs->finished) sequences_.push_back(std::move(rs));
}

// Runs steps until it meets a wait or the end. `next` is left on the wait itself, and RunSequences
// moves past it once it is over.
void Runtime::Advance(RunningSequence& rs) {
  auto& items = rs.seq.items_;
  while (rs.next < items.size()) {
    auto& item = items[rs.next];
    if (item.kind == Sequence::Item::Kind::Do) {
      ++rs.next;
      auto step = item.step;  // the step may start other sequences
      step();
      continue;
    }
    // A wait: remember when it began; it is checked from the next frame on.
    rs.waitEnd = time_ + item.seconds;
    // A wait is timed from the frame that reaches it, so overshoot adds up. With frames of 0.3 s,
    // two waits of 1 s begun at 0 end at 1.2 and 2.4.
    rs.waitFrame = frameCount_;
    return;
  }
  rs.finished = true;
}

void Runtime::RunSequences() {
  const size_t n = sequences_.size();
  for (size_t i = 0; i < n; ++i) {
    // The reference survives growth of sequences_ during a step, because the vector holds pointers
    // and the sequence itself does not move.
    RunningSequence& rs = *sequences_[i];
    if (rs.finished) continue;
    if (!rs.owner) {
      rs.finished = true;
      continue;
    }
    // Keeps a sequence that began waiting in this frame, say from Update, from resuming before the
    // next one, even when its wait is zero.
    if (frameCount_ <= rs.waitFrame) continue;
    const auto& item = rs.seq.items_[rs.next];
    bool ready = item.kind == Sequence::Item::Kind::Wait ? time_ + kTimeEpsilon >= rs.waitEnd : item.ready();
    if (!ready) continue;
    ++rs.next;
    Advance(*sequences_[i]);
  }
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                  [](const auto& s) { return s->finished || !s->owner; }),
                   sequences_.end());
}

// ---- input ----

bool Runtime::GetKeyDown(Key k) const { return std::find(keysDown_.begin(), keysDown_.end(), k) != keysDown_.end(); }

// Removes every entry for the key, so two presses of it within one frame are taken together.
bool Runtime::TakeKeyDown(Key k) {
  const auto end = std::remove(keysDown_.begin(), keysDown_.end(), k);
  const bool down = end != keysDown_.end();
  keysDown_.erase(end, keysDown_.end());
  return down;
}

// Without a camera, screen pixels serve as world coordinates.
Vec3 Runtime::ScreenToWorld(Vec2 screen) const {
  if (Camera* cam = scene_ ? MainCamera(*scene_) : nullptr) return cam->ScreenToWorld(screen);
  return {screen.x, screen.y, 0};
}

// At 2 pixels per dp the mouse has 12 pixels and a finger 20.
float Runtime::DragThresholdPixels(int touchId) const {
  return (touchId == 0 ? kMouseDragThresholdDp : kTouchDragThresholdDp) * pixelsPerDp_;
}

float Runtime::PinReachPixels(int touchId) const {
  return (touchId == 0 ? kMousePinReachDp : kTouchPinReachDp) * pixelsPerDp_;
}

Object* Runtime::HitTestWorld(Vec2 screen) const { return HitTestWorld(screen, 0); }

Object* Runtime::HitTestWorld(Vec2 screen, float pinReachPixels) const {
  if (!scene_) return nullptr;
  Vec3 w = ScreenToWorld(screen);
  const Camera* cam = MainCamera(*scene_);
  Object* best = nullptr;
  Object* nearPin = nullptr;  // the nearest pin within reach, outside its box
  float nearPinDistance = pinReachPixels;
  for (const ObjRef& ref : scene_->hittables()) {
    Object* o = ref.get();
    if (!o || o->hitLayer == HitLayer::None || !o->activeInHierarchy() || o->destroyPending()) continue;
    Vec3 p = o->WorldPosition();
    Vec3 s = o->WorldScale();
    // The absolute value keeps mirrored objects hittable: half size 0.5 at scale -2 gives 1, where
    // -1 would make a box that holds no point. The box stays aligned to the axes, and its edges
    // count as inside.
    float hx = o->hitHalfSize.x * std::abs(s.x), hy = o->hitHalfSize.y * std::abs(s.y);
    if (w.x < p.x - hx || w.x > p.x + hx || w.y < p.y - hy || w.y > p.y + hy) {
      if (o->hitLayer == HitLayer::Pin && cam != nullptr && pinReachPixels > 0) {
        // Measured on the screen, not in the world, so the reach does not change with the zoom.
        const Vec2 at = cam->WorldToScreen(p);
        const float d = std::hypot(at.x - screen.x, at.y - screen.y);
        // A pin exactly at the reach still counts, and of two at the same distance the newer wins.
        if (d <= nearPinDistance && (!nearPin || d < nearPinDistance || o->id() > nearPin->id())) {
          nearPin = o;
          nearPinDistance = d;
        }
      }
      continue;
    }
    // Pins before bodies; among equals the newest, which is drawn on top.
    if (!best || o->hitLayer > best->hitLayer || (o->hitLayer == best->hitLayer && o->id() > best->id())) best = o;
  }
  // A point on a part's body stays the part's (it can be grabbed however small
  // it is drawn); around the parts a pin is found by its reach.
  if (best == nullptr && nearPin != nullptr) return nearPin;
  return best;
}

namespace {
// Depth-first over a UI tree; the last hit in drawing order is the topmost.
void HitUi(Object* o, Vec2 p, const Runtime& rt, Object*& best) {
  // Skips the whole subtree, as the clipping below does, so rows scrolled out of a list cannot be
  // hit. Children come after their parent and overwrite its hit.
  if (!o->activeInHierarchy()) return;
  if (o->Get<UiScrollList>() && !ScreenRectOf(o, rt).Contains(p)) return;  // clipped
  if ((o->Get<UiButton>() || o->Get<UiTextInput>()) && ScreenRectOf(o, rt).Contains(p)) best = o;
  else if (o->Get<UiPanel>() && o->Get<UiRect>() && ScreenRectOf(o, rt).Contains(p)) best = o;  // panels block
  for (Object* c : o->children()) HitUi(c, p, rt, best);
}
}  // namespace

// The result may also be a panel, which keeps the press from reaching the world behind it.
Object* Runtime::HitTestUi(Vec2 screen) const {
  if (!scene_) return nullptr;
  std::vector<Object*> canvases;
  for (const ObjRef& r : scene_->canvases())
    if (r) canvases.push_back(r.get());
  // Low sort orders come first, so a later canvas overwrites their hit. The stable sort lets scene
  // order decide between equals.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Object* a, Object* b) { return a->Get<UiCanvas>()->sortOrder < b->Get<UiCanvas>()->sortOrder; });
  Object* best = nullptr;
  for (Object* c : canvases) HitUi(c, screen, *this, best);
  return best;
}

void Runtime::ProcessInput() {
  std::vector<InputEvent> events;
  // Events pushed by the handlers below land in the emptied queue and wait for the next frame.
  events.swap(events_);
  for (auto& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::TouchDown: {
        // Taken before the touch is added. A touch that ended earlier in this frame still counts,
        // as it stays listed until EndFrameInput.
        bool first = touches_.empty();
        touches_.push_back({e.touchId, e.position, {}, TouchPhase::Began});
        if (!first) break;  // only a lone finger presses; two fingers are a gesture
        modifiers_ = e.modifiers;
        Press press{e.touchId, nullptr, nullptr, false, e.modifiers, e.position};
        Object* ui = HitTestUi(e.position);
        const PointerEvent pe{e.touchId, e.position, ScreenToWorld(e.position), e.modifiers};
        if (ui) {
          // The press keeps its target, so drags and the release go to it wherever the pointer has
          // moved.
          press.ui = ui;
          if (ui->Get<UiTextInput>()) focusedInput_ = ui;
          else focusedInput_ = nullptr;
          // A control may be dragged away (a palette entry onto the canvas).
          for (size_t i = 0; i < ui->behaviours().size(); ++i) ui->behaviours()[i]->OnPointerDown(pe);
        } else {
          focusedInput_ = nullptr;
          if (Object* hit = HitTestWorld(e.position, PinReachPixels(e.touchId))) {
            press.world = hit;
            for (size_t i = 0; i < hit->behaviours().size(); ++i) hit->behaviours()[i]->OnPointerDown(pe);
          } else {
            press.canvas = true;
            ToCanvasListeners(pe, [](Behaviour& b, const PointerEvent& p) { b.OnPointerDown(p); });
          }
        }
        presses_.push_back(press);
        break;
      }
      case InputEvent::Kind::TouchMove:
        for (auto& t : touches_)
          if (t.id == e.touchId && t.phase != TouchPhase::Ended) {
            // Adds up over the frame: moves from 10 to 13 to 18 leave a delta of 8.
            t.deltaPosition = t.deltaPosition + (e.position - t.position);
            t.position = e.position;
            // A touch that began in this frame keeps saying so, or Update would miss its start.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
          }
        break;
      case InputEvent::Kind::TouchUp: {
        for (auto& t : touches_)
          if (t.id == e.touchId) {
            t.deltaPosition = t.deltaPosition + (e.position - t.position);
            t.position = e.position;
            t.phase = TouchPhase::Ended;
          }
        for (auto it = presses_.begin(); it != presses_.end(); ++it) {
          if (it->touchId != e.touchId) continue;
          // Copied because the erase invalidates `it`; the break at the end of this block keeps
          // the loop from using it again.
          Press press = *it;
          presses_.erase(it);
          PointerEvent pe{e.touchId, e.position, ScreenToWorld(e.position), press.modifiers};
          // Once dragging, a press is no tap even if it returns to its start. With a threshold of
          // 12 pixels, a release 11 away is a tap and one 12 away is a late drag.
          pe.tap = !press.dragging && Distance(e.position, press.start) < DragThresholdPixels(e.touchId);
          // A press that went past the threshold within its last frame still
          // drags once, to where it was released.
          const bool lateDrag = !pe.tap && !press.dragging;
          if (Object* w = press.world.get()) {
            if (lateDrag && !w->destroyPending())
              for (size_t i = 0; i < w->behaviours().size(); ++i) w->behaviours()[i]->OnDrag(pe);
            // Asked again because the late drag may have destroyed the object.
            if (!w->destroyPending())
              for (size_t i = 0; i < w->behaviours().size(); ++i) w->behaviours()[i]->OnPointerUp(pe);
          }
          if (press.canvas) {
            if (lateDrag) ToCanvasListeners(pe, [](Behaviour& b, const PointerEvent& p) { b.OnDrag(p); });
            ToCanvasListeners(pe, [](Behaviour& b, const PointerEvent& p) { b.OnPointerUp(p); });
          }
          if (Object* ui = press.ui.get(); ui && !ui->destroyPending()) {
            if (lateDrag)
              for (size_t i = 0; i < ui->behaviours().size(); ++i) ui->behaviours()[i]->OnDrag(pe);
            for (size_t i = 0; i < ui->behaviours().size(); ++i) ui->behaviours()[i]->OnPointerUp(pe);
          }
          // Looked up afresh, since the handlers above may have ended the object. The click
          // depends on the button being topmost at the release point, not on the tap flag, so a
          // press that wandered and came back still clicks.
          if (Object* ui = press.ui.get())
            if (auto* button = ui->Get<UiButton>(); button && HitTestUi(e.position) == ui) button->Click();
          break;
        }
        break;
      }
      case InputEvent::Kind::KeyDown:
        // Recorded even while a text input has the focus, so GetKeyDown sees the keys typed there
        // too.
        keysDown_.push_back(e.key);
        modifiers_ = e.modifiers;
        if (Object* in = focusedInput_.get()) {
          if (auto* input = in->Get<UiTextInput>()) {
            if (e.key == Key::Backspace) input->Backspace();
            if (e.key == Key::Enter) focusedInput_ = nullptr;
          }
        }
        break;
      case InputEvent::Kind::Text:
        if (Object* in = focusedInput_.get())
          if (auto* input = in->Get<UiTextInput>()) input->Type(e.text);
        break;
      case InputEvent::Kind::Scroll:
        break;  // the front end scrolls lists and zooms the camera itself
    }
  }
  // Objects being pressed get a drag every frame, from the frame the pointer
  // first moved past the drag threshold until the finger lifts.
  for (size_t k = 0; k < presses_.size(); ++k) {
    const Press p = presses_[k];  // a handler may press or release: copy, index
    Object* w = p.world.get();
    // A press has one target: the UI object, the world object or the canvas listeners.
    if (Object* ui = p.ui.get()) w = ui;
    if (!p.canvas && (!w || w->destroyPending())) continue;
    Vec2 pos{};
    for (const auto& t : touches_)
      if (t.id == p.touchId) pos = t.position;
    if (!p.dragging) {
      if (Distance(pos, p.start) < DragThresholdPixels(p.touchId)) continue;
      // Set in the list and not in the copy, because it must last until the finger lifts. From
      // then on the threshold is not checked again.
      presses_[k].dragging = true;
    }
    const PointerEvent pe{p.touchId, pos, ScreenToWorld(pos), p.modifiers};
    if (p.canvas) {
      ToCanvasListeners(pe, [](Behaviour& b, const PointerEvent& e) { b.OnDrag(e); });
      continue;
    }
    for (size_t i = 0; i < w->behaviours().size(); ++i) w->behaviours()[i]->OnDrag(pe);
  }
}

template <class Call>
void Runtime::ToCanvasListeners(const PointerEvent& pe, Call call) {
  if (!scene_) return;
  const std::vector<ObjRef> listeners = scene_->canvasListeners();  // a handler may register another
  for (const ObjRef& ref : listeners) {
    Object* o = ref.get();
    if (o == nullptr || o->destroyPending() || !o->activeInHierarchy()) continue;
    for (size_t i = 0; i < o->behaviours().size(); ++i) call(*o->behaviours()[i], pe);
  }
}

// Runs after Update and LateUpdate, so both see this frame's keys and ended touches. Touches still
// held start the next frame with no movement.
void Runtime::EndFrameInput() {
  keysDown_.clear();
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                 touches_.end());
  for (auto& t : touches_) {
    t.deltaPosition = {};
    t.phase = TouchPhase::Stationary;
  }
}

}  // namespace tvx
