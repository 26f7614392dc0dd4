// Opening a downloaded example in the example workspace, and keeping a copy of it.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "examples/examples_app.h"
#include "examples/keep_a_copy.h"
#include "platform/drawing.h"
#include "simulation/pin_records.h"
#include "storage/project_format.h"
#include "wiring/line.h"
#include "wiring/editor_mode.h"

namespace tvx {
namespace {

using testing::ExamplesApp;
using testing::LoopbackServer;

// Opens the same project text by two routes, once from a path in the preferences and once as a
// download from a loopback server, and compares the scenes that result. Snapshot flattens a scene
// into text lines, so a state can be kept and compared after a later load. The helpers put the
// text in place first and then open it, and the checks run after the load has finished. The copy
// tests reuse the fixture, press a button after an open and then look at the log and the Projects
// directory.
const std::string kExamplesDir = TRONIVEX_EXAMPLES_DIR;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The log keeps one write on one line: line breaks become spaces.
std::string AsLogLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // Breaks at the end are gone by now. A break character left inside becomes its own space, so CR
  // LF between two words gives two spaces.
  for (char& c : text) c = c == '\n' || c == '\r' ? ' ' : c;
  return text;
}

// Climbs from the hole to its pin and on to the component, giving for example "NOT/A". A null
// hole, or one without two ancestors, gives "?", so a wire without a target still prints.
std::string PinPath(const Object* pinHole) {
  const Object* pin = pinHole != nullptr ? pinHole->parent() : nullptr;
  const Object* component = pin != nullptr ? pin->parent() : nullptr;
  return component != nullptr ? component->name() + "/" + pin->name() : "?";
}

// Everything a load decides, as text: project, camera, mode, components, wires and
// the connection records at every input.
std::vector<std::string> Snapshot(Scene& scene) {
  // The order of the first four lines is fixed: project, camera, mode, selected. Another test
  // reads s[0] and s[2] by index, so a new line belongs after them.
  std::vector<std::string> s;
  Object* project = scene.FindWithTag("Project");
  s.push_back("project " + project->name());
  Object* cameraObject = scene.Find("Main Camera");
  const Vec3 eye = cameraObject->WorldPosition();
  std::ostringstream camera;
  // The stream prints floats with its default six significant digits, so smaller differences do
  // not show in a comparison.
  camera << "camera " << eye.x << " " << eye.y << " " << eye.z << " " << cameraObject->Get<Camera>()->orthographicSize;
  s.push_back(camera.str());
  const EditorModeValue& mode = scene.Find("Controller")->Get<ModeV2>()->SelectedMode;
  s.push_back("mode " + (mode.isNone() ? std::string("none") : *mode.text()));
  s.push_back("selected " + std::to_string(scene.Find("Controller")->Get<SelectedPins>()->FromToObj.size()));
  for (Object* c : project->children()) {
    const Vec3 p = c->WorldPosition();
    std::ostringstream line;
    line << "component " << c->name() << " " << c->Get<ComponentName>()->CompoName << " " << p.x << " " << p.y << " "
         << p.z;
    s.push_back(line.str());
    for (Object* pin : c->children()) {
      Object* hole = pin->FindChild("PinHole");
      if (hole == nullptr || hole->Get<PinSpecification>()->Status != "INPUT") continue;
      const auto* link = hole->Get<Connectedto>();
      // An input without a source pin prints "-", so a lost connection changes the line instead of
      // crashing the snapshot.
      s.push_back("input " + PinPath(hole) + " " + hole->Get<PinSpecification>()->isInputConnectedAnyOutput + " from " +
                  (link->Soucepin ? link->Soucepin->parent()->name() + "/" + link->Soucepin->name() : "-") + " #" +
                  std::to_string(link->position));
    }
  }
  // A wire hangs under the hole it starts from and points at the hole it ends on, so both ends go
  // through PinPath.
  for (Object* wire : scene.FindAllWithTag("Line"))
    s.push_back("wire " + wire->name() + " " + PinPath(wire->parent()) + " -> " + PinPath(wire->Get<Line>()->TargetPos.get()));
  return s;
}

class OpenExampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.running());
    app.examplesUrl = "file://" + app.dir.path() + "/index";  // a local index: web and local examples open
  }

  // Opens `text` as a project file the way the main menu does.
  std::vector<std::string> OpenAsProject(const std::string& text) {
    const std::string dir = app.dir.path() + "/Projects";
    std::filesystem::create_directories(dir);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the scene load reads it.
    std::ofstream(dir + "/Opened.tronivexprj", std::ios::binary) << text;
    app.prefs().SetString("OpeningPath", dir + "/Opened.tronivexprj");
    app.rt.LoadSceneNow(ExamplesApp::kWorkspace);
    return Snapshot(app.scene());
  }
  // Serves `text` and opens it as an example; returns when the download was handled.
  OpenExample* OpenAsExample(const std::string& path, const std::string& text) {
    server.Serve(path, text);
    OpenExample* open = app.OpenExampleAt(server.Url(path));
    // EXPECT is used since ASSERT macros need a function that returns void; the pointer is
    // returned even after a failed wait.
    EXPECT_TRUE(app.SettleHttp());
    return open;
  }
  std::string Label() { return app.Find("OpenExample")->Get<OpenExample>()->ProjectNameObj->Get<UiText>()->text; }
  // The workspace's notice: its text while shown, else empty.
  std::string Notice() {
    Object* notice = app.Find("ExampleNotice");
    return notice->activeInHierarchy() ? notice->Get<UiText>()->text : "";
  }

  LoopbackServer server;
  ExamplesApp app;
};

