#pragma once
// A workspace scene for tests: its own data directory, the test platform (log
// captured), a runtime with the workspace base scene loaded, and helpers to place
// components by type name, reach their pins, wire them and step frames.
//
//   tvx::testing::Workspace ws;
//   Object* t = ws.Place("ToggleButton");
//   Object* n = ws.Place("NOT", {4, 0, 0});
//   ws.Wire(t, "Out", n, "A");
//   ws.Step(2);
//   EXPECT_TRUE(ws.Level(n, "Y"));
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "workspace/workspace_scene.h"
#include "platform/debug_log.h"
#include "platform/object.h"
#include "platform/platform_services.h"
#include "platform/runtime.h"
#include "platform/temp_dir.h"
#include "components/component_templates.h"
#include "simulation/catalogue.h"
#include "simulation/component_factory.h"
#include "simulation/pin_records.h"
#include "wiring/line_generator_v2.h"
#include "wiring/pin_click.h"
#include "wiring/editor_mode.h"

namespace tvx::testing {

class Workspace {
 public:
  static constexpr double kFrame = 1.0 / 60;

  Workspace()
      : services_(MakeTestPlatform(dir_.path())), templates_(MakeComponentTemplates()), runtime_(services_->view()) {
    services_->log->SetCapture(true);
    runtime_.RegisterScene("Workspace", [this](Scene& s) { BuildWorkspaceBase(s, templates_); });
    runtime_.LoadSceneNow(0);
  }

  Runtime& runtime() { return runtime_; }
  Scene& scene() { return runtime_.scene(); }
  const ComponentTemplates& templates() const { return templates_; }
  PlatformServices& platform() { return *services_; }
  const std::string& dataDir() const { return dir_.path(); }

  // Components made by Place, in creation order (as a reader's ComponentObj).
  std::vector<ObjRef> ComponentObj;

  // A new component of this type at this world position, through the factory.
  Object* Place(std::string_view typeName, Vec3 at = {}) {
    Object* c = GenerateCompo(scene(), templates_, ComponentObj, typeName, at.x, at.y, at.z);
    EXPECT_NE(c, nullptr) << "no catalogue kind named " << typeName;
    return c;
  }

  // The pin hole of the pin object `pinName` of `component`, or null.
  static Object* Pin(Object* component, std::string_view pinName) {
    Object* pin = component != nullptr ? component->FindChild(pinName) : nullptr;
    Object* hole = pin != nullptr ? pin->FindChild("PinHole") : nullptr;
    EXPECT_NE(hole, nullptr) << "no pin " << pinName;
    return hole;
  }
  static bool Level(Object* component, std::string_view pinName) {
    Object* hole = Pin(component, pinName);
    return hole != nullptr && hole->Get<PinState>()->pinState;
  }
  // Drives a pin hole's level directly, as a wire's transport pass would.
  static void SetLevel(Object* component, std::string_view pinName, bool level) {
    if (Object* hole = Pin(component, pinName)) hole->Get<PinState>()->pinState = level;
  }

  ModeV2& mode() { return *scene().Find("Controller")->Get<ModeV2>(); }

  // Wires output pin `outPin` of `out` to input pin `inPin` of `in` the way a
  // user does: two presses in "GenerateLine" mode (the mode is restored after).
  // Returns the new wire object, or null when the connection was refused.
  Object* Wire(Object* out, std::string_view outPin, Object* in, std::string_view inPin) {
    Object* from = Pin(out, outPin);
    Object* to = Pin(in, inPin);
    if (from == nullptr || to == nullptr) return nullptr;
    auto* gen = from->Get<LineGeneratorV2>();
    const size_t before = gen->Targets.size();
    EditorModeValue saved = mode().SelectedMode;
    mode().SelectedMode = "GenerateLine";
    from->Get<PinClick>()->Press();
    to->Get<PinClick>()->Press();
    mode().SelectedMode = saved;
    return gen->Targets.size() > before ? gen->Targets.back().get() : nullptr;
  }

  void Step(int frames = 1, double dt = kFrame) {
    for (int i = 0; i < frames; ++i) runtime_.Step(dt);
  }

  const std::vector<std::string>& Log() const { return services_->log->Captured(); }
  void ClearLog() { services_->log->ClearCaptured(); }
  // How many captured lines equal `line`.
  int LogCount(std::string_view line) const {
    int n = 0;
    for (const auto& l : Log()) n += l == line ? 1 : 0;
    return n;
  }

 private:
  TempDir dir_;
  std::unique_ptr<PlatformServices> services_;
  ComponentTemplates templates_;
  Runtime runtime_;
};

}  // namespace tvx::testing
