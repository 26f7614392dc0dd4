#pragma once
// A runtime on a test platform, and the workspace scene the app builds (base +
// editor controls), for the workspace tests.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "workspace/workspace_scene.h"
#include "platform/debug_log.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/platform_services.h"
#include "platform/runtime.h"
#include "platform/temp_dir.h"
#include "platform/ui.h"
#include "components/component_templates.h"
#include "simulation/catalogue.h"
#include "wiring/editor_mode.h"
#include "workspace/editor_ui.h"

namespace tvx::testing {

inline constexpr double kFrame = 1.0 / 60;

// A list entry that has no template.
inline constexpr const char* kEntryWithoutTemplate = "NoTemplate";

class RuntimeFixture : public ::testing::Test {
 public:  // reached from the lambdas of case tables
  RuntimeFixture() : services(MakeTestPlatform(dir.path())) { MakeRuntime(services->view()); }

  // For tests that swap an adapter (a failing file system).
  void MakeRuntime(Platform platform) { runtime = std::make_unique<Runtime>(platform); }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) runtime->Step(kFrame);
  }
  Scene& scene() { return runtime->scene(); }
  Object& Named(const std::string& name) {
    Object* o = scene().Find(name);
    if (!o) throw std::runtime_error("no object named " + name);
    return *o;
  }
  const std::vector<std::string>& LogLines() const { return services->log->Captured(); }
  bool Logged(const std::string& line) const {
    for (const auto& l : LogLines())
      if (l == line) return true;
    return false;
  }

  // A press that begins and ends on the centre of a UI control, in the next frame.
  void Tap(const std::string& name) {
    Rect r = ScreenRectOf(&Named(name), *runtime);
    Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    runtime->PushTouchDown(9, c);
    runtime->PushTouchUp(9, c);
    runtime->Step(kFrame);
  }

  TempDir dir;
  std::unique_ptr<PlatformServices> services;
  std::unique_ptr<Runtime> runtime;
};

// The workspace scene as the app builds it: the base objects and the editor
// controls with one list entry per catalogue kind, plus one entry without a
// template. `adjust` runs after the scene is built (before Awake and Start).
class WorkspaceFixture : public RuntimeFixture {
 public:  // reached from the lambdas of case tables
  WorkspaceFixture() : templates(MakeComponentTemplates()) {}

  void Boot(std::function<void(Scene&)> adjust = nullptr) {
    runtime->RegisterScene("Workspace", [this, adjust](Scene& s) {
      BuildWorkspaceBase(s, templates);
      std::vector<std::pair<std::string, Template>> entries;
      for (const auto& row : Catalogue()) entries.emplace_back(std::string(row.typeName), templates.*row.field);
      entries.emplace_back(kEntryWithoutTemplate, Template{});
      AddWorkspaceEditor(s, entries);
      if (adjust) adjust(s);
    });
    runtime->LoadSceneNow(0);
  }

  ModeV2& mode() { return *Named("Controller").Get<ModeV2>(); }
  Camera& camera() { return *Named("Main Camera").Get<Camera>(); }
  Object& cameraObject() { return Named("Main Camera"); }
  Object& project() { return *scene().FindWithTag("Project"); }

  ComponentTemplates templates;
};

// The text of a mode for messages: "<none>" for none.
inline std::string ModeText(const EditorModeValue& v) { return v.isNone() ? "<none>" : *v.text(); }

}  // namespace tvx::testing
