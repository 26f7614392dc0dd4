// The main menu's project library, driven by presses as a user makes them: the
// two lists, creating, opening and deleting projects, the dialog animations, and
// the workspace label that shows the loaded project's name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/faulty_filesystem.h"
#include "platform/object.h"
#include "platform/platform_services.h"
#include "platform/runtime.h"
#include "platform/temp_dir.h"
#include "platform/ui.h"
#include "menu/project_library.h"
#include "menu/project_library_create.h"
#include "menu/project_library_open.h"
#include "menu/project_library_name_label.h"
#include "menu/project_library_setup.h"
#include "storage/tag_lookup.h"

namespace tvx {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::TempDir;

constexpr double kFrame = 1.0 / 60;

// Binary mode keeps line ends as stored, so comparisons are byte for byte. A file that cannot be
// opened reads as an empty string.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Every file under `root` with its content: shows anything a flow touched.
std::map<std::string, std::string> Snapshot(const std::string& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().filename() != "preferences.json") files[e.path().string()] = Slurp(e.path());
  return files;
}

// A workspace stand-in: the label is made before the loader, and the loader names
// the project object when it wakes, as the real one does.
class StandInLoader : public Behaviour {
 public:
  void Awake() override {
    const std::string path = runtime().platform().prefs->GetString("OpeningPath");
    // Cleared before the file is read, so a path serves one load even if reading fails. The
    // project object then keeps the name it was created with.
    runtime().platform().prefs->SetString("OpeningPath", "");
    auto text = runtime().platform().files->ReadText(path);
    if (!text) return;
    if (auto name = GetIndex(*text, "<PROJECTNAME>", "</PROJECTNAME>")) scene().FindWithTag("Project")->SetName(*name);
  }
};

void BuildWorkspaceStandIn(Scene& scene) {
  // Made first, because the loader finds it by tag and relies on it being there.
  scene.CreateObject("Project")->SetTag("Project");
  Object* label = scene.CreateObject("ProjectNameLabel");
  label->Add<UiText>();
  label->Add<ProjectName>();
  scene.CreateObject("Loader")->Add<StandInLoader>();
}

class ProjectLibraryTest : public ::testing::Test {
 protected:
  explicit ProjectLibraryTest(bool faultyFiles = false) {
    Platform p = services->view();
    // Switches just the runtime to the faulty file system; the fixture's helpers still work on the
    // real directory.
    if (faultyFiles) p.files = &faulty;
    rt = std::make_unique<Runtime>(p);
    // The order of registration sets the scene index. The tests count on 1 for the menu and 2 for
    // the workspace, so a scene added above them would shift both.
    rt->RegisterScene("Splash", [](Scene&) {});
    rt->RegisterScene("MainMenu", [](Scene& s) { AddMainMenu(s); });
    rt->RegisterScene("Workspace", BuildWorkspaceStandIn);
    rt->RegisterScene("ExampleWorkspace", [](Scene&) {});
  }

  std::string ProjectsDir() const { return services->files->DataDir() + "/Projects"; }
  std::string ProjectPath(const std::string& name) const { return ProjectsDir() + "/" + name + ".tronivexprj"; }

