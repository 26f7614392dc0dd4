#pragma once
// The scene runtime: one loaded scene at a time, the frame loop, time, invocations,
// timed sequences, input delivery and the adapters.
//
// Frame order (Step): time advances → input events (presses, drags, touches,
// keys) → fixed steps due → due invocations → Update → sequences resumed →
// LateUpdate → HTTP completions delivered → destruction → a requested scene load.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/object_ref.h"
#include "platform/platform.h"
#include "platform/scene.h"
#include "platform/sequence.h"

namespace tvx {

class Behaviour;
struct HttpResponse;

class Runtime {
 public:
  explicit Runtime(Platform platform = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // ---- scenes ----
  using SceneBuilder = std::function<void(Scene&)>;
  // Scenes get indices in registration order.
  int RegisterScene(std::string name, SceneBuilder build);
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  // Loads at the end of the current frame: every old object is destroyed
  // (OnDestroy called), then the new scene is built and awakened.
  void LoadScene(int index);
  void LoadScene(std::string_view name);
  // Loads immediately (start-up, tests).
  void LoadSceneNow(int index);
  bool HasScene() const { return scene_ != nullptr; }
  // For a process about to exit: the scene ends as an unload ends it (every
  // object's OnDestroy, in the same order), but its objects and lists are left
  // for the process's end to reclaim, instead of freed one object at a time (a
  // tenth of a short headless run of a large circuit). Nothing may run on the
  // scene after; the runtime has no scene.
  void AbandonSceneAtExit();
  Scene& scene() const { return *scene_; }
  int sceneIndex() const { return scene_ ? scene_->index() : -1; }
  std::optional<int> pendingSceneLoad() const { return pendingLoad_; }

  // ---- the frame ----
  // A frame advances scaled time by at most kMaxFrameDelta, however long it really
  // took (a stall, a debugger break, a huge frame time from a tool): fixed steps and
  // timers then catch up at most a third of a second per frame, as game engines do,
  // instead of running for ever. A NaN frame time counts as none.
  static constexpr double kMaxFrameDelta = 1.0 / 3;
  // Fixed steps, and runs of one repeating invocation, in a single frame. Only a
  // step or period under 35 µs gets there (the default step of 0.02 s takes 17 in
  // the longest frame); the backlog past it is dropped.
  static constexpr int kMaxCatchUpRuns = 10000;
  void Step(double dt);
  uint64_t frameCount() const { return frameCount_; }
  double time() const { return time_; }                 // scaled seconds
  double deltaTime() const { return deltaTime_; }       // scaled, at most kMaxFrameDelta × time scale
  double unscaledTime() const { return unscaledTime_; }  // real: the frame times as given
  double unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // App-wide; survives scene loads. 0 stops fixed steps, invocations and waits.
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s; }
  double fixedDeltaTime = 0.02;

  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int w, int h) { screenWidth_ = w; screenHeight_ = h; }
  // Screen pixels per density-independent pixel (1/160 inch); the front end sets
  // it from the display. Reaches and thresholds below are in such pixels, so they
  // stay the same size for the finger whatever the screen and the zoom.
  float pixelsPerDp() const { return pixelsPerDp_; }
  void SetPixelsPerDp(float p) { pixelsPerDp_ = p > 0 ? p : 1; }
  // A press that moves less than this is a tap; touch 0 is the mouse, whose
  // hand is steadier than a finger.
  static constexpr float kMouseDragThresholdDp = 6;
  static constexpr float kTouchDragThresholdDp = 10;
  float DragThresholdPixels(int touchId) const;
  // A press outside every part takes the nearest pin within this reach (a
  // finger is given at least 4 mm, 25 dp).
  static constexpr float kMousePinReachDp = 22;
  static constexpr float kTouchPinReachDp = 25.2f;

