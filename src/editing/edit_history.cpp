#include "editing/edit_history.h"

#include "names/app_names.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/watched.h"
#include "storage/project_builder.h"

namespace tvx {

EditHistory* EditHistoryOf(const Scene& scene) {
  Object* holder = scene.Find(kEditHistoryObjectName);
  return holder != nullptr ? holder->Get<EditHistory>() : nullptr;
}

EditHistory::Signature EditHistory::Now() const {
  Signature s;
  s.edits = WatchedEdits::count;
  s.placement = Scene::placementEpoch();
  s.builds = ProjectBuilder::builds;
  const Object* project = scene().FindWithTag(kProjectTag);
  s.components = project != nullptr ? project->childCount() : 0;
  s.wires = scene().CountWithTag(kLineTag);
  return s;
}

bool EditHistory::PressDown() const {
  for (const Touch& t : runtime().touches())
    if (t.phase != TouchPhase::Ended) return true;
  return false;
}

void EditHistory::Reset() {
  undo_.clear();
  redo_.clear();
  bytes_ = 0;
  CaptureCompact(scene(), current_, nullptr, nullptr, &memo_);
  captured_ = current_;  // the next capture starts from this one
  seen_ = Now();
  changed_ = false;
}

void EditHistory::Start() { Reset(); }

std::optional<EditHistory::Capture> EditHistory::CaptureNow() {
  // The next capture starts from this one either way, as from any other.
  if (!CaptureTouched(scene(), captured_, memo_)) return std::nullopt;
  return Capture{&captured_, &memo_};
}

void EditHistory::Update() {
  if (runtime().TakeKeyDown(Key::Undo)) Undo();
  if (runtime().TakeKeyDown(Key::Redo)) Redo();
  const Signature now = Now();
  if (now.builds != seen_.builds) {
    // A load: what it built is where the history begins.
    if (!PressDown()) Reset();
    return;
  }
  if (!(now == seen_)) {
    seen_ = now;
    changed_ = true;
  } else if (!changed_ && memo_.touches != CaptureMemo::kNoMark && !scene().HasPendingDestroy()) {
    // Nothing a capture reads has changed since the last one (every change to
    // the circuit moves the signature; a part marked for destruction does not
    // until it goes, hence the queue), so the next capture need only look at
    // what is touched from here: a frame that touches many objects without
    // changing the circuit (every pin's picture after a load or a mode change)
    // does not make it read everything again.
    memo_.touches = TouchedObjects::total;
  }
  if (changed_ && !PressDown()) Commit();
}

void EditHistory::Commit() {
  changed_ = false;
  seen_ = Now();
  if (!CaptureTouched(scene(), captured_, memo_) || captured_ == current_) return;
  // Stored backwards, from the new circuit to the old, so applying it to current_ gives the step
  // before.
  undo_.push_back(ChangeBetween(captured_, current_));
  bytes_ += undo_.back().bytes();
  for (const CircuitChange& c : redo_) bytes_ -= c.bytes();
  redo_.clear();
  current_ = captured_;
  Trim();
}

void EditHistory::Trim() {
  // Steps go from the front because each change applies to the circuit its newer neighbour yields,
  // so no other step depends on the oldest.
  while (!undo_.empty() && (undo_.size() + redo_.size() > kMaxSteps || bytes_ > kMaxBytes)) {
    bytes_ -= undo_.front().bytes();
    undo_.pop_front();
  }
}

bool EditHistory::Step(std::deque<CircuitChange>& from, std::deque<CircuitChange>& to) {
  if (PressDown() || templates == nullptr) return false;
  if (changed_) Commit();
  if (from.empty()) return false;
  CompactCircuit target = Applied(current_, from.back());
  bytes_ -= from.back().bytes();
  from.pop_back();
  // What is on the workspace now is what the other direction comes back from.
  CompactCircuit before = std::move(current_);
  if (RestoreCircuit(scene(), *templates, target, captured_, memo_)) {
    current_ = std::move(target);
  } else {
    CaptureTouched(scene(), captured_, memo_);  // the full capture where it cannot vouch
    current_ = captured_;
    // The steps further this way were taken against `target`: take the next one
    // against what the workspace holds instead.
    if (!from.empty()) {
      const CompactCircuit next = Applied(target, from.back());
      bytes_ -= from.back().bytes();
      from.back() = ChangeBetween(current_, next);
      bytes_ += from.back().bytes();
    }
  }
  to.push_back(ChangeBetween(current_, before));
  bytes_ += to.back().bytes();
  seen_ = Now();
  changed_ = false;
  if (onRestored) onRestored();
  return true;
}

bool EditHistory::Undo() { return Step(undo_, redo_); }

bool EditHistory::Redo() { return Step(redo_, undo_); }

}  // namespace tvx