  void AddProjectFile(const std::string& fileName, int ageHours, const std::string& content = "x\n") {
    fs::create_directories(ProjectsDir());
    const std::string path = ProjectsDir() + "/" + fileName;
    std::ofstream(path, std::ios::binary) << content;
    // Backdating by whole hours outweighs the short time between writes, so files given different
    // ages sort by age.
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(ageHours));
  }

  // Loads the menu and runs one frame, so the lists are laid out.
  void OpenMenu() {
    rt->LoadSceneNow(1);
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt->Step(kFrame);
  }
  Object* Find(const std::string& name) const { return rt->scene().Find(name); }
  Object* Content(const std::string& list) const { return rt->scene().FindPath(list + "/Content"); }

  // A touch down and up at the centre of the object's screen rectangle: one frame.
  void Tap(Object* o) {
    ASSERT_NE(o, nullptr);
    Rect r = ScreenRectOf(o, *rt);
    Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    // The hit test must return this very object, or a press that lands on a backdrop would go
    // unnoticed.
    ASSERT_EQ(rt->HitTestUi(centre), o) << o->name() << " is covered or off screen";
    // Down and up are queued before a single step, so a tap costs exactly one frame. The tests
    // count on this: a tap plus Frames(11) makes the twelve frames of a dialog animation.
    rt->PushTouchDown(0, centre);
    rt->PushTouchUp(0, centre);
    rt->Step(kFrame);
  }
  void Tap(const std::string& name) { Tap(Find(name)); }

  // The entries of a list as "Gap", "NoProjectEntry", "CreateEntry" or the name a
  // project entry shows.
  std::vector<std::string> Entries(const std::string& list) const {
    std::vector<std::string> out;
    for (Object* e : Content(list)->children()) {
      // A destroyed entry can still be among the children, and counting it would show projects the
      // list has already dropped.
      if (e->destroyPending()) continue;
      out.push_back(e->name() == "ProjectEntry" ? e->child(0)->Get<UiText>()->text : e->name());
    }
    return out;
  }
  // Matches the text shown, which can differ from the file name, and returns the first hit.
  // Without one it returns null, which Tap reports as a failure.
  Object* EntryNamed(const std::string& list, const std::string& project) const {
    for (Object* e : Content(list)->children())
      if (!e->destroyPending() && e->name() == "ProjectEntry" && e->child(0)->Get<UiText>()->text == project) return e;
    return nullptr;
  }

  // Opens the create dialog, types `name` (the keyboard goes to its field) and
  // waits for the dialog to be fully open.
  void TypeNewProjectName(const std::string& name) {
    Tap("NewProjectButton");
    rt->PushText(name);
    Frames(10);
  }
  // Presses an entry and waits for the open dialog to be fully open.
  void ChooseEntry(const std::string& list, const std::string& project) {
    Tap(EntryNamed(list, project));
    Frames(10);
  }

  // Counts whole-line matches in everything captured so far, so a test that repeats an action has
  // to clear the log in between.
  int LogCount(const std::string& line) const {
    int n = 0;
    for (const auto& l : services->log->Captured()) n += l == line;
    return n;
  }
  std::string OpeningPath() const { return services->prefs->GetString("OpeningPath"); }

  // The order of these members matters: the services need the directory, the faulty file system
  // wraps their files, and the runtime uses both. They are built in this order and destroyed in
  // reverse.
  TempDir dir;
  std::unique_ptr<PlatformServices> services = MakeTestPlatform(dir.path());
  FaultyFileSystem faulty{*services->files};
  std::unique_ptr<Runtime> rt;
};

const std::vector<std::string> kPlaceholder = {"NoProjectEntry"};

TEST_F(ProjectLibraryTest, FreshStartMakesTheDirectoryAndShowsBothPlaceholders) {
  // Removed so that the menu itself has to make it.
  fs::remove_all(ProjectsDir());
  OpenMenu();
  EXPECT_TRUE(fs::is_directory(ProjectsDir()));
  EXPECT_EQ(Entries("RecentList"), kPlaceholder);
  EXPECT_EQ(Entries("AllProjectsList"), kPlaceholder);
  EXPECT_EQ(LogCount("There is no project"), 2);
  EXPECT_FALSE(Find("CreatePanel")->activeSelf());
  EXPECT_FALSE(Find("OpenPanel")->activeSelf());
}

