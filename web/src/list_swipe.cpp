#include "list_swipe.h"

#include <cmath>

#include "frontend/input_mapper.h"
#include "frontend/ui_walk.h"
#include "platform/runtime.h"

namespace tvx {

namespace {
// How far (window units) a finger moves before a press on a list becomes a swipe.
constexpr float kSwipeSlop = 8.0f;

Vec2 FingerAt(const SDL_TouchFingerEvent& f, const ViewSize& view) {
  return {f.x * static_cast<float>(view.drawableW), (1.0f - f.y) * static_cast<float>(view.drawableH)};
}
}  // namespace

void ListSwipe::TakeDeferred(std::vector<SDL_Event>& out) {
  out.insert(out.end(), deferred_.begin(), deferred_.end());
  deferred_.clear();
}

void ListSwipe::Filter(const SDL_Event& e, const Runtime& rt, const ViewSize& view, std::vector<SDL_Event>& out) {
  if (e.type != SDL_FINGERDOWN && e.type != SDL_FINGERMOTION && e.type != SDL_FINGERUP) {
    out.push_back(e);
    return;
  }
  const Vec2 p = FingerAt(e.tfinger, view);
  const bool held = holding_ && e.tfinger.fingerId == finger_;

  if (e.type == SDL_FINGERDOWN) {
    ++fingersDown_;
    if (holding_) {
      // A second finger: whatever the first one was doing, it is a gesture of the app.
      if (!scrolling_) out.push_back(down_);
      holding_ = scrolling_ = false;
      out.push_back(e);
      return;
    }
    Object* list = fingersDown_ == 1 ? ScrollListAt(rt, p) : nullptr;
    if (!list) {
      out.push_back(e);
      return;
    }
    holding_ = true;
    scrolling_ = false;
    finger_ = e.tfinger.fingerId;
    down_ = e;
    start_ = last_ = p;
    list_ = ObjRef(list);
    return;
  }

  if (e.type == SDL_FINGERUP && fingersDown_ > 0) --fingersDown_;
  if (!held) {
    out.push_back(e);
    return;
  }

  if (e.type == SDL_FINGERMOTION) {
    const float unitsPerPixel = static_cast<float>(view.windowH) / static_cast<float>(view.drawableH);
    if (!scrolling_ && std::abs(p.y - start_.y) * unitsPerPixel >= kSwipeSlop) scrolling_ = true;
    if (scrolling_) {
      // Moving the finger up (runtime y grows upwards) brings later entries in.
      if (Object* list = list_.get()) ScrollListBy(list, rt, p.y - last_.y);
      last_ = p;
    }
    return;
  }

  // The finger lifted.
  holding_ = false;
  if (scrolling_) {
    scrolling_ = false;
    return;
  }
  out.push_back(down_);
  deferred_.push_back(e);
}

}  // namespace tvx
