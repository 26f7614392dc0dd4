// Scene changes, the back key, quitting and the pause of the simulation.
#include <gtest/gtest.h>

#include <string>

#include "platform/faulty_filesystem.h"
#include "platform/filesystem.h"
#include "platform/test_system.h"
#include "storage/save_project.h"
#include "workspace/app_exit.h"
#include "menu/panel_controller.h"
#include "workspace/pause.h"
#include "app/scene_navigation.h"
#include "workspace/workspace_test_support.h"

namespace tvx::testing {
namespace {

// Runs a runtime frame by frame through a small three-scene set-up and checks the scene, file,
// quit count and time scale that result. Boot registers the scenes and loads scene 0, which each
// test builds with its own lambda; Steps then runs frames, with queued keys or direct calls acting
// between them. Boot must come after MakeRuntime, since scenes are registered on the current
// runtime. Files and recorded quits belong to `services` and outlive a replaced runtime, so loops
// that replace it first clear what they check.
class NavigationTest : public RuntimeFixture {
 public:  // reached from the lambdas of case tables
  // Scene 0 is built by `first`; scene 1 is "MainMenu", scene 2 a bare workspace.
  void Boot(std::function<void(Scene&)> first) {
    // The order of these three calls matters: the tests load scene 0 and compare sceneIndex() with
    // 0 and 1.
    runtime->RegisterScene("Splash", std::move(first));
    runtime->RegisterScene("MainMenu", [](Scene& s) { s.CreateObject("MenuMarker"); });
    runtime->RegisterScene("Workspace", [](Scene& s) { s.CreateObject("WorkspaceMarker"); });
    runtime->LoadSceneNow(0);
  }
  // Returns the 1-based number of the frame after which the scene was current, or -1 when `limit`
  // frames pass without it.
  int StepsUntilScene(int index, int limit) {
    for (int i = 1; i <= limit; ++i) {
      Steps(1);
      if (runtime->sceneIndex() == index) return i;
    }
    return -1;
  }
  std::string ProjectFile(const std::string& name) { return dir.path() + "/Projects/" + name + ".tronivexprj"; }
  bool FileExists(const std::string& path) { return services->files->FileExists(path); }
};

TEST_F(NavigationTest, SplashOpensTheMainMenuAfterOneAndAHalfSecondsOfRunningTime) {
  Boot([](Scene& s) { s.CreateObject("Splash")->Add<FirstSceneController>(); });
  // The limit of 200 frames is about 3.3 s, so a menu that never opens gives -1 and fails the
  // lower bound.
  const int frames = StepsUntilScene(1, 200);
  // 1.5 s after its first frame: frame 91 at 60 frames a second.
  EXPECT_GE(frames, 90);
  // One frame of slack on each side of 91: 1/60 has no exact binary value, so ninety of them may
  // add up to slightly more or less than 1.5.
  EXPECT_LE(frames, 92);
  EXPECT_NE(scene().Find("MenuMarker"), nullptr);
}

TEST_F(NavigationTest, SplashWaitsWhilePaused) {
  Boot([](Scene& s) { s.CreateObject("Splash")->Add<FirstSceneController>(); });
  Steps(30);
  runtime->SetTimeScale(0);
  // 300 frames are 5 s of unscaled time, well over the 1.5 s wait, so a timer that ignored the
  // time scale would open the menu here.
  EXPECT_EQ(StepsUntilScene(1, 300), -1);
  runtime->SetTimeScale(1);
  // 30 frames ran before the pause, so about 91 - 30 = 61 remain; a wait that started again would
  // take about 91.
  const int frames = StepsUntilScene(1, 200);
  EXPECT_GE(frames, 59);
  EXPECT_LE(frames, 62);
}

// A stand-in workspace: a project "Demo" with no components, its camera, the
// saver on "Saver" and GoMainMenu pointing at `saveObj`.
void BuildStandInWorkspace(Scene& s, const char* saveObj) {
  // The saved file is expected under this object's name, so renaming it means changing the
  // ProjectFile("Demo") checks too.
  s.CreateObject("Demo")->SetTag("Project");
  Object* cam = s.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->Add<Camera>();
  s.CreateObject("Saver")->Add<SaveProject>();
  s.CreateObject("Empty");
  // Made last, because Find can only return objects that already exist. "Saver" gives a target
  // with a SaveProject, "Empty" one without.
  s.CreateObject("Home")->Add<GoMainMenu>()->SaveObj = s.Find(saveObj);
}

TEST_F(NavigationTest, BackKeyInTheWorkspaceSavesThenOpensTheMenu) {
  struct Case {
    const char* what;
    bool viaButton;
  };
  for (const Case c : {Case{"back key", false}, Case{"home button", true}}) {
    SCOPED_TRACE(c.what);
    MakeRuntime(services->view());
    // Without this, the file saved by the first case would satisfy the second case's check even if
    // nothing was written.
    services->files->RemoveFile(ProjectFile("Demo"));
    Boot([](Scene& s) { BuildStandInWorkspace(s, "Saver"); });
    Steps(1);
    runtime->SetTimeScale(0);  // left while paused
    // The button case calls the method directly; the key is queued and handled in the next frame.
    if (c.viaButton) Named("Home").Get<GoMainMenu>()->GoHomeScene();
    else runtime->PushKeyDown(Key::Escape);
    Steps(1);
    EXPECT_EQ(runtime->sceneIndex(), 1);
    EXPECT_TRUE(FileExists(ProjectFile("Demo")));
    EXPECT_EQ(runtime->timeScale(), 1);
  }
}

TEST_F(NavigationTest, StaysInTheWorkspaceWhenNothingWasSaved) {
  // SaveObj without a SaveProject.
  Boot([](Scene& s) { BuildStandInWorkspace(s, "Empty"); });
  Steps(1);
  runtime->PushKeyDown(Key::Escape);
  // Two frames, so that a scene change arriving one frame late would be noticed as well.
  Steps(2);
  EXPECT_EQ(runtime->sceneIndex(), 0);
  EXPECT_FALSE(FileExists(ProjectFile("Demo")));

  // A write that fails: the old file is kept and the user stays.
  FaultyFileSystem faulty(*services->files);
  faulty.FailCommits();
  Platform view = services->view();
  // Only the file adapter is swapped. The wrapper sits over the same files, so the test can still
  // prepare and read them through `services`.
  view.files = &faulty;
  MakeRuntime(view);
  services->files->CreateDirectory(dir.path() + "/Projects");
  ASSERT_TRUE(services->files->WriteText(ProjectFile("Demo"), "old"));
  Boot([](Scene& s) { BuildStandInWorkspace(s, "Saver"); });
  Steps(1);
  runtime->SetTimeScale(0);
  runtime->PushKeyDown(Key::Escape);
  Steps(2);
  EXPECT_EQ(runtime->sceneIndex(), 0);
  EXPECT_EQ(services->files->ReadText(ProjectFile("Demo")).value_or(""), "old");
  EXPECT_EQ(runtime->timeScale(), 0);  // still paused in the workspace
}

// A workspace whose load failed leaves without writing over its file.
TEST_F(NavigationTest, AFailedLoadLeavesWithoutSaving) {
  services->files->CreateDirectory(dir.path() + "/Projects");
  ASSERT_TRUE(services->files->WriteText(ProjectFile("Demo"), "old"));
  Boot([](Scene& s) {
    BuildStandInWorkspace(s, "Saver");
    // Set while the scene is built, in place of a real failing load, so the flag holds before the
    // first frame.
    s.Find("Saver")->Get<SaveProject>()->loadFailed = true;
  });
  Steps(1);
  runtime->PushKeyDown(Key::Escape);
  Steps(1);
  EXPECT_EQ(runtime->sceneIndex(), 1);
  EXPECT_EQ(services->files->ReadText(ProjectFile("Demo")).value_or(""), "old");
}

TEST_F(NavigationTest, HomeWithoutSavingAndQuitting) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> build;
    // The fixture is passed in, so the table's lambdas need no capture and use only its public
    // members.
    std::function<void(NavigationTest&)> act;
    int sceneAfter;
    int quits;
  };
  // The last row is the control: Escape alone neither changes the scene nor quits.
  const Case cases[] = {
      {"GoMainMenuScript on the back key", [](Scene& s) { s.CreateObject("Back")->Add<GoMainMenuScript>(); },
       [](NavigationTest& t) { t.runtime->PushKeyDown(Key::Escape); }, 1, 0},
      {"GoHomeNormal", [](Scene& s) { s.CreateObject("Home")->Add<GoHomeNormal>(); },
       [](NavigationTest& t) { t.Named("Home").Get<GoHomeNormal>()->GoHome(); }, 1, 0},
      {"ExitApp", [](Scene& s) { s.CreateObject("Exit")->Add<ExitApp>(); },
       [](NavigationTest& t) { t.Named("Exit").Get<ExitApp>()->Exit(); }, 0, 1},
      {"ExitAppScript on the back key", [](Scene& s) { s.CreateObject("Exit")->Add<ExitAppScript>(); },
       [](NavigationTest& t) { t.runtime->PushKeyDown(Key::Escape); }, 0, 1},
      {"no back-key behaviour", [](Scene& s) { s.CreateObject("Nothing"); },
       [](NavigationTest& t) { t.runtime->PushKeyDown(Key::Escape); }, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeRuntime(services->view());
    // The recorder is shared by all rows; otherwise the quit from "ExitApp" would be counted again
    // in the next row.
    services->recordingSystem->Reset();
    Boot(c.build);
    Steps(1);
    runtime->SetTimeScale(0);
    c.act(*this);
    Steps(1);  // the quit is at once, not after a delay
    EXPECT_EQ(runtime->sceneIndex(), c.sceneAfter);
    EXPECT_EQ(services->recordingSystem->QuitCount(), c.quits);
    if (c.sceneAfter == 1) {
      EXPECT_EQ(runtime->timeScale(), 1);
    }
    runtime->SetTimeScale(1);
  }
}

TEST_F(NavigationTest, PauseAndResume) {
  enum Op { P, R, FlagPause, FlagResume, FlagBoth };
  struct Case {
    const char* what;
    std::vector<Op> ops;
    float scale;
  };
  const Case cases[] = {
      {"pause", {P}, 0},
      {"pause twice, resume once", {P, P, R}, 1},
      {"resume while running", {R}, 1},
      {"isPause requested", {FlagPause}, 0},
      {"isResume requested after a pause", {P, FlagResume}, 1},
      {"isResume wins over isPause", {P, FlagBoth}, 1},
  };
  Boot([](Scene& s) { s.CreateObject("PauseControl")->Add<Pause>(); });
  Steps(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All rows share one Pause object and one runtime, so each has to start from running time.
    runtime->SetTimeScale(1);
    auto& pause = *Named("PauseControl").Get<Pause>();
    for (Op op : c.ops) {
      if (op == P) pause.PauseSimulator();
      if (op == R) pause.ResumeSimulator();
      if (op == FlagPause || op == FlagBoth) pause.isPause = true;
      // FlagBoth sets both fields before the frame runs, so one frame sees both requests. After P
      // has brought the scale to 0, a result of 1 shows that resume won.
      if (op == FlagResume || op == FlagBoth) pause.isResume = true;
      Steps(1);
    }
    EXPECT_EQ(runtime->timeScale(), c.scale);
    EXPECT_FALSE(pause.isPause);
    EXPECT_FALSE(pause.isResume);
    // The requests are spent: a later frame changes nothing.
    Steps(1);
    EXPECT_EQ(runtime->timeScale(), c.scale);
  }
}

// The main menu's dialogs are hidden every time the menu is built, whatever the
// scene setup left them as; their name labels stay as they are.
TEST_F(NavigationTest, MainMenuDialogsStartHidden) {
  Boot([](Scene& s) {
    auto* panels = s.CreateObject("Controller")->Add<PanelController>();
    panels->CreateProjectPanel = s.CreateObject("CreatePanel");
    panels->OpenProjectPanel = s.CreateObject("OpenPanel");
    panels->CreateProjectName = s.CreateObject("CreateName", s.Find("CreatePanel"));
    panels->OpenProjectName = s.CreateObject("OpenName", s.Find("OpenPanel"));
  });
  // The first pass checks straight after Boot, before any frame. It then opens a dialog and
  // reloads, so the second pass shows that a dialog left open is hidden again.
  for (int visit = 0; visit < 2; ++visit) {
    EXPECT_FALSE(Named("CreatePanel").activeSelf());
    EXPECT_FALSE(Named("OpenPanel").activeSelf());
    // activeSelf() is the object's own flag, so it can be true while the panel above it is hidden.
    EXPECT_TRUE(Named("CreateName").activeSelf());
    Named("OpenPanel").SetActive(true);
    runtime->LoadScene(0);
    Steps(1);
  }
}

}  // namespace
}  // namespace tvx::testing