TEST_F(ProjectLibraryTest, ListsAllProjectsInDirectoryOrderAndTheFiveNewestFirst) {
  struct File {
    std::string name;
    int ageHours;
  };
  struct Case {
    const char* name;
    std::vector<File> files;
    std::vector<std::string> all;
    std::vector<std::string> recent;
  };
  // In the first case b (9 hours) and f (8) fall out of the five newest. The second shows how
  // names are treated: both lists drop the extension, even when doubled, but just the full list
  // trims spaces. A file of another kind is listed under its full name.
  const Case cases[] = {
      {"seven projects, two written at the same time",
       {{"a.tronivexprj", 5}, {"b.tronivexprj", 9}, {"c.tronivexprj", 1}, {"d.tronivexprj", 7},
        {"e.tronivexprj", 1}, {"f.tronivexprj", 8}, {"g.tronivexprj", 2}},
       {"Gap", "a", "b", "c", "d", "e", "f", "g", "CreateEntry"},
       // equal times come in reverse listing order: e before c
       {"Gap", "e", "c", "g", "a", "d", "CreateEntry"}},
      {"other files and spaced names",
       {{" Spaced .tronivexprj", 2}, {"notes.txt", 1}, {"x.tronivexprj.tronivexprj", 3}},
       {"Gap", "Spaced", "notes.txt", "x", "CreateEntry"},
       {"Gap", "notes.txt", " Spaced ", "x", "CreateEntry"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so files of the previous case have to go first.
    fs::remove_all(ProjectsDir());
    for (const File& f : c.files) AddProjectFile(f.name, f.ageHours);
    OpenMenu();
    EXPECT_EQ(Entries("AllProjectsList"), c.all);
    EXPECT_EQ(Entries("RecentList"), c.recent);
    const auto* recent = Find("Controller")->Get<RecentProjectsController>();
    // The gap and the create entry are not projects: seven entries mean a count of five.
    EXPECT_EQ(recent->RecentProjectCount, static_cast<int>(c.recent.size()) - 2);
  }
}

TEST_F(ProjectLibraryTest, CreatingKeepsTheTypedNameInsideAndOpensTheTrimmedFile) {
  OpenMenu();
  TypeNewProjectName("  Lamp  ");
  Tap("CreateButton");
  // The tap was frame 1, so this ends on frame 11, with the panel shrunk to 0 but the scene
  // unchanged. The next frame makes the switch.
  Frames(10);
  EXPECT_EQ(rt->sceneIndex(), 1) << "the dialog is still closing";
  Frames(1);
  ASSERT_EQ(rt->sceneIndex(), 2);

  const std::string path = ProjectPath("Lamp");
  EXPECT_EQ(Slurp(path),
            "<TRONIVEX>\n<PROJECTNAME>\n  Lamp  \n</PROJECTNAME>\n<COMPONENTCOUNT>\n0\n</COMPONENTCOUNT>\n"
            "<NODECOUNT>\n0\n</NODECOUNT>\n<CAMERA>\n<POSX>\n0\n</POSX>\n<POSY>\n0\n</POSY>\n<POSZ>\n0\n</POSZ>\n"
            "<orthographicSize>\n15\n</orthographicSize>\n</CAMERA>\n<NODE>\n<NODECOUNT>\n0\n</NODECOUNT>\n"
            "</NODE>\n</TRONIVEX>\n");
  EXPECT_EQ(Snapshot(dir.path()).size(), 1u) << "one file, no temp left beside it";
  Frames(1);
  EXPECT_EQ(Find("ProjectNameLabel")->Get<UiText>()->text, "Lamp") << "the label reads the name after the loader";
  EXPECT_EQ(OpeningPath(), "") << "handed over and taken by the loader";

  // Back in the menu the new project is listed in both lists.
  OpenMenu();
  EXPECT_EQ(Entries("RecentList"), (std::vector<std::string>{"Gap", "Lamp", "CreateEntry"}));
}

TEST_F(ProjectLibraryTest, HandsTheChosenProjectToTheWorkspace) {
  AddProjectFile("Adder.tronivexprj", 1, "<PROJECTNAME>Adder</PROJECTNAME>");
  // Clock is the older one and second in both lists, so opening the first entry by mistake would
  // show Adder.
  AddProjectFile("Clock.tronivexprj", 2, "<PROJECTNAME>Clock</PROJECTNAME>");
  OpenMenu();
  ChooseEntry("AllProjectsList", "Clock");
  EXPECT_EQ(Find("OpenProjectName")->Get<UiText>()->text, "Clock");
  Tap("OpenButton");
  Frames(11);
  ASSERT_EQ(rt->sceneIndex(), 2);
  Frames(1);
  EXPECT_EQ(Find("ProjectNameLabel")->Get<UiText>()->text, "Clock");
}

TEST_F(ProjectLibraryTest, CreateWithATakenNameChangesNothing) {
  AddProjectFile("Lamp.tronivexprj", 1, "my circuit");
  OpenMenu();
  // Taken once the menu is open, so whatever the menu sets up does not count as a change.
  const auto before = Snapshot(dir.path());
  TypeNewProjectName(" Lamp  ");
  Tap("CreateButton");
  EXPECT_EQ(LogCount("There is already a project named....."), 1);
  // Longer than the twelve frames of a closing dialog, so scale 1 afterwards shows that it stayed
  // open.
  Frames(20);
  EXPECT_TRUE(Find("CreatePanel")->activeSelf());
  EXPECT_EQ(Find("CreatePanel")->localScale().x, 1.0f);
  EXPECT_EQ(Find("CreateProjectName")->Get<UiText>()->text, " Lamp  ");
  EXPECT_EQ(Snapshot(dir.path()), before);
  EXPECT_EQ(OpeningPath(), "");
  EXPECT_EQ(rt->sceneIndex(), 1);
}

TEST_F(ProjectLibraryTest, DeletingTheOnlyProjectLeavesBothPlaceholders) {
  AddProjectFile("Lamp.tronivexprj", 1);
  OpenMenu();
  ChooseEntry("RecentList", "Lamp");
  Tap("DeleteButton");
  Frames(11);
  EXPECT_FALSE(fs::exists(ProjectPath("Lamp")));
  EXPECT_EQ(LogCount("Project Deleted"), 1);
  EXPECT_EQ(Entries("RecentList"), kPlaceholder);
  EXPECT_EQ(Entries("AllProjectsList"), kPlaceholder);
  EXPECT_EQ(rt->sceneIndex(), 1);
}

TEST_F(ProjectLibraryTest, ChoosingAnotherEntryWhileTheDialogClosesDoesNotRedirectTheDeletion) {
  AddProjectFile("Keep.tronivexprj", 1);
  AddProjectFile("Old.tronivexprj", 2);
  OpenMenu();
  ChooseEntry("AllProjectsList", "Old");
  Tap("DeleteButton");
  // With the tap, three of the twelve closing frames have passed, so the call below lands in the
  // middle of the animation.
  Frames(2);
  // The backdrop keeps a finger off the lists; whatever gets through to an entry
  // all the same must not change which project goes.
  EntryNamed("AllProjectsList", "Keep")->Get<OpenProjectButton>()->OPENPROJECT();
  Frames(12);
  EXPECT_FALSE(fs::exists(ProjectPath("Old")));
  EXPECT_TRUE(fs::exists(ProjectPath("Keep")));
}

TEST_F(ProjectLibraryTest, NamesThatLeaveTheProjectsDirectoryAreRefusedEverywhere) {
  // Files a path built from each name would reach.
  fs::create_directories(ProjectsDir() + "/a");
  std::ofstream(dir.path() + "/x.tronivexprj") << "outside";
  std::ofstream(ProjectsDir() + "/a/b.tronivexprj") << "nested";
  std::ofstream(ProjectsDir() + "/...tronivexprj") << "dots";
  AddProjectFile("Lamp.tronivexprj", 1);
  OpenMenu();
  const auto before = Snapshot(dir.path());

  for (const std::string name : {"../x", "a/b", ".."}) {
    for (const std::string action : {"CreateButton", "OpenButton", "DeleteButton"}) {
      SCOPED_TRACE(name + " with " + action);
      // Nine combinations share one log, and each must add exactly one refusal.
      services->log->ClearCaptured();
      if (action == "CreateButton") {
        Find("CreateProjectName")->Get<UiText>()->text = name;
        Find("CreatePanel")->Get<CreateProject>()->OpenPanel();
      } else {
        ChooseEntry("AllProjectsList", "Lamp");
        // Choosing the entry fills in "Lamp", so the name under test has to be written afterwards.
        Find("OpenProjectName")->Get<UiText>()->text = name;
      }
      Frames(11);
      Tap(action);
      // Longer than a closing animation, so an action waiting for its last frame would have
      // happened by now.
      Frames(13);
      EXPECT_EQ(LogCount("Refused project name \"" + name + "\""), 1);
      EXPECT_EQ(Snapshot(dir.path()), before);
      EXPECT_EQ(OpeningPath(), "");
      EXPECT_EQ(rt->sceneIndex(), 1);
      // the dialog stays open, so the user can correct or cancel
      Tap(action == "CreateButton" ? "CreateCancelButton" : "OpenCancelButton");
      // Completes the twelve closing frames, so the next round finds the lists uncovered.
      Frames(11);
    }
  }
}

TEST_F(ProjectLibraryTest, DialogsAnimateOneStepPerFrameAndFinishOnTheTwelfth) {
  AddProjectFile("Lamp.tronivexprj", 1);
  struct Case {
    const char* name;
    const char* panel;
    std::function<void()> prepare;
    std::function<void()> press;  // one frame, the first of the sequence
    std::vector<float> scales;    // after each frame, the pressing one first
    bool hiddenAfter;
    int sceneAfter;
  };
  const std::vector<float> opening = {0, .1f, .2f, .3f, .4f, .5f, .6f, .7f, .8f, .9f, 1, 1};
  // The scale gets to its end on frame 11. Hiding the panel or changing the scene waits for the
  // twelfth.
  const std::vector<float> closing = {1, .9f, .8f, .7f, .6f, .5f, .4f, .3f, .2f, .1f, 0, 0};
  const auto nothing = [] {};
  // The rows build on each other: a cancel closes the dialog opened by the row above, and the last
  // row leaves the menu, so it has to stay last. Frames spent in prepare are not part of the
  // sequence.
  const Case cases[] = {
      {"open dialog opens", "OpenPanel", nothing, [&] { Tap(EntryNamed("RecentList", "Lamp")); }, opening, false, 1},
      {"open dialog cancelled", "OpenPanel", nothing, [&] { Tap("OpenCancelButton"); }, closing, true, 1},
      {"create dialog opens", "CreatePanel", nothing, [&] { Tap("NewProjectButton"); }, opening, false, 1},
      {"create dialog cancelled", "CreatePanel", nothing, [&] { Tap("CreateCancelButton"); }, closing, true, 1},
      {"project opened", "OpenPanel", [&] { ChooseEntry("RecentList", "Lamp"); }, [&] { Tap("OpenButton"); },
       closing, true, 2},
  };
  OpenMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    Object* panel = Find(c.panel);
    c.press();
    for (size_t frame = 0; frame < c.scales.size(); ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame + 1));
      if (frame > 0) Frames(1);
      // The panel belongs to the menu scene, so the loop has to leave before using the pointer
      // once the scene has changed.
      if (rt->sceneIndex() != 1) {
        EXPECT_EQ(frame, 11u) << "the final step comes on the 12th frame";
        break;
      }
      EXPECT_FLOAT_EQ(panel->localScale().x, c.scales[frame]);
      EXPECT_EQ(panel->activeSelf(), !(c.hiddenAfter && frame == 11)) << "hidden on the 12th frame";
    }
    EXPECT_EQ(rt->sceneIndex(), c.sceneAfter);
  }
}

