// The main menu's examples list against a loopback server and the bundled index.
#include "examples/bundled_examples.h"
#include "examples/examples_app.h"
#include "examples/load_example.h"
#include "examples/online_examples.h"

namespace tvx {
namespace {

using testing::ExamplesApp;
using testing::LoopbackServer;

const std::string kIndexPath = "/app/tronivexlogiccircuitsimulator/config/examples";

// What the list holds once the frame has ended: entry kinds, and per example
// entry its label and address.
struct ListShown {
  std::vector<std::string> entries;
  std::vector<std::string> names;
  std::vector<std::string> addresses;
};

ListShown Shown(ExamplesApp& app) {
  ListShown shown;
  const OnlineExamples* list = app.Find("ExamplesList")->Get<OnlineExamples>();
  for (Object* entry : list->Container->children()) {
    if (entry->destroyPending()) continue;
    shown.entries.push_back(entry->name());
    if (const auto* load = entry->Get<LoadExample>()) {
      shown.names.push_back(entry->child(0)->Get<UiText>()->text);
      shown.addresses.push_back(load->ProjectUrl);
    }
  }
  return shown;
}

using Names = std::vector<std::string>;

class ExamplesListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.running());
    app.examplesUrl = server.Url(kIndexPath);
  }
  // Loads the main menu and waits for the index to arrive.
  ListShown OpenMenu() {
    app.rt.LoadSceneNow(ExamplesApp::kMenu);
    EXPECT_EQ(Shown(app).entries, Names{"LoadingEntry"}) << "the indicator comes first";
    EXPECT_TRUE(app.SettleHttp());
    return Shown(app);
  }

  LoopbackServer server;
  ExamplesApp app;
};

