#pragma once
// A short notice near the bottom of the screen for a few seconds: why what the
// user just tried did not happen ("Two outputs cannot be connected"), or what just
// happened with a way back ("Deleted Adder" with Undo). One per scene, made on its
// first use on a canvas above everything else; a new notice replaces the one
// shown. It counts real time, so it also goes while the simulation is paused.
#include <functional>
#include <string>

#include "platform/behaviour.h"
#include "platform/object_ref.h"

namespace tvx {

class Scene;

class UiNotice : public Behaviour {
 public:
  ObjRef Card;    // the notice's panel, active while shown
  ObjRef Text;    // its UiText
  ObjRef Action;  // its button, active only when the notice offers an action

  void Show(const std::string& text, double seconds, const std::string& actionLabel, std::function<void()> action);
  void Hide();
  void Update() override;
  // The text shown now, or "" while hidden.
  std::string shown() const;
  // What the action button does (none while hidden or without an action).
  void PressAction();

 private:
  double secondsLeft_ = 0;
  std::function<void()> action_;
};

// Shows `text` for `seconds` in the scene's notice; with `actionLabel`, a button of
// that label runs `action` and hides the notice.
void ShowNotice(Scene& scene, const std::string& text, double seconds = 4, const std::string& actionLabel = "",
                std::function<void()> action = {});
// The scene's notice text now, or "" when none is shown (for tests and tools).
std::string ShownNotice(const Scene& scene);
// The scene's notice behaviour, or null when none was ever shown.
UiNotice* FindNotice(const Scene& scene);

inline constexpr double kNoticeSeconds = 4;

}  // namespace tvx
