#pragma once
// Wiring tests on the shared workspace fixture: components come from the real
// catalogue templates, renamed "0", "1", ... as a loaded project names them, so
// paths read "1/A". First-generation pins, and components with a record left out
// on purpose, are built here by hand, since no catalogue template has them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing.h"
#include "platform/object.h"
#include "simulation/pin_records.h"
#include "support/workspace_fixture.h"
#include "wiring/destroy_component.h"
#include "wiring/first_generation.h"
#include "wiring/line.h"
#include "wiring/line_generator_v2.h"
#include "wiring/pin_click.h"
#include "wiring/pin_sprite_controller.h"
#include "wiring/wire_template.h"
#include "wiring/editor_mode.h"

namespace tvx::testing {

enum class Generation { Second, First };

class WiringBench {
 public:
  explicit WiringBench(Generation generation = Generation::Second) : generation_(generation) {
    controller_ = scene().Find("Controller");
    if (generation == Generation::First && controller_->Get<LineMaker>() == nullptr) controller_->Add<LineMaker>();
    project_ = scene().FindWithTag("Project");
  }

  Workspace& workspace() { return ws_; }
  Scene& scene() { return ws_.scene(); }
  Object* controller() { return controller_; }
  SelectedPins& selection() { return *controller_->Get<SelectedPins>(); }
  FromTo& firstSelection() { return *controller_->Get<FromTo>(); }

  // A catalogue component of `type`, named `name`, at world position `at`.
  Object* Add(const std::string& name, std::string_view type, Vec3 at = {}) {
    Object* c = ws_.Place(type, at);
    if (c != nullptr) c->SetName(name);
    return c;
  }

  // A hand-built component: inputs facing left at x = -1, outputs facing right at
  // x = +1, one unit apart, with pin holes of the bench's generation.
  Object* AddHandBuilt(const std::string& name, const std::vector<std::string>& inputs,
                       const std::vector<std::string>& outputs, Vec3 at = {}, bool withArrivingLists = true) {
    Object* c = scene().CreateObject(name, project_);
    c->SetLocalPosition(at);
    if (withArrivingLists) c->Add<ConnectorObject>();
    auto* outs = c->Add<ComponentOutputs>();
    c->Add<DestroyComponent>();
    for (size_t i = 0; i < inputs.size(); ++i)
      AddPin(c, inputs[i], "INPUT", {-1, static_cast<float>(i), 0});
    for (size_t i = 0; i < outputs.size(); ++i)
      outs->Outputs.push_back(AddPin(c, outputs[i], "OUTPUT", {1, static_cast<float>(i), 0}));
    scene().FlushAwake();
    return c;
  }

  // "3/A" → the pin hole of pin A of component 3.
  Object* Hole(const std::string& path) {
    Object* o = scene().FindPath(path + "/PinHole");
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  Object* Pin(const std::string& path) { return Hole(path)->parent(); }
  Object* Component(const std::string& name) { return project_->FindChild(name); }

  void SetMode(EditorModeValue mode) {
    controller_->Get<ModeV2>()->SelectedMode = mode;
    controller_->Get<Mode>()->SelectedMode = mode;
  }
  void Tap(const std::string& path) {
    Object* h = Hole(path);
    if (auto* v2 = h->Get<PinClick>())
      v2->Press();
    else
      h->Get<PinClickEvent>()->Press();
  }
  // Two taps in "GenerateLine" (the first generation runs its attempt a frame later).
  void Connect(const std::string& from, const std::string& to) {
    SetMode("GenerateLine");
    Tap(from);
    Tap(to);
    if (generation_ == Generation::First) Step();
  }
  // The same pair wired through the input layer as a user's mouse does it: press
  // on `from`, drag over two frames, release on `to`.
  void DragConnect(const std::string& from, const std::string& to) {
    SetMode("GenerateLine");
    const Vec2 a = ScreenOf(from), b = ScreenOf(to);
    Runtime& rt = ws_.runtime();
    rt.PushTouchDown(0, a);
    Step();
    rt.PushTouchMove(0, {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f + 30});
    Step();
    rt.PushTouchMove(0, b);
    Step();
    rt.PushTouchUp(0, b);
    Step();
  }
  // Where a pin hole is on the screen.
  Vec2 ScreenOf(const std::string& path) { return MainCamera(scene())->WorldToScreen(Hole(path)->WorldPosition()); }
  Runtime& runtime() { return ws_.runtime(); }
  void Step(int frames = 1) { ws_.Step(frames); }

  LineGeneratorV2& Generator(const std::string& path) { return *Hole(path)->Get<LineGeneratorV2>(); }
  Connectedto& Link(const std::string& path) { return *Hole(path)->Get<Connectedto>(); }
  PinSpecification& Spec(const std::string& path) { return *Hole(path)->Get<PinSpecification>(); }
  ConnectorObject& Arriving(const std::string& component) { return *Component(component)->Get<ConnectorObject>(); }

  const std::vector<std::string>& Logs() const { return ws_.Log(); }
  void ClearLogs() { ws_.ClearLog(); }

 private:
  Object* AddPin(Object* component, const std::string& name, const std::string& status, Vec3 local) {
    Object* pin = scene().CreateObject(name, component);
    pin->SetLocalPosition(local);
    pin->Add<PinMargins>()->PinDirection = status == "INPUT" ? "Left" : "Right";
    Object* hole = scene().CreateObject("PinHole", pin);
    hole->Add<Sprite>()->id = "Pin.Normal";
    hole->Add<PinState>();
    hole->Add<PinSpecification>()->Status = status;
    hole->Add<Connectedto>();
    hole->Add<PinSpriteController>();
    if (generation_ == Generation::Second) {
      hole->Add<LineGeneratorV2>()->Line = MakeWireTemplate();
      hole->Add<PinClick>();
    } else {
      hole->Add<Polyline>();
      hole->Add<LineGenerator>();
      hole->Add<PinClickEvent>();
      if (status == "OUTPUT") hole->Add<DeleteControl>();
    }
    return hole;
  }

  Generation generation_;
  Workspace ws_;
  Object* controller_ = nullptr;
  Object* project_ = nullptr;
};

}  // namespace tvx::testing