TEST_F(ExamplesListTest, ShowsWhatTheIndexSaysOrThePlaceholderOrKeepsTheIndicator) {
  const std::string a = server.Url("/ex/adder.tronivexprj"), b = "https://example.org/latch.tronivexprj",
                    c = server.Url("/ex/counter.tronivexprj");
  const std::string three = "<EXAMPLECOUNT>\n3\n</EXAMPLECOUNT>\n"
                            "<EXAMPLE0>\n" + a + "\n</EXAMPLE0>\n<EXAMPLENAME0>\nAdder\n</EXAMPLENAME0>\n"
                            "<EXAMPLE1>\n" + b + "\n</EXAMPLE1>\n<EXAMPLENAME1>\nLatch\n</EXAMPLENAME1>\n"
                            "<EXAMPLE2>\n" + c + "\n</EXAMPLE2>\n<EXAMPLENAME2>\nCounter\n</EXAMPLENAME2>\n";
  const std::string shuffled = "<EXAMPLENAME2> Counter </EXAMPLENAME2><EXAMPLE1>" + b +
                               "</EXAMPLE1>\t<EXAMPLENAME0>Adder</EXAMPLENAME0><EXAMPLECOUNT>3</EXAMPLECOUNT>"
                               "<EXAMPLE2>  " + c + "</EXAMPLE2><EXAMPLENAME1>Latch</EXAMPLENAME1><EXAMPLE0>" + a +
                               "</EXAMPLE0>";
  const Names listed{"Gap", "ExampleEntry", "ExampleEntry", "ExampleEntry"};
  const Names loading{"LoadingEntry"}, placeholder{"NoExampleEntry"};

  struct Case {
    const char* name;
    std::string body;  // served at the index address; none: the server answers 404
    bool served;
    Names entries;
    Names names;
    Names addresses;
    bool error;    // "Error" logged
    bool noneLog;  // "There is no Example" logged
    std::string path = {};  // where the index is served; by default a path of its own
  };
  const Case cases[] = {
      {"no examples", "<EXAMPLECOUNT>0</EXAMPLECOUNT>", true, placeholder, {}, {}, false, true},
      {"a negative count", "<EXAMPLECOUNT>-2</EXAMPLECOUNT>", true, placeholder, {}, {}, false, true},
      {"three, in index order", three, true, listed, {"Adder", "Latch", "Counter"}, {a, b, c}, false, false},
      {"any order, no line breaks", shuffled, true, listed, {"Adder", "Latch", "Counter"}, {a, b, c}, false, false},
      {"more entries than the count",
       "<EXAMPLECOUNT>2</EXAMPLECOUNT>" + three.substr(three.find("</EXAMPLECOUNT>") + 15), true,
       {"Gap", "ExampleEntry", "ExampleEntry"}, {"Adder", "Latch"}, {a, b}, false, false},
      {"fewer entries than the count", "<EXAMPLECOUNT>4</EXAMPLECOUNT>" + three.substr(three.find("</EXAMPLECOUNT>") + 15),
       true, loading, {}, {}, true, false},
      {"a name missing", "<EXAMPLECOUNT>1</EXAMPLECOUNT><EXAMPLE0>" + a + "</EXAMPLE0>", true, loading, {}, {}, true,
       false},
      {"a count that is no number", "<EXAMPLECOUNT>three</EXAMPLECOUNT>", true, loading, {}, {}, true, false},
      {"no count", "<EXAMPLE0>" + a + "</EXAMPLE0><EXAMPLENAME0>Adder</EXAMPLENAME0>", true, loading, {}, {}, true,
       false},
      {"an HTTP 404 page", "", false, loading, {}, {}, true, false},
      {"relative addresses beside the index",
       "<EXAMPLECOUNT>2</EXAMPLECOUNT><EXAMPLE0>adder.tronivexprj</EXAMPLE0><EXAMPLENAME0>Adder</EXAMPLENAME0>"
       "<EXAMPLE1>../shared/latch.tronivexprj</EXAMPLE1><EXAMPLENAME1>Latch</EXAMPLENAME1>",
       true, {"Gap", "ExampleEntry", "ExampleEntry"}, {"Adder", "Latch"},
       {server.Url("/app/tronivexlogiccircuitsimulator/config/adder.tronivexprj"),
        server.Url("/app/tronivexlogiccircuitsimulator/shared/latch.tronivexprj")},
       false, false, kIndexPath},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.path.empty() ? "/index/" + std::to_string(&c - cases) : c.path;
    if (c.served) server.Serve(path, c.body);
    app.examplesUrl = server.Url(path);
    app.services->log->ClearCaptured();
    const ListShown shown = OpenMenu();
    EXPECT_EQ(shown.entries, c.entries);
    EXPECT_EQ(shown.names, c.names);
    EXPECT_EQ(shown.addresses, c.addresses);
    EXPECT_EQ(app.LogCount("Error"), c.error ? 1 : 0);
    EXPECT_EQ(app.LogCount("There is no Example"), c.noneLog ? 1 : 0);
    EXPECT_EQ(app.Find("ExamplesList")->Get<OnlineExamples>()->index, c.served ? c.body : std::string(
        "<html><body>404 Not Found</body></html>"));
  }
}

TEST_F(ExamplesListTest, WithoutAnyServerThePlaceholderReplacesTheIndicator) {
  app.examplesUrl = "http://127.0.0.1:" + std::to_string(testing::UnusedPort()) + kIndexPath;
  EXPECT_EQ(OpenMenu().entries, Names{"NoExampleEntry"});
  EXPECT_EQ(app.LogCount("Error"), 0);
  EXPECT_EQ(app.LogCount("There is no Example"), 0);
  EXPECT_EQ(app.Find("ExamplesList")->Get<OnlineExamples>()->index, "");
}