TEST_F(ProjectLibraryTest, TypingReachesTheNameFieldOnlyWhileTheCreateDialogIsUp) {
  OpenMenu();
  TypeNewProjectName("ab");
  Tap("CreateCancelButton");
  Frames(11);
  // Text typed while the dialog is closed is dropped, not kept: otherwise the field would end up
  // as "abcdc".
  rt->PushText("cd");
  Frames(1);
  EXPECT_EQ(Find("CreateProjectName")->Get<UiText>()->text, "ab");
  TypeNewProjectName("c");  // the field keeps what it held
  EXPECT_EQ(Find("CreateProjectName")->Get<UiText>()->text, "abc");
}

TEST_F(ProjectLibraryTest, PausedDialogsHoldTheirStep) {
  OpenMenu();
  Tap("NewProjectButton");
  // The tap leaves scale 0 and three frames bring 0.3. The thirty paused frames add nothing, and
  // seven more complete the way to 1.
  Frames(3);
  rt->SetTimeScale(0);
  Frames(30);
  EXPECT_FLOAT_EQ(Find("CreatePanel")->localScale().x, 0.3f);
  rt->SetTimeScale(1);
  Frames(7);
  EXPECT_FLOAT_EQ(Find("CreatePanel")->localScale().x, 1.0f);
}

class ProjectLibraryOnFailingDiskTest : public ProjectLibraryTest {
 protected:
  ProjectLibraryOnFailingDiskTest() : ProjectLibraryTest(/*faultyFiles=*/true) {}
};

TEST_F(ProjectLibraryOnFailingDiskTest, ACreateTheDiskRefusesLeavesNothingAndStaysInTheMenu) {
  OpenMenu();
  TypeNewProjectName("Lamp");
  // Switched on late, so the menu is set up on a working disk and the failure meets the creation.
  faulty.FailCommits();
  Tap("CreateButton");
  // With the tap this is sixteen frames, enough for the whole animation. Unlike a taken name, a
  // failed write lets the dialog close, but the scene does not change.
  Frames(15);
  EXPECT_FALSE(fs::exists(ProjectPath("Lamp")));
  EXPECT_TRUE(Snapshot(dir.path()).empty()) << "no temp file left either";
  EXPECT_EQ(OpeningPath(), "");
  EXPECT_EQ(rt->sceneIndex(), 1);
  EXPECT_FALSE(Find("CreatePanel")->activeSelf());
}

}  // namespace
}  // namespace tvx