TEST_F(OpenExampleTest, BuildsExactlyWhatOpeningTheSameFileAsAProjectBuildsAndShowsTheName) {
  std::string crlf;
  // A line break becomes CR LF and two spaces, so the lines after the first are indented as well.
  for (char c : ReadFile(kExamplesDir + "/two-bit-adder.tronivexprj")) crlf += c == '\n' ? std::string("\r\n  ") : std::string(1, c);

  ProjectDocument odd;  // an unknown type, a refused second wire into one input, a moved camera
  odd.name = "Odd one";
  odd.cameraX = 3.5f;
  odd.cameraY = -2;
  odd.cameraZ = -10;
  odd.cameraSize = 9.5f;
  // Wires name components by their index in this list: "0" is the ToggleButton, "2" the NOT and
  // "3" the OR. The first three wires fill NOT A, OR A and OR B; the fourth aims at OR B again.
  odd.components = {{"ToggleButton", -6, 0, 0}, {"UNKNOWN", 0, 4, 0}, {"NOT", 0, 0, 0}, {"OR", 6, 0, 0}};
  odd.wires = {{"0", "Out", "2", "A"}, {"0", "Out", "3", "A"}, {"2", "Y", "3", "B"}, {"0", "Out", "3", "B"}};
  ProjectDocument broken = odd;  // the last wire names a pin the NOT gate does not have
  broken.name = "Broken";
  broken.wires.push_back({"2", "Y", "3", "C"});

  struct Case {
    const char* name;
    std::string text;
    std::string projectName;
    bool builds;
  };
  const Case cases[] = {
      {"a bundled example", ReadFile(kExamplesDir + "/two-bit-adder.tronivexprj"), "2-bit ripple-carry adder", true},
      {"CR LF and indentation", crlf, "2-bit ripple-carry adder", true},
      {"odd but loadable", ProjectText(odd), "Odd one", true},
      {"stops at a missing pin", ProjectText(broken), "Broken", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> asProject = OpenAsProject(c.text);
    // Opening as a project may have logged an error for the failing case, so the log is cleared
    // before the example route is counted.
    app.services->log->ClearCaptured();
    // The index of the case makes the address unique, "/example/0" for the first. The loop
    // variable must stay a reference, as the index comes from its address in the array.
    const OpenExample* open = OpenAsExample("/example/" + std::to_string(&c - cases), c.text);
    EXPECT_EQ(Snapshot(app.scene()), asProject);
    EXPECT_EQ(open->built(), c.builds);
    EXPECT_EQ(Label(), c.projectName);
    EXPECT_EQ(app.LogCount("Error"), c.builds ? 0 : 1);
    EXPECT_EQ(app.LogCount(AsLogLine(c.text)), 1) << "the downloaded text goes to the log";
  }
}

TEST_F(OpenExampleTest, TakesAndEmptiesProjectUrlBeforeTheRequestAndDownloadsOncePerStart) {
  const std::string prefsFile = app.dir.path() + "/preferences.json";
  std::string keyAtRequest = "(not read)";
  server.OnRequest([&](const std::string&) {
    // The store is written through to its file, so the server can see what the key
    // held when the request arrived.
    const nlohmann::json j = nlohmann::json::parse(ReadFile(prefsFile), nullptr, false);
    // Unparsable text gives a discarded value instead of an exception and ends as "(missing)".
    // dump() keeps the JSON quotes, so an empty value reads as two quote characters and differs
    // from a missing key.
    keyAtRequest = j.is_object() && j.contains("ProjectUrl") ? j["ProjectUrl"].dump() : "(missing)";
  });
  const OpenExample* open = OpenAsExample("/half", ReadFile(kExamplesDir + "/half-adder.tronivexprj"));
  EXPECT_TRUE(open->built());
  EXPECT_EQ(keyAtRequest, "\"\"");
  EXPECT_EQ(server.requests(), std::vector<std::string>{"/half"});

  // A later start of the scene finds no address: nothing is asked for or built.
  app.rt.LoadSceneNow(ExamplesApp::kExampleWorkspace);
  app.SettleHttp();
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(app.scene().FindWithTag("Project")->childCount(), 0u);
}

TEST_F(OpenExampleTest, BuildsNothingWithoutAnAnswerAndLogsErrorForAnAnswerThatIsNoProject) {
  struct Case {
    const char* name;
    std::string address;
    bool error;       // "Error" logged (the build ran and failed)
    bool requested;   // the loopback server was asked
  };
  // A 404 page is still an answer: its text reaches the build, which fails and logs "Error". A
  // refused connection or an absent file brings no text, so no build runs.
  const Case cases[] = {
      {"no example chosen", "", false, false},
      {"refused connection", "http://127.0.0.1:" + std::to_string(testing::UnusedPort()) + "/x", false, false},
      {"missing file", "file://" + app.dir.path() + "/absent.tronivexprj", false, false},
      {"HTTP 404 page", server.Url("/absent.tronivexprj"), true, true},
      {"text without a camera", server.Url("/no-camera"), true, true},
  };
  server.Serve("/no-camera", "<PROJECTNAME>x</PROJECTNAME><COMPONENTCOUNT>0</COMPONENTCOUNT><NODECOUNT>0</NODECOUNT>");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t requestsBefore = server.requests().size();
    app.services->log->ClearCaptured();
    const OpenExample* open = app.OpenExampleAt(c.address);
    ASSERT_TRUE(app.SettleHttp());
    EXPECT_FALSE(open->built());
    EXPECT_EQ(app.LogCount("Error"), c.error ? 1 : 0);
    EXPECT_EQ(server.requests().size() - requestsBefore, c.requested ? 1u : 0u);
    const std::vector<std::string> s = Snapshot(app.scene());
    EXPECT_EQ(s[0], "project Project") << "the project keeps the scene's name";
    EXPECT_EQ(s[2], c.error ? "mode GenerateLine" : "mode none") << "a failed build leaves the wiring mode";
    EXPECT_EQ(app.scene().CountWithTag("Line"), 0u);
    EXPECT_EQ(app.scene().FindWithTag("Project")->childCount(), 0u);
    EXPECT_EQ(Label(), "");
    // A failed build says so; without an answer the connectivity check speaks.
    EXPECT_EQ(Notice(), c.error ? "This example could not be opened" : "");
  }
}