TEST_F(ExamplesListTest, EachEntryHandsItsOwnAddressToTheExampleWorkspace) {
  const Names addresses{server.Url("/a"), server.Url("/b"), server.Url("/c")};
  std::string index = "<EXAMPLECOUNT>3</EXAMPLECOUNT>";
  for (size_t i = 0; i < addresses.size(); ++i) {
    const std::string n = std::to_string(i);
    index += "<EXAMPLE" + n + ">" + addresses[i] + "</EXAMPLE" + n + "><EXAMPLENAME" + n + ">E" + n + "</EXAMPLENAME" + n + ">";
  }
  server.Serve(kIndexPath, index);
  for (size_t i = 0; i < addresses.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(OpenMenu().entries.size(), 4u);
    app.Frames(1);  // the list lays its entries out after the frame's updates
    app.Tap(app.Find("ExamplesList")->Get<OnlineExamples>()->Container->child(i + 1));
    EXPECT_EQ(app.rt.sceneIndex(), ExamplesApp::kExampleWorkspace);
    // The example workspace has taken the address and is downloading it.
    EXPECT_EQ(app.prefs().GetString("ProjectUrl"), "");
    EXPECT_EQ(app.Find("OpenExample")->Get<OpenExample>()->address(), addresses[i]);
    app.SettleHttp();
  }
}

TEST_F(ExamplesListTest, StandsInTheRightThirdOfTheMainMenuBesideTheProjectLists) {
  server.Serve(kIndexPath, "<EXAMPLECOUNT>0</EXAMPLECOUNT>");
  OpenMenu();
  const Rect screen{0, 0, static_cast<float>(app.rt.screenWidth()), static_cast<float>(app.rt.screenHeight())};
  const Rect examples = ScreenRectOf(app.Find("ExamplesColumn"), app.rt);
  const Rect list = ScreenRectOf(app.Find("ExamplesList"), app.rt);
  const auto inside = [](const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
  };
  EXPECT_TRUE(inside(examples, screen));
  EXPECT_TRUE(inside(list, examples));
  EXPECT_GT(examples.x, screen.w / 2);
  for (const char* other : {"RecentColumn", "AllProjectsColumn", "CreatePanel", "OpenPanel"}) {
    SCOPED_TRACE(other);
    Object* o = app.Find(other);
    ASSERT_NE(o, nullptr);
    if (!o->activeInHierarchy()) continue;  // the dialogs are hidden until opened
    const Rect r = ScreenRectOf(o, app.rt);
    EXPECT_TRUE(r.x + r.w <= examples.x || examples.x + examples.w <= r.x || r.y + r.h <= examples.y ||
                examples.y + examples.h <= r.y);
  }
}

// The bundled index by file://, as a fresh machine without network has it.
TEST(BundledExamplesIndex, ListsEveryBundledExampleOfflineAndEachEntryOpensIt) {
  const std::string dir = TRONIVEX_EXAMPLES_DIR;
  ExamplesApp app;
  app.examplesUrl = "file://" + dir + "/index";
  app.withTopBarLabel = true;
  const std::vector<BundledExample>& bundled = BundledExamples();
  for (size_t i = 0; i < bundled.size(); ++i) {
    SCOPED_TRACE(bundled[i].fileName);
    app.rt.LoadSceneNow(ExamplesApp::kMenu);
    ASSERT_TRUE(app.SettleHttp());
    const ListShown shown = Shown(app);
    ASSERT_EQ(shown.names.size(), bundled.size());
    EXPECT_EQ(shown.names[i], bundled[i].projectName);
    EXPECT_EQ(shown.addresses[i], "file://" + dir + "/" + bundled[i].fileName);

    app.Tap(app.Find("ExamplesList")->Get<OnlineExamples>()->Container->child(i + 1));
    ASSERT_EQ(app.rt.sceneIndex(), ExamplesApp::kExampleWorkspace);
    const OpenExample* open = app.Find("OpenExample")->Get<OpenExample>();
    ASSERT_TRUE(app.StepUntil([open] { return open->built(); }));
    // The name shows in the workspace's own label; no second label is made.
    EXPECT_EQ(app.Find("ProjectName")->Get<UiText>()->text, bundled[i].projectName);
    EXPECT_EQ(app.Find("ProjectNameObj"), nullptr);
    EXPECT_EQ(app.scene().FindWithTag("Project")->childCount(), bundled[i].parts.size());
  }
  EXPECT_EQ(app.LogCount("Error"), 0);
}

}  // namespace
}  // namespace tvx