  // ---- input ----
  void PushEvent(InputEvent e) { events_.push_back(std::move(e)); }
  void PushTouchDown(int id, Vec2 p, uint8_t modifiers = 0) {
    PushEvent({InputEvent::Kind::TouchDown, id, p, {}, {}, 0, modifiers});
  }
  void PushTouchMove(int id, Vec2 p) { PushEvent({InputEvent::Kind::TouchMove, id, p, {}, {}, 0}); }
  void PushTouchUp(int id, Vec2 p) { PushEvent({InputEvent::Kind::TouchUp, id, p, {}, {}, 0}); }
  void PushKeyDown(Key k, uint8_t modifiers = 0) { PushEvent({InputEvent::Kind::KeyDown, 0, {}, k, {}, 0, modifiers}); }
  void PushText(std::string t) { PushEvent({InputEvent::Kind::Text, 0, {}, Key::Escape, std::move(t), 0}); }
  const std::vector<Touch>& touches() const { return touches_; }
  // ModifierBits held at the latest press or key.
  uint8_t modifiers() const { return modifiers_; }
  // Where a mouse pointer rests over the view, if one does (touch screens have none).
  std::optional<Vec2> hover() const { return hover_; }
  void SetHover(std::optional<Vec2> p) { hover_ = p; }
  bool GetKeyDown(Key k) const;
  // Whether `k` went down this frame; if so, it is taken: later readers in the
  // same frame no longer see it (the topmost panel takes the back key).
  bool TakeKeyDown(Key k);
  // The world object a press would hit at this screen point (UI excluded): a pin
  // whose box holds the point; outside every part's body also the nearest pin
  // within `pinReachPixels`; else the topmost body holding the point.
  Object* HitTestWorld(Vec2 screen) const;
  Object* HitTestWorld(Vec2 screen, float pinReachPixels) const;
  float PinReachPixels(int touchId) const;
  // The UI object (button or text input) a press would hit, or null.
  Object* HitTestUi(Vec2 screen) const;
  Object* focusedTextInput() const { return focusedInput_.get(); }
  void SetFocusedTextInput(Object* o) { focusedInput_ = o; }

  // ---- invocations and sequences (owned by an object, ended with it) ----
  void AddInvocation(Behaviour* b, std::string name, double delay, double period,
                     std::function<void()> fn);
  void CancelInvocation(const Behaviour* b, std::string_view name);
  bool IsInvoking(const Behaviour* b, std::string_view name) const;
  void StartSequence(Object* owner, Sequence seq);
  size_t runningSequences() const { return sequences_.size(); }

  // ---- adapters ----
  const Platform& platform() const { return platform_; }
  void Log(std::string_view line) const;
  // HTTP GET whose completion runs on the frame loop, and only while `owner` lives.
  void HttpGet(Object* owner, const std::string& url, std::function<void(const HttpResponse&)> done);

 private:
  struct Invocation {
    ObjRef owner;
    const Behaviour* behaviour;
    std::string name;
    double due;
    double period;  // < 0: once
    std::function<void()> fn;
    bool done = false;
  };
  struct RunningSequence {
    ObjRef owner;
    Sequence seq;
    size_t next = 0;
    double waitEnd = 0;
    uint64_t waitFrame = 0;
    bool finished = false;
  };
  void ProcessInput();
  void EndFrameInput();
  void RunInvocations();
  void RunSequences();
  void Advance(RunningSequence& rs);
  void BuildScene(int index);
  Vec3 ScreenToWorld(Vec2 screen) const;

  Platform platform_;
  struct SceneEntry {
    std::string name;
    SceneBuilder build;
  };
  std::vector<SceneEntry> scenes_;
  std::unique_ptr<Scene> scene_;
  std::optional<int> pendingLoad_;

  uint64_t frameCount_ = 0;
  double time_ = 0, deltaTime_ = 0, unscaledTime_ = 0, unscaledDeltaTime_ = 0;
  double fixedTime_ = 0;
  float timeScale_ = 1;
  int screenWidth_ = 1920, screenHeight_ = 1080;
  float pixelsPerDp_ = 1;

  std::vector<InputEvent> events_;
  std::vector<Touch> touches_;
  std::vector<Key> keysDown_;
  uint8_t modifiers_ = 0;
  std::optional<Vec2> hover_;
  struct Press {
    int touchId;
    ObjRef world;  // object being pressed / dragged
    ObjRef ui;     // UI element pressed; its behaviours get the press, drags and release too
    bool canvas = false;    // hit nothing: goes to the scene's canvas listeners
    uint8_t modifiers = 0;  // held when it began
    Vec2 start;             // where it began
    bool dragging = false;  // moved past the drag threshold
  };
  // Hands `pe` to `call` on every behaviour of every canvas listener.
  template <class Call>
  void ToCanvasListeners(const PointerEvent& pe, Call call);
  std::vector<Press> presses_;
  ObjRef focusedInput_;

  std::vector<Invocation> invocations_;
  std::vector<std::unique_ptr<RunningSequence>> sequences_;
};

}  // namespace tvx