class KeepACopyTest : public OpenExampleTest {
 protected:
  std::string CopyPath(const std::string& name) { return app.dir.path() + "/Projects/" + name + ".tronivexprj"; }
  void PressKeepACopy() {
    app.Frames(1);
    app.Tap(app.Find("KeepCopyButton"));
  }
};

TEST_F(KeepACopyTest, SavesAnOpenedExampleAsANewProjectThatOpensLikeTheExample) {
  const std::string text = ReadFile(kExamplesDir + "/sr-latch.tronivexprj");
  OpenAsExample("/latch", text);
  const std::vector<std::string> asExample = Snapshot(app.scene());
  PressKeepACopy();
  // The file name comes from the project name inside the text, not from the name of the bundled
  // file.
  ASSERT_TRUE(std::filesystem::exists(CopyPath("SR latch (two NOR gates)")));
  // Saved by the same writer that made the bundled file, from the same circuit.
  EXPECT_TRUE(ReadFile(CopyPath("SR latch (two NOR gates)")) == text);
  EXPECT_EQ(OpenAsProject(ReadFile(CopyPath("SR latch (two NOR gates)"))), asExample);
}

TEST_F(KeepACopyTest, NeverOverwritesAndNeverSavesWhatIsNotACompleteExample) {
  ProjectDocument unsafe;
  // Joined to the Projects path this would land one directory up, which the last check of the test
  // looks for.
  unsafe.name = "../escape";
  ProjectDocument broken;
  broken.name = "Broken";
  broken.components = {{"NOT", 0, 0, 0}};
  broken.wires = {{"0", "Y", "0", "Nope"}};
  std::filesystem::create_directories(app.dir.path() + "/Projects");
  // Text that is no project makes an overwrite plain to see; it must be unchanged at the end.
  std::ofstream(CopyPath("Half adder")) << "my own half adder";

  struct Case {
    const char* name;
    std::string address;  // "" = no example chosen
    std::string text;
    std::string log;
  };
  const Case cases[] = {
      {"a project of that name exists", "/half", ReadFile(kExamplesDir + "/half-adder.tronivexprj"),
       kProjectNameTaken},
      {"a name that cannot be a file name", "/unsafe", ProjectText(unsafe),
       "No copy kept: \"../escape\" cannot be a project name"},
      {"the build failed", "/broken", ProjectText(broken), "No copy kept: the example has not been opened"},
      {"no example opened", "", "", "No copy kept: the example has not been opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.address.empty()) {
      app.OpenExampleAt("");
    } else {
      OpenAsExample(c.address, c.text);
    }
    // Cleared after the open, because a failed build logs "Error" too and the counts below are
    // about the button press.
    app.services->log->ClearCaptured();
    PressKeepACopy();
    EXPECT_EQ(app.LogCount(c.log), 1);
    EXPECT_EQ(app.LogCount("OK"), 0) << "nothing was saved";
  }
  EXPECT_EQ(ReadFile(CopyPath("Half adder")), "my own half adder");
  // Listing the directory also catches a copy saved under an unexpected name. OpenAsProject must
  // not be used in this test, as its Opened.tronivexprj would show up here.
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(app.dir.path() + "/Projects"))
    files.push_back(e.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"Half adder.tronivexprj"});
  EXPECT_FALSE(std::filesystem::exists(app.dir.path() + "/escape.tronivexprj"));
}

}  // namespace
}  // namespace tvx
