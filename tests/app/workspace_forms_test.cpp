// The workspace's controls on the screens people use: every button on the
// screen, large enough for a finger on a touch screen, none over another, with
// the parts list closed and open, in a project and in an example.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <ostream>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_setup.h"
#include "names/app_names.h"
#include "platform/object.h"
#include "platform/platform_services.h"
#include "platform/runtime.h"
#include "platform/system_services.h"
#include "platform/temp_dir.h"
#include "platform/test_system.h"
#include "platform/ui.h"
#include "platform/ui_form.h"
#include "probing/probes.h"
#include "platform/drawing.h"
#include "workspace/component_list_opener.h"
#include "workspace/fit_view.h"
#include "workspace/generate_component.h"
#include "workspace/label_editor.h"

namespace tvx {
namespace {

constexpr double kDt = 1.0 / 60;

struct Screen {
  const char* what;
  int w, h;
  float pixelsPerDp;
};
const Screen kScreens[] = {
    {"phone upright", 1170, 2532, 3}, {"360 dp phone upright", 1080, 2340, 3}, {"phone on its side", 2532, 1170, 3},
    {"tablet", 2048, 1536, 2},        {"small desktop window", 800, 600, 1},   {"desktop window", 1600, 900, 1},
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.what; }

struct Target {
  std::string path;
  Rect rect;
};

std::string PathOf(const Object* o) {
  std::string p = o->name();
  for (const Object* a = o->parent(); a != nullptr; a = a->parent()) p = a->name() + "/" + p;
  return p;
}

Rect Intersect(Rect a, Rect b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The buttons and fields shown, each cut to the scroll lists around it (what a
// press can reach); entries scrolled out of their list are left out.
void CollectTargets(const Object* o, const Runtime& rt, Rect clip, std::vector<Target>& out) {
  if (!o->activeSelf() || o->destroyPending()) return;
  const Rect r = ScreenRectOf(o, rt);
  if ((o->Get<UiButton>() != nullptr || o->Get<UiTextInput>() != nullptr) && r.w >= 1 && r.h >= 1) {
    const Rect shown = Intersect(r, clip);
    if (shown.w >= 1 && shown.h >= 1 && clip.Contains({r.x + r.w / 2, r.y + r.h / 2})) out.push_back({PathOf(o), r});
  }
  if (o->Get<UiScrollList>() != nullptr) clip = Intersect(clip, r);
  for (const Object* c : o->children()) CollectTargets(c, rt, clip, out);
}

class WorkspaceForms : public ::testing::TestWithParam<Screen> {
 protected:
  void Start() {
    services = MakeTestPlatform(dir.path());
    services->recordingSystem->SetReachable(false);
    runtime = std::make_unique<Runtime>(services->view());
    runtime->SetScreenSize(GetParam().w, GetParam().h);
    runtime->SetPixelsPerDp(GetParam().pixelsPerDp);
    RegisterAppScenes(*runtime, LoadAppConfig(dir.path()));
    runtime->LoadSceneNow(kSplashScene);
    StepUntil([&] { return runtime->sceneIndex() == kMainMenuScene; });
    Steps(2);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) runtime->Step(kDt);
  }
  // Bounded, in real time too: the examples' index comes from a worker thread.
  template <class Pred>
  bool StepUntil(Pred done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
      runtime->Step(kDt);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  Object* Need(const std::string& path) {
    Object* o = runtime->scene().FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  void Press(const std::string& path) {
    if (Object* o = Need(path)) o->Get<UiButton>()->onClick();
    Steps(1);
  }

  // Every target on the screen, finger-sized on touch screens, none over another.
  void ExpectTargetsClear(const std::string& where) {
    const Runtime& rt = *runtime;
    const Rect screen{0, 0, static_cast<float>(rt.screenWidth()), static_cast<float>(rt.screenHeight())};
    std::vector<Target> targets;
    for (const Object* root : runtime->scene().roots())
      if (root->Get<UiCanvas>() != nullptr) CollectTargets(root, rt, screen, targets);
    ASSERT_FALSE(targets.empty()) << where;
    const float touch = rt.pixelsPerDp() >= 1.5f ? 44 * rt.pixelsPerDp() : 0;
    for (size_t i = 0; i < targets.size(); ++i) {
      const Rect& a = targets[i].rect;
      EXPECT_TRUE(a.x >= -0.5f && a.y >= -0.5f && a.x + a.w <= screen.w + 0.5f && a.y + a.h <= screen.h + 0.5f)
          << where << ": " << targets[i].path << " leaves the screen";
      // The timing plot only takes presses off the circuit under the waveforms.
      const bool plot = targets[i].path.find("TimingPlot") != std::string::npos;
      EXPECT_TRUE(plot || (a.w >= touch - 0.05f && a.h >= touch - 0.05f)) << where << ": " << targets[i].path << " is "
                                                                << a.w << "x" << a.h << " px";
      for (size_t j = i + 1; j < targets.size(); ++j) {
        const Rect both = Intersect(a, targets[j].rect);
        EXPECT_FALSE(both.w > 0.5f && both.h > 0.5f)
            << where << ": " << targets[i].path << " over " << targets[j].path;
      }
    }
  }
  void ExpectClearWithTheListClosedAndOpen(const std::string& where) {
    ExpectTargetsClear(where);
    Need("ListPanel")->Get<ComponentListOpener>()->Open();
    Steps(15);  // the panel widens over eleven frames
    ExpectTargetsClear(where + ", parts list open");
  }

  testing::TempDir dir;
  std::unique_ptr<PlatformServices> services;
  std::unique_ptr<Runtime> runtime;
};

TEST_P(WorkspaceForms, AProjectsControlsStayOnScreenAndClearOfEachOther) {
  Start();
  Press("NewProjectButton");
  Steps(12);
  runtime->PushText("Forms");
  Steps(1);
  Press("CreateButton");
  ASSERT_TRUE(StepUntil([&] { return runtime->sceneIndex() == kWorkspaceScene; }));
  Steps(3);
  const std::string where = std::string(GetParam().what) + " (" + UiFormName(UiFormOf(*runtime)) + ")";
  ExpectClearWithTheListClosedAndOpen(where);

  // A probed switch: the timing panel along the bottom, clear of the controls.
  Need("ComponentList/ToggleButton")->Get<GenerateComponent>()->Clicked();
  Steps(15);
  Object* part = runtime->scene().FindWithTag("Project")->children().back();
  Object* pin = part->FindChild("Out");
  ASSERT_NE(pin, nullptr);
  ASSERT_TRUE(ProbesOf(runtime->scene())->Add(*part, *pin));
  Steps(3);
  ASSERT_TRUE(Need("TimingPanelCanvas")->activeSelf());
  ExpectTargetsClear(where + ", timing panel shown");

  // The switch's label being edited: the editor fits the screen.
  OpenLabelEditor(runtime->scene(), part);
  Steps(2);
  ASSERT_TRUE(Need("LabelPanel")->activeSelf());
  ExpectTargetsClear(where + ", label editor open");
}

TEST_P(WorkspaceForms, AnExamplesControlsStayOnScreenAndClearOfEachOther) {
  Start();
  ASSERT_TRUE(StepUntil([&] { return Need("ExamplesList/Content")->childCount() > 1; }));
  Object* entry = nullptr;
  for (Object* e : Need("ExamplesList/Content")->children())
    if (Object* label = e->FindChild("Label"))
      if (label->Get<UiText>() != nullptr && label->Get<UiText>()->text == "Half adder") entry = e;
  ASSERT_NE(entry, nullptr);
  entry->Get<UiButton>()->onClick();
  ASSERT_TRUE(StepUntil([&] { return runtime->sceneIndex() == kExampleWorkspaceScene; }));
  // The example comes from a worker thread: all its six wires, then the frame after.
  ASSERT_TRUE(StepUntil([&] { return runtime->scene().CountWithTag("Line") == 6; }));
  Steps(3);
  // Opened framed in the view the controls leave free: centred there, and
  // wholly inside where the zoom limits let it.
  const Rect free = UncoveredView(runtime->scene());
  const std::optional<WorldBounds> bounds = CircuitBounds(runtime->scene());
  ASSERT_TRUE(bounds.has_value());
  Camera* camera = MainCamera(runtime->scene());
  const Vec2 low = camera->WorldToScreen({bounds->min.x, bounds->min.y, 0});
  const Vec2 high = camera->WorldToScreen({bounds->max.x, bounds->max.y, 0});
  EXPECT_NEAR((low.x + high.x) / 2, free.x + free.w / 2, 2) << GetParam().what;
  EXPECT_NEAR((low.y + high.y) / 2, free.y + free.h / 2, 2) << GetParam().what;
  if (high.x - low.x <= free.w) {
    EXPECT_TRUE(low.x >= free.x && high.x <= free.x + free.w) << GetParam().what;
  }
  ExpectClearWithTheListClosedAndOpen(std::string(GetParam().what) + " (" + UiFormName(UiFormOf(*runtime)) +
                                      "), example");
}

INSTANTIATE_TEST_SUITE_P(Screens, WorkspaceForms, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           std::string name;
                           for (const char* c = info.param.what; *c; ++c)
                             name += (std::isalnum(static_cast<unsigned char>(*c)) != 0) ? *c : '_';
                           return name;
                         });

}  // namespace
}  // namespace tvx
