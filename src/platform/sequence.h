#pragma once
// A timed sequence: steps with scaled-time waits between them. The first steps run
// at once when it starts; a wait ends on a later frame once enough scaled time has
// passed, so a wait shorter than a frame ends on the next frame, and no wait ends
// while the time scale is 0.
#include <functional>
#include <utility>
#include <vector>

namespace tvx {

class Sequence {
 public:
  Sequence& Do(std::function<void()> step) {
    items_.push_back({Item::Kind::Do, 0, std::move(step), nullptr});
    return *this;
  }
  Sequence& Wait(double seconds) {
    items_.push_back({Item::Kind::Wait, seconds, nullptr, nullptr});
    return *this;
  }
  // Waits (from the next frame on) until `ready` returns true.
  Sequence& WaitUntil(std::function<bool()> ready) {
    items_.push_back({Item::Kind::WaitUntil, 0, nullptr, std::move(ready)});
    return *this;
  }
  size_t size() const { return items_.size(); }

 private:
  friend class Runtime;
  struct Item {
    enum class Kind { Do, Wait, WaitUntil } kind;
    double seconds;
    std::function<void()> step;
    std::function<bool()> ready;
  };
  std::vector<Item> items_;
};

}  // namespace tvx
