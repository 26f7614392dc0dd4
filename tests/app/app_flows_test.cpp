// Whole flows through the app's scene setup, driven as a user would: presses on
// the UI and on the world at their screen positions, the back key, typed text.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app_setup.h"
#include "platform/debug_log.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/platform_services.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/temp_dir.h"
#include "platform/system_services.h"
#include "platform/test_system.h"
#include "platform/ui.h"
#include "platform/ui_notice.h"
#include "simulation/pin_records.h"
#include "workspace/component_list_opener.h"
#include "workspace/generate_component.h"
#include "menu/project_bin_panel.h"
#include "platform/faulty_filesystem.h"
#include "platform/ui_notice.h"
#include <cstring>

namespace tvx {
namespace {

namespace fs = std::filesystem;
// One simulated frame at 60 frames a second, so Steps(60) is one second of app time and Steps(12)
// a fifth of a second.
constexpr double kDt = 1.0 / 60;

// Runs the app in the test process over a temporary folder that holds its projects and its bin, so
// a test can lay out files before Start and read them back afterwards. `services` and `runtime`
// begin as null; a test that needs a special platform fills `services` itself before Start uses
// it.
class AppFlow : public ::testing::Test {
 protected:
  void Start() {
    // A platform the test already made is kept, while the Runtime is new on each call. Calling
    // Start again therefore restarts the app over the same files and services.
    if (!services) services = MakeTestPlatform(dir.path());
    runtime = std::make_unique<Runtime>(services->view());
    RegisterAppScenes(*runtime, LoadAppConfig(dir.path()));
    runtime->LoadSceneNow(kSplashScene);
  }
  void TearDown() override {
    // The runtime goes first because it was built on a view of the services and must not outlive
    // them.
    runtime.reset();
    services.reset();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) runtime->Step(kDt);
  }
  // Steps until the given scene is loaded (bounded).
  void StepUntilScene(int index, int maxFrames = 400) {
    // The scene is checked before each step, so no extra frame runs once it is reached, and a
    // scene already reached costs none.
    for (int i = 0; i < maxFrames && runtime->sceneIndex() != index; ++i) runtime->Step(kDt);
    // ASSERT_EQ returns from this helper only; after a failure here the calling test still goes
    // on.
    ASSERT_EQ(runtime->sceneIndex(), index);
  }
  // Steps until `done` holds: HTTP completions come from a worker thread, so this
  // waits in real time too (bounded).
  template <class Pred>
  bool StepUntil(Pred done) {
    // Up to 2000 rounds with a sleep of 2 ms: at least four seconds of real time for the worker
    // thread, and about 33 seconds of app time. The predicate runs before each round, so it must
    // be free of side effects.
    for (int i = 0; i < 2000 && !done(); ++i) {
      runtime->Step(kDt);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asked once more, so that a condition met by the very last step still counts as success.
    return done();
  }
  Scene& scene() { return runtime->scene(); }
  // A missing object is recorded as a failure with its path, but the test goes on and null comes
  // back; TapUi and EntryLabels check for that.
  Object* Need(const std::string& path) {
    Object* o = scene().FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  // Both events are queued before the single step, so a whole tap costs one frame. Tests that
  // count frames closely include it.
  void TapScreen(Vec2 p) {
    runtime->PushTouchDown(0, p);
    runtime->PushTouchUp(0, p);
    Steps(1);
  }
  void TapUi(const std::string& path) {
    Object* o = Need(path);
    if (!o) return;
    // The rectangle is read at the moment of the tap. A panel that animates must have had its
    // frames first, or the tap goes to where the control stands in mid-animation. A control at x
    // 100 and 40 wide is tapped at x 120.
    Rect r = ScreenRectOf(o, *runtime);
    TapScreen({r.x + r.w / 2, r.y + r.h / 2});
  }
  // Starts the app and opens the first project of the all-projects list, as a user does.
  void StartAndOpenTheFirstProject() {
    Start();
    StepUntilScene(kMainMenuScene);
    Steps(1);
    TapUi("AllProjectsList/Content/ProjectEntry");
    // Gives the panel opened by the entry a fifth of a second to settle before its button is
    // tapped.
    Steps(12);
    TapUi("OpenButton");
    StepUntilScene(kWorkspaceScene, 30);
    Steps(1);
  }
  // Goes through the main camera as it stands now, so the point is stale as soon as the view zooms
  // or the object moves; take it right before the tap.
  Vec2 ScreenOf(Object* worldObject) { return MainCamera(scene())->WorldToScreen(worldObject->WorldPosition()); }
  // Gives a list's entries in child order. Only a ProjectEntry carries its label, as in
  // "ProjectEntry:Lamp"; spacers, placeholders and the create entry give the bare name, so their
  // captions play no part in the comparison.
  std::vector<std::string> EntryLabels(const std::string& listPath) {
    std::vector<std::string> out;
    Object* content = Need(listPath + "/Content");
    if (!content) return out;
    for (Object* e : content->children()) {
      // An entry marked for destruction can still be among the children; counting it would mix the
      // old list with the rebuilt one.
      if (e->destroyPending()) continue;
      Object* label = e->FindChild("Label");
      UiText* t = label ? label->Get<UiText>() : nullptr;
      out.push_back(e->name() + (t && e->name() == "ProjectEntry" ? ":" + t->text : ""));
    }
    return out;
  }
  // Compares whole lines, so a line that merely contains the text is not counted.
  int LogCount(const std::string& line) {
    const auto& lines = services->log->Captured();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  std::string ProjectPath(const std::string& name) { return dir.path() + "/Projects/" + name + ".tronivexprj"; }
  // Reads in binary, so that two results can be compared byte for byte. A file that cannot be
  // opened gives an empty string.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void WriteProjectFile(const std::string& name, int secondsAgo) {
    fs::create_directories(dir.path() + "/Projects");
    // Writes a project without components or wires. The stream is a temporary and closes at the
    // end of this statement, which the next step needs: a write flushed later would replace the
    // date set there.
    std::ofstream(ProjectPath(name)) << "<TRONIVEX>\n<PROJECTNAME>\n" << name
                                     << "\n</PROJECTNAME>\n<COMPONENTCOUNT>\n0\n</COMPONENTCOUNT>\n<NODECOUNT>\n0\n"
                                        "</NODECOUNT>\n<CAMERA>\n<POSX>\n0\n</POSX>\n<POSY>\n0\n</POSY>\n<POSZ>\n0\n"
                                        "</POSZ>\n<orthographicSize>\n15\n</orthographicSize>\n</CAMERA>\n<NODE>\n"
                                        "<NODECOUNT>\n0\n</NODECOUNT>\n</NODE>\n</TRONIVEX>\n";
    // The date decides the place in the recent list: the larger `secondsAgo`, the older the
    // project.
    fs::last_write_time(ProjectPath(name), fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
  }
  // Places a component through its entry in the component list, as a press on it does.
  Object* Place(const std::string& typeName) {
    Object* entry = Need("ComponentList/" + typeName);
    size_t before = scene().FindWithTag("Project")->childCount();
    // Calls the entry's handler instead of tapping the screen, so the entry may be scrolled out of
    // view or the list closed.
    entry->Get<GenerateComponent>()->Clicked();
    Object* project = scene().FindWithTag("Project");
    EXPECT_EQ(project->childCount(), before + 1);
    // Takes the newest component to be the last child; the count check before it reports a press
    // that added none or several.
    return project->children().back();
  }
  // `by` is an offset on the screen, not in the world. The grab, the move and the release get a
  // frame each, unlike a tap, so that the body is seen to be held before it moves.
  void Drag(Object* body, Vec2 by) {
    Vec2 from = ScreenOf(body);
    runtime->PushTouchDown(0, from);
    Steps(1);
    runtime->PushTouchMove(0, from + by);
    Steps(1);
    runtime->PushTouchUp(0, from + by);
    Steps(1);
  }

  // Declared first and so destroyed last: the folder outlives the services and the runtime that
  // work in it.
  testing::TempDir dir;
  std::unique_ptr<PlatformServices> services;
  std::unique_ptr<Runtime> runtime;
};

TEST_F(AppFlow, FreshStartShowsTheSplashThenTheMenuWithBothPlaceholders) {
  Start();
  Steps(60);  // one second: still the splash
  EXPECT_EQ(runtime->sceneIndex(), kSplashScene);
  StepUntilScene(kMainMenuScene, 40);
  // 1.5 seconds are 90 frames: the 60 above and 30 of the 40 allowed for the change of scene. The
  // 1e-9 absorbs the rounding of adding 1/60 that often.
  EXPECT_GE(runtime->time(), 1.5 - 1e-9);
  Steps(1);
  EXPECT_EQ(EntryLabels("RecentList"), (std::vector<std::string>{"NoProjectEntry"}));
  EXPECT_EQ(EntryLabels("AllProjectsList"), (std::vector<std::string>{"NoProjectEntry"}));
  // One line for each of the two empty lists.
  EXPECT_EQ(LogCount("There is no project"), 2);
}

// Follows one project through its whole life: typed name, file on disk, circuit, save on leaving,
// place in the menu. Later parts depend on the state the earlier ones left, so steps cannot be
// reordered freely.
TEST_F(AppFlow, CreateBuildSaveByTheBackKeyAndFindItFirstInTheMenu) {
  Start();
  StepUntilScene(kMainMenuScene);
  Steps(1);
  TapUi("NewProjectButton");
  Steps(12);
  runtime->PushText("  Lamp  ");
  Steps(1);
  TapUi("CreateButton");
  StepUntilScene(kWorkspaceScene, 30);

  // The file holds the name as typed; the workspace carries the trimmed name.
  const std::string file = ProjectPath("Lamp");
  ASSERT_TRUE(fs::exists(file));
  EXPECT_NE(Read(file).find("<PROJECTNAME>\n  Lamp  \n</PROJECTNAME>"), std::string::npos);
  EXPECT_EQ(services->prefs->GetString("OpeningPath"), "");
  Steps(1);
  EXPECT_EQ(scene().FindWithTag("Project")->name(), "Lamp");
  EXPECT_EQ(Need("WorkspaceCanvas/ProjectName")->Get<UiText>()->text, "Lamp");

  // A toggle moved to the left, a lamp at the centre, a wire between them.
  Object* toggle = Place("ToggleButton");
  Steps(12);  // the list closes
  // Clears the centre before the lamp is placed there, so that each tap below meets one component
  // only.
  Drag(toggle, {-300, 0});
  Object* lamp = Place("OneBitMonitor");
  Steps(12);
  // The line tool has to be active before the pins are tapped; the two taps that follow then make
  // one wire.
  TapUi("EditorCanvas/Dock/GenerateLine");
  TapScreen(ScreenOf(toggle->FindChild("Out")->FindChild("PinHole")));
  TapScreen(ScreenOf(lamp->FindChild("In")->FindChild("PinHole")));
  EXPECT_EQ(scene().CountWithTag("Line"), 1u);
  // Grabbing the toggle to move it pressed it once; each press flips it, in any mode.
  auto level = [](Object* component, const char* pin) -> bool {
    return component->FindChild(pin)->FindChild("PinHole")->Get<PinState>()->pinState;
  };
  // The level is read rather than assumed, as the drag has already flipped it. The first tap must
  // change it and the second must bring it back, for instance high, low, high.
  const bool before = level(toggle, "Out");
  TapScreen(ScreenOf(toggle));
  // Leaves the new level time to travel from the toggle along the wire to the lamp.
  Steps(2);
  EXPECT_NE(level(toggle, "Out"), before);
  EXPECT_EQ(level(lamp, "In"), level(toggle, "Out"));
  TapScreen(ScreenOf(toggle));
  Steps(2);
  EXPECT_EQ(level(lamp, "In"), before);

  runtime->PushKeyDown(Key::Escape);
  // Escape saves on the way out, and both the save and the change of scene have to fit into three
  // frames.
  StepUntilScene(kMainMenuScene, 3);
  const std::string saved = Read(file);
  // The saved text must name both components and both ends of the wire, which shows that the
  // circuit was stored and not just the empty project created at the start.
  EXPECT_NE(saved.find("<TYPE>\nToggleButton\n</TYPE>"), std::string::npos);
  EXPECT_NE(saved.find("<TYPE>\nOneBitMonitor\n</TYPE>"), std::string::npos);
  EXPECT_NE(saved.find("<FROMCHILD0>\nOut\n</FROMCHILD0>"), std::string::npos);
  EXPECT_NE(saved.find("<TARGETCHILD0>\nIn\n</TARGETCHILD0>"), std::string::npos);
  Steps(1);
  // Index 0 is the "Gap" spacer, so the newest project stands at index 1; the size is asserted
  // first because the next line indexes the list.
  ASSERT_GE(EntryLabels("RecentList").size(), 2u);
  EXPECT_EQ(EntryLabels("RecentList")[1], "ProjectEntry:Lamp");
}

TEST_F(AppFlow, ListsShowEveryProjectAndTheFiveNewest) {
  const char* names[] = {"a", "b", "c", "d", "e", "f", "g"};
  // The ages run from 100 seconds for a down to 40 for g. The recent list starts with the youngest
  // and stops after five, at c, so a and b appear only in the full list.
  for (int i = 0; i < 7; ++i) WriteProjectFile(names[i], 100 - i * 10);  // g is the newest
  Start();
  StepUntilScene(kMainMenuScene);
  Steps(1);
  EXPECT_EQ(EntryLabels("AllProjectsList"),
            (std::vector<std::string>{"Gap", "ProjectEntry:a", "ProjectEntry:b", "ProjectEntry:c", "ProjectEntry:d",
                                      "ProjectEntry:e", "ProjectEntry:f", "ProjectEntry:g", "CreateEntry"}));
  EXPECT_EQ(EntryLabels("RecentList"),
            (std::vector<std::string>{"Gap", "ProjectEntry:g", "ProjectEntry:f", "ProjectEntry:e", "ProjectEntry:d",
                                      "ProjectEntry:c", "CreateEntry"}));
}

// Each case goes through the panel from opening to cancelling, and must leave a message in the
// panel, a notice on the screen and no change on disk. " Lamp" with its leading space shows that
// the clash is found on the trimmed name.
TEST_F(AppFlow, CreatingWithAnExistingOrRefusedNameChangesNothingAndSaysWhy) {
  WriteProjectFile("Lamp", 50);
  const std::string before = Read(ProjectPath("Lamp"));
  Start();
  StepUntilScene(kMainMenuScene);
  Steps(1);
  const struct {
    const char* typed;
    const char* said;
    const char* notice;
  } cases[] = {
      {" Lamp", "There is already a project with that name.", "A project named Lamp already exists"},
      {"a<b", "That name cannot be used: it may not contain / \\ < or >, nor be \".\" or \"..\".",
       "Names cannot contain / \\ < or >, nor be \".\" or \"..\""},
      {"..", "That name cannot be used: it may not contain / \\ < or >, nor be \".\" or \"..\".",
       "Names cannot contain / \\ < or >, nor be \".\" or \"..\""},
      {"back\\slash", "That name cannot be used: it may not contain / \\ < or >, nor be \".\" or \"..\".",
       "Names cannot contain / \\ < or >, nor be \".\" or \"..\""},
  };
  for (const auto& c : cases) {
    TapUi("NewProjectButton");
    Steps(12);
    // A message from the case before must be gone when the panel opens again.
    EXPECT_EQ(Need("CreatePanel/CreateProblem")->Get<UiText>()->text, "") << c.typed;
    // PushText types into the field as it stands, so text left in it would be joined to the new: "
    // Lamp" and "a<b" would become " Lampa<b".
    Need("CreatePanel/CreateProjectName")->Get<UiText>()->text.clear();
    if (UiNotice* notice = FindNotice(scene())) notice->Hide();  // each case must show its own
    runtime->PushText(c.typed);
    Steps(1);
    TapUi("CreateButton");
    // Thirty frames are what the other tests allow for entering a workspace, so still being on the
    // menu afterwards means that none was started.
    Steps(30);
    EXPECT_EQ(runtime->sceneIndex(), kMainMenuScene) << c.typed;
    EXPECT_TRUE(Need("CreatePanel")->activeInHierarchy()) << c.typed;  // the panel stays open
    EXPECT_EQ(Need("CreatePanel/CreateProblem")->Get<UiText>()->text, c.said) << c.typed;
    EXPECT_EQ(ShownNotice(scene()), c.notice) << c.typed;
    TapUi("CreateCancelButton");
    Steps(12);
  }
  // Only the first case is a clash; the other three are refused for their characters and add no
  // such line.
  EXPECT_EQ(LogCount("There is already a project named....."), 1);
  EXPECT_EQ(Read(ProjectPath("Lamp")), before);
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(dir.path() + "/Projects")) files.push_back(e.path().filename());
  // The exact listing also catches a stray file under an altered name. With one file expected, the
  // unspecified order of the directory iterator does not matter.
  EXPECT_EQ(files, std::vector<std::string>{"Lamp.tronivexprj"});
}

TEST_F(AppFlow, DeletingTheOnlyProjectLeavesThePlaceholders) {
  WriteProjectFile("Only", 10);
  Start();
  StepUntilScene(kMainMenuScene);
  Steps(1);
  TapUi("AllProjectsList/Content/ProjectEntry");
  Steps(12);
  // Confirms that the panel speaks of the chosen project before the delete button is pressed.
  EXPECT_EQ(Need("OpenProjectName")->Get<UiText>()->text, "Only");
  TapUi("DeleteButton");
  Steps(13);
  // Checks only that the file has left the projects folder; the BinFlow tests follow it into the
  // bin.
  EXPECT_FALSE(fs::exists(ProjectPath("Only")));
  EXPECT_EQ(LogCount("Project Deleted"), 1);
  EXPECT_EQ(EntryLabels("RecentList"), (std::vector<std::string>{"NoProjectEntry"}));
  EXPECT_EQ(EntryLabels("AllProjectsList"), (std::vector<std::string>{"NoProjectEntry"}));
}

TEST_F(AppFlow, OpeningAProjectAndLeavingWhilePausedKeepsTheMenuAlive) {
  WriteProjectFile("Clock", 10);
  StartAndOpenTheFirstProject();
  EXPECT_EQ(scene().FindWithTag("Project")->name(), "Clock");
  TapUi("PauseControl/PauseButton");
  // The time scale belongs to the runtime and so outlasts the scene. If leaving did not set it
  // back to 1, the menu's panels would open in stopped time and never reach full size.
  EXPECT_EQ(runtime->timeScale(), 0);
  TapUi("WorkspaceCanvas/HomeButton");
  StepUntilScene(kMainMenuScene, 3);
  EXPECT_EQ(runtime->timeScale(), 1);
  Steps(1);
  TapUi("NewProjectButton");
  Steps(12);
  EXPECT_FLOAT_EQ(Need("CreatePanel")->localScale().x, 1.0f);  // the opening animation ran
}

TEST_F(AppFlow, BundledExamplesListAndOpenOfflineWithoutQuitting) {
  // Made before Start so that the network can be cut first; Start keeps a platform that is already
  // there.
  services = MakeTestPlatform(dir.path());
  services->recordingSystem->SetReachable(false);
  Start();
  StepUntilScene(kMainMenuScene);
  // The spacer alone counts as one child, so more than one means that examples have arrived.
  ASSERT_TRUE(StepUntil([&] { return Need("ExamplesList/Content")->childCount() > 1; }));
  std::vector<std::string> entries;
  for (Object* e : Need("ExamplesList/Content")->children()) entries.push_back(e->name());
  ASSERT_GE(entries.size(), 8u);  // the spacer and the seven bundled examples
  EXPECT_EQ(entries[0], "Gap");
  TapUi("ExamplesList/Content/ExampleEntry");
  StepUntilScene(kExampleWorkspaceScene, 3);
  // The circuit can arrive some frames after the scene itself, hence the wait before its contents
  // are checked.
  ASSERT_TRUE(StepUntil([&] { return scene().FindWithTag("Project")->childCount() > 0; }));
  EXPECT_GT(scene().FindWithTag("Project")->childCount(), 0u);
  EXPECT_GT(scene().CountWithTag("Line"), 0u);
  Steps(60 * 6);  // past the connectivity check's quit delay
  EXPECT_FALSE(services->system->QuitRequested());
  runtime->PushKeyDown(Key::Escape);  // leaves without saving
  StepUntilScene(kMainMenuScene, 3);
  // An absent folder and an empty one both mean that nothing was saved. The existence test comes
  // first because is_empty throws for a path that does not exist.
  EXPECT_FALSE(fs::exists(dir.path() + "/Projects") && !fs::is_empty(dir.path() + "/Projects"));
}

}  // namespace
}  // namespace tvx

namespace tvx {
namespace {

// A project holding a part this version does not know: it opens with a card that
// says what was left out; Home leaves without touching the file; "Keep a copy"
// stores what loaded as a project of its own. Temp files of a dead save are
// gone from the menu and the disk.
TEST_F(AppFlow, AProjectThatDidNotOpenFullyIsShownAndKeptAsACopy) {
  fs::create_directories(dir.path() + "/Projects");
  // Two components are declared: the first of an unknown type, the second a NOT at x 4. One must
  // be reported as left out while the other still loads.
  const std::string text =
      "<TRONIVEX>\n<PROJECTNAME>\nFuture\n</PROJECTNAME>\n<COMPONENTCOUNT>\n2\n</COMPONENTCOUNT>\n<NODECOUNT>\n0\n"
      "</NODECOUNT>\n<CAMERA>\n<POSX>\n0\n</POSX>\n<POSY>\n0\n</POSY>\n<POSZ>\n0\n</POSZ>\n<orthographicSize>\n15\n"
      "</orthographicSize>\n</CAMERA>\n<COMPONENT0>\n<TYPE>\nQuantumGate\n</TYPE>\n<POSX>\n0\n</POSX>\n<POSY>\n0\n"
      "</POSY>\n<POSZ>\n0\n</POSZ>\n</COMPONENT0>\n<COMPONENT1>\n<TYPE>\nNOT\n</TYPE>\n<POSX>\n4\n</POSX>\n<POSY>\n0\n"
      "</POSY>\n<POSZ>\n0\n</POSZ>\n</COMPONENT1>\n<NODE>\n<NODECOUNT>\n0\n</NODECOUNT>\n</NODE>\n</TRONIVEX>\n";
  std::ofstream(ProjectPath("Future")) << text;
  // Left by a save whose process is long gone.
  std::ofstream(ProjectPath("Future") + ".tmp-999999999-0") << "<TRONIVEX>\n<PROJ";
  Start();
  StepUntilScene(kMainMenuScene);
  Steps(1);
  EXPECT_EQ(EntryLabels("AllProjectsList"),
            (std::vector<std::string>{"Gap", "ProjectEntry:Future", "CreateEntry"}));
  EXPECT_FALSE(fs::exists(ProjectPath("Future") + ".tmp-999999999-0"));

  TapUi("AllProjectsList/Content/ProjectEntry");
  Steps(12);
  TapUi("OpenButton");
  StepUntilScene(kWorkspaceScene, 30);
  Steps(1);
  EXPECT_EQ(Need("ProjectNoticeCard/Title")->Get<UiText>()->text, "Not everything in this project could be opened");
  EXPECT_NE(Need("ProjectNoticeCard/Message")->Get<UiText>()->text.find("1 part of an unknown kind (\"QuantumGate\")"),
            std::string::npos);
  EXPECT_TRUE(Need("ProjectNoticeCard/KeepACopyButton")->activeInHierarchy());

  // Placed before the copy is kept, to show that the copy is written from the workspace as it
  // stands now and not duplicated from the file.
  Place("Buffer");
  TapUi("ProjectNoticeCard/KeepACopyButton");
  // The original must keep every byte: it still holds the unknown part, which the workspace could
  // not load and so cannot write back.
  EXPECT_EQ(Read(ProjectPath("Future")), text);
  // The original occupies the name "Future", so the copy takes "Future (2)", in its file name and
  // in the name stored inside.
  const std::string copy = Read(ProjectPath("Future (2)"));
  EXPECT_NE(copy.find("<PROJECTNAME>\nFuture (2)\n</PROJECTNAME>"), std::string::npos);
  EXPECT_NE(copy.find("Buffer"), std::string::npos);
  EXPECT_EQ(Need("WorkspaceCanvas/ProjectName")->Get<UiText>()->text, "Future (2)");
  EXPECT_EQ(Need("ProjectNoticeCard/Title")->Get<UiText>()->text, "Copy kept");

  // From now on the workspace saves into the copy; the original stays as it was.
  Place("NOT");
  TapUi("WorkspaceCanvas/HomeButton");
  StepUntilScene(kMainMenuScene, 3);
  EXPECT_EQ(Read(ProjectPath("Future")), text);
  const std::string left = Read(ProjectPath("Future (2)"));
  // The part that loaded is a NOT too, so finding that type proves little by itself; the
  // difference from the earlier copy shows that the newly placed one was stored.
  EXPECT_NE(left, copy);
  EXPECT_NE(left.find("<TYPE>\nNOT\n</TYPE>"), std::string::npos);
}

// A save that stores nothing keeps the user in the workspace and says why.
// A file changed elsewhere while open: the autosave goes to "Name (2)", and the
// workspace's name label and card say so.
TEST_F(AppFlow, ASaveBesideAFileChangedElsewhereRenamesTheLabel) {
  WriteProjectFile("Lamp", 10);
  StartAndOpenTheFirstProject();
  // Writes the same text again, only with a date ten seconds newer. The content therefore gives no
  // hint, and the changed date has to be enough for the workspace to keep off the file.
  WriteProjectFile("Lamp", 0);  // another instance saved it meanwhile
  const std::string theirs = Read(ProjectPath("Lamp"));
  Place("NOT");
  // About 3.3 seconds without Home or Escape, so the file found below can only come from the
  // autosave.
  Steps(200);  // past the autosave delay
  EXPECT_EQ(Read(ProjectPath("Lamp")), theirs);
  EXPECT_TRUE(fs::exists(ProjectPath("Lamp (2)")));
  EXPECT_EQ(Need("WorkspaceCanvas/ProjectName")->Get<UiText>()->text, "Lamp (2)");
  EXPECT_EQ(Need("ProjectNoticeCard/Title")->Get<UiText>()->text, "Saved as a copy");
}

TEST_F(AppFlow, AFailedSaveIsShownAndTheWorkspaceStays) {
  WriteProjectFile("Lamp", 10);
  StartAndOpenTheFirstProject();
  // The card is hidden after a normal opening, so what it shows further down comes from the failed
  // save.
  EXPECT_FALSE(Need("ProjectNoticeCard")->activeSelf());
  // The file turned into a folder under the app: nothing can replace it.
  fs::remove(ProjectPath("Lamp"));
  fs::create_directories(ProjectPath("Lamp"));
  TapUi("WorkspaceCanvas/HomeButton");
  Steps(2);
  EXPECT_EQ(runtime->sceneIndex(), kWorkspaceScene);
  EXPECT_EQ(Need("ProjectNoticeCard/Title")->Get<UiText>()->text, "The project was not saved");
  // Checks for one word of the reason only, leaving the rest of the message free to vary.
  EXPECT_NE(Need("ProjectNoticeCard/Message")->Get<UiText>()->text.find("failed"), std::string::npos);
  TapUi("ProjectNoticeCard/CloseNoticeButton");
  EXPECT_FALSE(Need("ProjectNoticeCard")->activeSelf());
}

}  // namespace
}  // namespace tvx

namespace tvx {
namespace {

// The example workspace, opened as a user opens the bundled "Half adder" (its toggles 0 and 1 feed the XOR 2 and the AND 3 at A and B, which
// feed the monitors 4 and 5 from Y).
class ExampleFlow : public AppFlow {
 protected:
  void OpenTheFirstExample() {
    if (!services) services = MakeTestPlatform(dir.path());
    // Without a network the list is filled from the bundled examples, so the test does not depend
    // on a server.
    services->recordingSystem->SetReachable(false);
    Start();
    StepUntilScene(kMainMenuScene);
    ASSERT_TRUE(StepUntil([&] { return Need("ExamplesList/Content")->childCount() > 1; }));
    Object* entry = nullptr;
    for (Object* e : Need("ExamplesList/Content")->children()) {
      Object* label = e->FindChild("Label");
      // The spacer among the children may have no label or no text, so both are checked before the
      // comparison.
      if (label != nullptr && label->Get<UiText>() != nullptr && label->Get<UiText>()->text == "Half adder") entry = e;
    }
    ASSERT_NE(entry, nullptr);
    entry->Get<UiButton>()->onClick();  // the list may hold it out of view
    StepUntilScene(kExampleWorkspaceScene, 3);
    // Four wires run from the two toggles to inputs A and B of the two gates and two from the
    // gates to the monitors: six in all. Waiting for the full number keeps a test from tapping
    // into a half-built circuit.
    ASSERT_TRUE(StepUntil([&] { return scene().CountWithTag("Line") == 6; }));
    Steps(2);
  }
  // Components are children of the project object and go by their index in the circuit, such as
  // "4" for the first monitor.
  Object* Component(const std::string& name) {
    Object* c = scene().FindWithTag("Project")->FindChild(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // Taps aim at the pin's "PinHole" child, which is also the object that carries the pin's state.
  Object* Hole(const std::string& component, const std::string& pin) {
    Object* p = Component(component)->FindChild(pin);
    EXPECT_NE(p, nullptr) << component << "/" << pin;
    return p->FindChild("PinHole");
  }
  // The log lines written since `from`.
  std::vector<std::string> LinesSince(size_t from) {
    // `from` is a LogSize taken earlier. The minimum keeps the start inside the list should the
    // log be shorter than that, and the copy returned is unaffected by later lines.
    const auto& lines = services->log->Captured();
    return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())),
                                    lines.end());
  }
  size_t LogSize() { return services->log->Captured().size(); }
  void HideNotice() {
    if (UiNotice* notice = FindNotice(scene())) notice->Hide();
  }
  // A missing folder counts as no files. The order is the directory's own, so compare the result
  // directly only when at most one file is expected.
  std::vector<std::string> ProjectFiles() {
    std::vector<std::string> files;
    if (!fs::exists(dir.path() + "/Projects")) return files;
    for (const auto& e : fs::directory_iterator(dir.path() + "/Projects")) files.push_back(e.path().filename());
    return files;
  }
  // A change to the circuit: the wire into monitor 4 is deleted.
  void DeleteAWire() {
    // In delete mode a tap on a wired pin removes its wire, which takes the example from six wires
    // to five.
    TapUi("EditorCanvas/Dock/Delete");
    TapScreen(ScreenOf(Hole("4", "In")));
    ASSERT_EQ(scene().CountWithTag("Line"), 5u);
  }
  // The question exists in the scene while hidden, so its active state tells whether it is shown.
  bool Asking() { return Need("LeaveExampleQuestion")->activeSelf(); }
};

// Every refused pair of taps says why on screen, and its log lines stay as they
// were; the first tap and a wire made say nothing.
TEST_F(ExampleFlow, EveryRefusedPairOfTapsShowsWhyAndKeepsItsLogLines) {
  OpenTheFirstExample();
  EXPECT_EQ(ShownNotice(scene()), "");  // building the example showed nothing
  const std::string taken = "That input already has a wire \xE2\x80\x94 delete it first";
  // The occupied input A of gate 2 is tried from both ends. Tapping the output first or the input
  // first logs different lines but must show the same notice.
  const struct {
    const char* first[2];
    const char* second[2];
    std::vector<std::string> log;
    std::string notice;
  } cases[] = {
      {{"0", "Out"}, {"1", "Out"}, {"An output pin could not be connected an other output pin!!!"},
       "Two outputs cannot be connected"},
      {{"2", "A"}, {"3", "B"}, {"INPUT pins could not be connected directly!!"},
       "Two inputs cannot be connected directly"},
      {{"1", "Out"}, {"2", "A"}, {"pin is connected an output pin"}, taken},
      {{"2", "A"}, {"1", "Out"}, {"First Pin is connected an output pin", "Connection will be provided by second pin"},
       taken},
      {{"3", "A"}, {"3", "A"}, {"SamePin!!!"}, "That is the same pin"},
  };
  // Chosen once for all the cases, which also shows that a refusal leaves the line tool active and
  // no first pin pending.
  TapUi("EditorCanvas/Dock/GenerateLine");
  for (const auto& c : cases) {
    const std::string what = std::string(c.first[0]) + "/" + c.first[1] + " then " + c.second[0] + "/" + c.second[1];
    // A notice still up from the case before would hide whether this one shows its own.
    HideNotice();
    TapScreen(ScreenOf(Hole(c.first[0], c.first[1])));
    EXPECT_EQ(ShownNotice(scene()), "") << what << ": the first tap is no refusal";
    // Measured between the two taps, so that only lines written by the second are compared.
    const size_t before = LogSize();
    TapScreen(ScreenOf(Hole(c.second[0], c.second[1])));
    EXPECT_EQ(LinesSince(before), c.log) << what;
    EXPECT_EQ(ShownNotice(scene()), c.notice) << what;
    EXPECT_EQ(scene().CountWithTag("Line"), 6u) << what;
  }
  // The notice goes after a few seconds.
  Steps(60 * 5);
  EXPECT_EQ(ShownNotice(scene()), "");

  // Deleting a wire and making one say nothing either.
  TapUi("EditorCanvas/Dock/Delete");
  TapScreen(ScreenOf(Hole("4", "In")));
  EXPECT_EQ(scene().CountWithTag("Line"), 5u);
  TapUi("EditorCanvas/Dock/GenerateLine");
  // Wires the gate's output back to the input just freed, so the pair that was refused as taken
  // before a deletion is now allowed.
  TapScreen(ScreenOf(Hole("3", "Y")));
  const size_t before = LogSize();
  TapScreen(ScreenOf(Hole("4", "In")));
  EXPECT_EQ(LinesSince(before), (std::vector<std::string>{"4", "Connected!!"}));
  EXPECT_EQ(ShownNotice(scene()), "");
}

// A project whose file holds wires the rules refuse opens without a notice: the
// workspace's card says what could not be opened.
TEST_F(AppFlow, LoadingRefusedWiresShowsNoNotice) {
  fs::create_directories(dir.path() + "/Projects");
  std::ofstream(ProjectPath("Odd"))
      << "<TRONIVEX>\n<PROJECTNAME>\nOdd\n</PROJECTNAME>\n<COMPONENTCOUNT>\n2\n</COMPONENTCOUNT>\n<NODECOUNT>\n2\n"
         "</NODECOUNT>\n<CAMERA>\n<POSX>\n0\n</POSX>\n<POSY>\n0\n</POSY>\n<POSZ>\n0\n</POSZ>\n<orthographicSize>\n15\n"
         "</orthographicSize>\n</CAMERA>\n<COMPONENT0>\n<TYPE>\nToggleButton\n</TYPE>\n<POSX>\n-4\n</POSX>\n<POSY>\n0\n"
         "</POSY>\n<POSZ>\n0\n</POSZ>\n</COMPONENT0>\n<COMPONENT1>\n<TYPE>\nToggleButton\n</TYPE>\n<POSX>\n4\n</POSX>\n"
         "<POSY>\n0\n</POSY>\n<POSZ>\n0\n</POSZ>\n</COMPONENT1>\n<NODE>\n<NODECOUNT>\n2\n</NODECOUNT>\n"
         "<FROM0>\n0\n</FROM0>\n<FROMCHILD0>\nOut\n</FROMCHILD0>\n<TARGET0>\n1\n</TARGET0>\n<TARGETCHILD0>\nOut\n"
         "</TARGETCHILD0>\n<FROM1>\n1\n</FROM1>\n<FROMCHILD1>\nOut\n</FROMCHILD1>\n<TARGET1>\n1\n</TARGET1>\n"
         "<TARGETCHILD1>\nOut\n</TARGETCHILD1>\n</NODE>\n</TRONIVEX>\n";
  StartAndOpenTheFirstProject();
  // Both wires join outputs: toggle 0 to toggle 1, and toggle 1's Out to itself. The second is
  // logged under the output rule and not as the same pin, which makes two lines.
  EXPECT_EQ(LogCount("An output pin could not be connected an other output pin!!!"), 2);
  EXPECT_EQ(Need("ProjectNoticeCard/Title")->Get<UiText>()->text, "Not everything in this project could be opened");
  EXPECT_EQ(ShownNotice(scene()), "");
}

TEST_F(ExampleFlow, KeepACopyOverATakenNameSaysWhichNameIsTaken) {
  // Takes the very name the example's copy would be given.
  WriteProjectFile("Half adder", 10);
  const std::string before = Read(ProjectPath("Half adder"));
  OpenTheFirstExample();
  // This button refuses a name in use, unlike the notice card's button for a partly opened
  // project, which moves on to a name such as "Future (2)".
  TapUi("ExampleCanvas/KeepCopyButton");
  EXPECT_EQ(LogCount("There is already a project named....."), 1);
  EXPECT_EQ(ShownNotice(scene()), "A project named Half adder already exists");
  EXPECT_EQ(Read(ProjectPath("Half adder")), before);
  EXPECT_EQ(ProjectFiles(), std::vector<std::string>{"Half adder.tronivexprj"});
}

// Leaving an example: at once while it is as it was opened (looking around and
// pressing its toggles change nothing), with a question once it was changed.
TEST_F(ExampleFlow, AnUnchangedExampleLeavesAtOnce) {
  OpenTheFirstExample();
  // Zooming also switches the editor mode, so neither the view, the mode nor the toggle's level
  // below may count as a change to the example.
  TapUi("EditorCanvas/ZoomIn");
  TapScreen(ScreenOf(Component("0")));
  Steps(2);
  TapUi("WorkspaceCanvas/HomeButton");
  StepUntilScene(kMainMenuScene, 3);
  EXPECT_TRUE(ProjectFiles().empty());
}

TEST_F(ExampleFlow, LeavingAChangedExampleAsksAndEachAnswerDoesWhatItSays) {
  // `leaves` tells whether the answer leads back to the menu, `keepsACopy` whether it writes a
  // project; cancelling does neither.
  const struct {
    const char* answer;
    bool leaves;
    bool keepsACopy;
  } cases[] = {
      {"CancelAnswer", false, false},
      {"DiscardAnswer", true, false},
      {"KeepCopyAnswer", true, true},
  };
  for (const auto& c : cases) {
    // Every case starts without projects, so a file found at its end comes from that case's
    // answer.
    fs::remove_all(dir.path() + "/Projects");
    OpenTheFirstExample();
    DeleteAWire();
    TapUi("WorkspaceCanvas/HomeButton");
    Steps(2);
    ASSERT_EQ(runtime->sceneIndex(), kExampleWorkspaceScene) << c.answer;
    ASSERT_TRUE(Asking()) << c.answer;
    EXPECT_EQ(Need("LeaveExampleQuestion/Card/Title")->Get<UiText>()->text, "Keep your changes to this example?");
    TapUi("LeaveExampleQuestion/Card/" + std::string(c.answer));
    Steps(3);
    EXPECT_EQ(runtime->sceneIndex(), c.leaves ? kMainMenuScene : kExampleWorkspaceScene) << c.answer;
    if (c.keepsACopy) {
      ASSERT_EQ(ProjectFiles(), std::vector<std::string>{"Half adder.tronivexprj"}) << c.answer;
      const std::string copy = Read(ProjectPath("Half adder"));
      // The copy holds the changed circuit: six wires less the deleted one.
      EXPECT_NE(copy.find("<NODECOUNT>\n5\n</NODECOUNT>"), std::string::npos);
    } else {
      EXPECT_TRUE(ProjectFiles().empty()) << c.answer;
    }
    if (!c.leaves) {
      // Cancel stays with the change, and the next Home asks again.
      EXPECT_FALSE(Asking());
      EXPECT_EQ(scene().CountWithTag("Line"), 5u);
      TapUi("WorkspaceCanvas/HomeButton");
      Steps(2);
      // Cancelling must not mark the change as dealt with, or this second press would leave and
      // lose it.
      EXPECT_TRUE(Asking());
    }
  }
}

TEST_F(ExampleFlow, TheBackKeyAsksLikeHomeAndCancelsTheQuestion) {
  OpenTheFirstExample();
  DeleteAWire();
  runtime->PushKeyDown(Key::Escape);
  Steps(2);
  EXPECT_EQ(runtime->sceneIndex(), kExampleWorkspaceScene);
  EXPECT_TRUE(Asking());
  // With the question open, the same key answers it as Cancel and not as Discard: the example
  // stays open with its change.
  runtime->PushKeyDown(Key::Escape);
  Steps(2);
  EXPECT_FALSE(Asking());
  EXPECT_EQ(runtime->sceneIndex(), kExampleWorkspaceScene);
  TapUi("WorkspaceCanvas/HomeButton");
  Steps(1);
  TapUi("LeaveExampleQuestion/Card/DiscardAnswer");
  StepUntilScene(kMainMenuScene, 3);
  EXPECT_TRUE(ProjectFiles().empty());
}

// A copy kept of the changes holds them: leaving then asks nothing. A copy that
// cannot be kept keeps the user in the workspace, told why.
TEST_F(ExampleFlow, KeptChangesLeaveAtOnceAndARefusedCopyStays) {
  OpenTheFirstExample();
  DeleteAWire();
  TapUi("ExampleCanvas/KeepCopyButton");
  // Asserted, because the second half of the test needs this file to occupy the name.
  ASSERT_EQ(ProjectFiles(), std::vector<std::string>{"Half adder.tronivexprj"});
  const std::string kept = Read(ProjectPath("Half adder"));
  TapUi("WorkspaceCanvas/HomeButton");
  StepUntilScene(kMainMenuScene, 3);

  // Opened again and changed, its name is now taken.
  runtime.reset();
  OpenTheFirstExample();
  DeleteAWire();
  TapUi("WorkspaceCanvas/HomeButton");
  Steps(1);
  TapUi("LeaveExampleQuestion/Card/KeepCopyAnswer");
  Steps(2);
  EXPECT_EQ(runtime->sceneIndex(), kExampleWorkspaceScene);
  // The question closes even though the copy was refused, and the reason is left to the notice.
  // The user is back in the changed example, and the earlier copy keeps its bytes.
  EXPECT_FALSE(Asking());
  EXPECT_EQ(ShownNotice(scene()), "A project named Half adder already exists");
  EXPECT_EQ(Read(ProjectPath("Half adder")), kept);
}

// The bin: deleting moves a project to <data>/Bin with a way back; the
// "Recently deleted" panel restores (never over a project) or deletes for good.
class BinFlow : public AppFlow {
 protected:
  std::string BinPath(const std::string& file) { return dir.path() + "/Bin/" + file; }
  // The content repeats the file's name, so a restored file can be recognised wherever it ends up.
  // The write time is the only age the file is given, and the purge and the panel's order have to
  // go by it.
  void PutInBin(const std::string& file, int daysAgo = 0) {
    fs::create_directories(dir.path() + "/Bin");
    std::ofstream(BinPath(file)) << "binned " << file;
    fs::last_write_time(BinPath(file), fs::file_time_type::clock::now() - std::chrono::hours(24 * daysAgo));
  }
  std::vector<std::string> Files(const std::string& sub) {
    std::vector<std::string> out;
    if (!fs::exists(dir.path() + "/" + sub)) return out;
    for (const auto& e : fs::directory_iterator(dir.path() + "/" + sub)) out.push_back(e.path().filename());
    // Sorted because a directory iterator gives no fixed order, which lets tests compare whole
    // lists.
    std::sort(out.begin(), out.end());
    return out;
  }
  void StartMenu() {
    Start();
    StepUntilScene(kMainMenuScene);
    Steps(1);
  }
  void DeleteFirstListed() {
    TapUi("AllProjectsList/Content/ProjectEntry");
    Steps(12);
    TapUi("DeleteButton");
    Steps(13);
  }
  // Returns a reference to a component of the menu scene, so it must not be used once that scene
  // or the runtime is gone.
  BinPanelController& OpenBin() {
    TapUi("RecentlyDeletedButton");
    Steps(12);
    return *Need("BinPanel")->Get<BinPanelController>();
  }
  std::vector<std::string> BinRows() {
    std::vector<std::string> out;
    for (Object* row : Need("BinPanel/BinList/Content")->children()) {
      if (row->destroyPending()) continue;
      // A row without a restore button is marked " [kept]", so one string tells both the name
      // shown and whether a way back is offered.
      out.push_back(row->FindChild("Label")->Get<UiText>()->text + (row->FindChild("RestoreButton") ? "" : " [kept]"));
    }
    return out;
  }
};

TEST_F(BinFlow, DeleteMovesToTheBinAndUndoPutsItBackAsItWas) {
  // Dated well in the past, so that a fresh write time given on the way to the bin or back would
  // show in the comparison at the end.
  WriteProjectFile("Only", 5000);
  const std::string bytes = Read(ProjectPath("Only"));
  const auto written = fs::last_write_time(ProjectPath("Only"));
  StartMenu();
  DeleteFirstListed();
  EXPECT_EQ(Files("Projects"), std::vector<std::string>{});
  EXPECT_EQ(Files("Bin"), std::vector<std::string>{"Only.tronivexprj"});
  EXPECT_EQ(Read(BinPath("Only.tronivexprj")), bytes);
  EXPECT_EQ(LogCount("Project Deleted"), 1);
  EXPECT_EQ(EntryLabels("AllProjectsList"), (std::vector<std::string>{"NoProjectEntry"}));
  EXPECT_EQ(EntryLabels("RecentList"), (std::vector<std::string>{"NoProjectEntry"}));
  EXPECT_EQ(ShownNotice(scene()), "Deleted Only");

  // Presses the notice's undo through the notice itself, while it is still shown.
  FindNotice(scene())->PressAction();
  Steps(1);
  EXPECT_EQ(Files("Bin"), std::vector<std::string>{});
  EXPECT_EQ(Read(ProjectPath("Only")), bytes);
  EXPECT_EQ(fs::last_write_time(ProjectPath("Only")), written);
  EXPECT_EQ(EntryLabels("AllProjectsList"),
            (std::vector<std::string>{"Gap", "ProjectEntry:Only", "CreateEntry"}));
}

TEST_F(BinFlow, ANameAlreadyInTheBinKeepsBoth) {
  PutInBin("Lamp.tronivexprj", 1);
  WriteProjectFile("Lamp", 10);
  StartMenu();
  DeleteFirstListed();
  // The project deleted now takes the "(2)", and the file already in the bin keeps its name and
  // bytes. "Lamp (2)" sorts first because a space comes before a full stop.
  EXPECT_EQ(Files("Bin"), (std::vector<std::string>{"Lamp (2).tronivexprj", "Lamp.tronivexprj"}));
  EXPECT_EQ(Read(BinPath("Lamp.tronivexprj")), "binned Lamp.tronivexprj");
  OpenBin();
  EXPECT_EQ(BinRows(), (std::vector<std::string>{"Lamp (2)", "Lamp"}));  // newest deletion first
  runtime->PushKeyDown(Key::Escape);  // closes the panel, not the app
  Steps(13);
  EXPECT_FALSE(Need("BinPanel")->activeSelf());
  EXPECT_FALSE(Need("QuitQuestion")->activeSelf());
}

TEST_F(BinFlow, RestoreNeverOverwritesAProject) {
  // Each case adds the name the previous one restored to, which forces the next choice: the plain
  // name, then "(restored)", then "(restored) (2)".
  const struct {
    std::vector<const char*> projects;
    const char* restoredFile;
  } cases[] = {
      {{}, "Adder.tronivexprj"},
      {{"Adder"}, "Adder (restored).tronivexprj"},
      {{"Adder", "Adder (restored)"}, "Adder (restored) (2).tronivexprj"},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir.path() + "/Projects");
    PutInBin("Adder.tronivexprj", 2);
    for (const char* p : c.projects) WriteProjectFile(p, 100);
    StartMenu();
    BinPanelController& bin = OpenBin();
    ASSERT_EQ(bin.listed(), std::vector<std::string>{"Adder.tronivexprj"});
    TapUi("BinPanel/BinList/Content/BinEntry/RestoreButton");
    Steps(1);
    // The extension has 12 characters and is cut off because ProjectPath adds it again:
    // "Adder.tronivexprj" gives "Adder".
    EXPECT_EQ(Read(ProjectPath(std::string(c.restoredFile).substr(0, std::strlen(c.restoredFile) - 12))),
              "binned Adder.tronivexprj")
        << c.restoredFile;
    // The projects that were there before must not have received the binned content.
    for (const char* p : c.projects) EXPECT_NE(Read(ProjectPath(p)), "binned Adder.tronivexprj") << p;
    EXPECT_EQ(Files("Bin"), std::vector<std::string>{}) << c.restoredFile;
    EXPECT_EQ(BinRows(), std::vector<std::string>{});
    // The three extra entries are the spacer, the restored project and the create entry, so two
    // earlier projects give five.
    EXPECT_EQ(EntryLabels("AllProjectsList").size(), c.projects.size() + 3) << c.restoredFile;
    // Ends this run before the next pass clears the projects folder.
    runtime.reset();
  }
}

TEST_F(BinFlow, DeleteForGoodAndTheThirtyDayPurge) {
  // 31 and 29 days lie on either side of the 30-day limit, so the purge has to take the first and
  // leave the second.
  PutInBin("Old.tronivexprj", 31);
  PutInBin("Recent.tronivexprj", 29);
  PutInBin("Gone.tronivexprj", 3);
  StartMenu();
  // The old file is gone before the panel was ever opened: the purge belongs to starting the app,
  // not to looking into the bin.
  EXPECT_EQ(Files("Bin"), (std::vector<std::string>{"Gone.tronivexprj", "Recent.tronivexprj"}));
  EXPECT_EQ(LogCount("Removed 1 file deleted over 30 days ago"), 1);
  BinPanelController& bin = OpenBin();
  EXPECT_EQ(BinRows(), (std::vector<std::string>{"Gone", "Recent"}));
  // Takes the file name with its extension, while the rows show the name without it.
  bin.DeleteForGood("Gone.tronivexprj");
  Steps(1);
  EXPECT_EQ(Files("Bin"), std::vector<std::string>{"Recent.tronivexprj"});
  EXPECT_EQ(BinRows(), std::vector<std::string>{"Recent"});
  EXPECT_EQ(Files("Projects"), std::vector<std::string>{});
  // The lists never show what is in the bin.
  EXPECT_EQ(EntryLabels("AllProjectsList"), (std::vector<std::string>{"NoProjectEntry"}));
}

TEST_F(BinFlow, HostileBinNamesAreListedButNeverRestoredUnderThem) {
  PutInBin("a<b.tronivexprj");
  PutInBin("back\\slash.tronivexprj");
  PutInBin("notes.txt");
  // Without its 12-character extension this 13-character name leaves just ".", which cannot name a
  // project.
  PutInBin("..tronivexprj");  // the project "." once restored
  WriteProjectFile("Keep", 10);
  StartMenu();
  BinPanelController& bin = OpenBin();
  EXPECT_EQ(bin.listed().size(), 4u);
  for (const std::string& row : BinRows()) EXPECT_NE(row.find(" [kept]"), std::string::npos) << row;
  // Calls Restore directly, since these rows have no button to press. The controller itself must
  // refuse, not only the panel.
  for (const std::string& file : bin.listed()) bin.Restore(file);
  // Names that would step out of the bin are refused before any file is touched.
  bin.Restore("../Projects/Keep.tronivexprj");
  bin.Restore("..");
  Steps(1);
  EXPECT_EQ(Files("Projects"), std::vector<std::string>{"Keep.tronivexprj"});
  // All four files are still in the bin, so a refusal neither moves nor deletes anything.
  EXPECT_EQ(Files("Bin").size(), 4u);
  EXPECT_EQ(ShownNotice(scene()), "This file cannot be restored: its name cannot be a project's.");
}

TEST_F(BinFlow, ARefusedMoveKeepsTheProjectAndSaysSo) {
  WriteProjectFile("Stay", 10);
  services = MakeTestPlatform(dir.path());
  // The wrapper takes over the platform's file system and then its place in the services, which
  // own it from there on. The raw pointer is kept to switch faults on and off, and this must
  // happen before Start hands the services to the runtime.
  auto* faulty = new FaultyFileSystem(std::move(services->files));
  services->files.reset(faulty);
  // Deleting moves the file by a rename, so failing renames are enough to refuse it.
  faulty->FailRenames();
  StartMenu();
  DeleteFirstListed();
  EXPECT_TRUE(fs::exists(ProjectPath("Stay")));
  EXPECT_EQ(LogCount("Project Deleted"), 0);
  EXPECT_EQ(EntryLabels("AllProjectsList"), (std::vector<std::string>{"Gap", "ProjectEntry:Stay", "CreateEntry"}));
  EXPECT_EQ(ShownNotice(scene()), "Could not delete Stay: it stays in your projects.");

  // Undo that cannot move the file back leaves it in the bin and says so.
  faulty->ClearFaults();
  // With renames working again this deletion succeeds, which puts up the notice whose undo is
  // tested next.
  DeleteFirstListed();
  // Switched on only now, between the deletion and its undo, so that the move back is the one that
  // fails.
  faulty->FailRenames();
  FindNotice(scene())->PressAction();
  Steps(1);
  EXPECT_EQ(Files("Bin"), std::vector<std::string>{"Stay.tronivexprj"});
  EXPECT_EQ(ShownNotice(scene()), "Could not restore Stay: it stays in Recently deleted.");
}

// Keys: Enter confirms the name field, Escape closes the topmost panel, and
// only with nothing open means "back".
TEST_F(AppFlow, EscapeClosesTheCreatePanelAndEnterCreates) {
  Start();
  StepUntilScene(kMainMenuScene);
  Steps(1);
  TapUi("NewProjectButton");
  Steps(12);
  runtime->PushKeyDown(Key::Escape);
  Steps(13);
  EXPECT_FALSE(Need("CreatePanel")->activeSelf());
  // Escape was used up by the panel: the same press must not also raise the question about
  // quitting.
  EXPECT_FALSE(Need("QuitQuestion")->activeSelf());
  EXPECT_EQ(runtime->sceneIndex(), kMainMenuScene);
  EXPECT_FALSE(services->system->QuitRequested());

  TapUi("NewProjectButton");
  Steps(12);
  runtime->PushText("Bell");
  // Text and Enter are queued for the same frame, so the field has to take the text before Enter
  // confirms it.
  runtime->PushKeyDown(Key::Enter);
  StepUntilScene(kWorkspaceScene, 30);
  EXPECT_TRUE(fs::exists(ProjectPath("Bell")));
}

TEST_F(AppFlow, EscapeOnTheMenuAsksBeforeQuitting) {
  Start();
  StepUntilScene(kMainMenuScene);
  Steps(1);
  runtime->PushKeyDown(Key::Escape);
  Steps(1);
  EXPECT_TRUE(Need("QuitQuestion")->activeSelf());
  EXPECT_FALSE(services->system->QuitRequested());
  TapUi("QuitCancelButton");
  Steps(1);
  EXPECT_FALSE(Need("QuitQuestion")->activeSelf());
  runtime->PushKeyDown(Key::Escape);
  Steps(1);
  // The repeated key must count as Cancel; taking it as a yes would quit on a double press.
  runtime->PushKeyDown(Key::Escape);  // a second Escape closes the question
  Steps(1);
  EXPECT_FALSE(Need("QuitQuestion")->activeSelf());
  EXPECT_FALSE(services->system->QuitRequested());
  runtime->PushKeyDown(Key::Escape);
  Steps(1);
  TapUi("QuitButton");
  // Of all the ways through the question, only its quit button makes the app ask the system to
  // quit.
  EXPECT_TRUE(services->system->QuitRequested());
}

TEST_F(AppFlow, EscapeInTheWorkspaceClosesTheComponentListFirst) {
  WriteProjectFile("Clock", 10);
  StartAndOpenTheFirstProject();
  // Opens the list through its component; the test is about closing it, not about the button that
  // opens it.
  Need("ListPanel")->Get<ComponentListOpener>()->Open();
  Steps(12);
  ASSERT_TRUE(Need("ComponentListPanel")->activeSelf());
  runtime->PushKeyDown(Key::Escape);
  Steps(13);
  EXPECT_FALSE(Need("ComponentListPanel")->activeSelf());
  // The first Escape closed the list and nothing more, so the workspace is still there for the
  // second.
  EXPECT_EQ(runtime->sceneIndex(), kWorkspaceScene);
  runtime->PushKeyDown(Key::Escape);  // nothing open: saves and leaves
  StepUntilScene(kMainMenuScene, 3);
}

TEST_F(AppFlow, ClosingTheWindowLeavesTheWorkspaceWhateverIsOpen) {
  WriteProjectFile("Clock", 10);
  StartAndOpenTheFirstProject();
  Need("ListPanel")->Get<ComponentListOpener>()->Open();
  Steps(12);
  // Unlike Escape, which the open list would take for itself, this key has to reach the workspace
  // past it and leave within three frames.
  runtime->PushKeyDown(Key::Leave);
  StepUntilScene(kMainMenuScene, 3);
}

}  // namespace
}  // namespace tvx
