// The main menu's examples list against a loopback server and the bundled index.
#include <fstream>
#include <random>

#include "examples/bundled_examples.h"
#include "examples/example_address.h"
#include "examples/examples_app.h"
#include "examples/load_example.h"
#include "examples/online_examples.h"
#include "storage/number_text.h"
#include "storage/tag_lookup.h"

namespace tvx {
namespace {

using testing::ExamplesApp;
using testing::LoopbackServer;

// Drives the main menu's examples list from index text to tapped entry and compares what it shows
// with what the index says. Most tests put an index on a loopback server, load the menu through
// OpenMenu and compare a ListShown snapshot, together with the "Error" and "There is no Example"
// lines in the log. One test instead writes random indexes to a file and uses a simple search per
// value as the reference; another opens every bundled example by file address. The snapshot is
// read after requests settle, since until then the list holds only its loading indicator.
const std::string kIndexPath = "/app/tronivexlogiccircuitsimulator/config/examples";

// What the list holds once the frame has ended: entry kinds, and per example
// entry its label and address.
struct ListShown {
  // Holds the spacer too, so it is one longer than names and addresses when examples are listed:
  // three examples give four entries, and name k belongs to entry k + 1.
  std::vector<std::string> entries;
  std::vector<std::string> names;
  std::vector<std::string> addresses;
};

// Copies everything into strings, so a snapshot stays usable after the scene it came from has been
// replaced. The menu must be loaded, as the lookup is not checked.
ListShown Shown(ExamplesApp& app) {
  ListShown shown;
  const OnlineExamples* list = app.Find("ExamplesList")->Get<OnlineExamples>();
  for (Object* entry : list->Container->children()) {
    // An entry that is being replaced can still hang under the container until the frame ends;
    // counting it would show the old and new entries together.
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

// Gives each test a new server and app, so logs and recorded requests start empty. The server is
// declared first and therefore destroyed last, after the app that sends it requests.
class ExamplesListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp keeps the test body from running, so no test waits for a server
    // that never started.
    ASSERT_TRUE(server.running());
    app.examplesUrl = server.Url(kIndexPath);
  }
  // Loads the main menu and waits for the index to arrive.
  ListShown OpenMenu() {
    app.rt.LoadSceneNow(ExamplesApp::kMenu);
    // No frame has been stepped since the scene was loaded, so no answer can have been handled
    // yet. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(Shown(app).entries, Names{"LoadingEntry"}) << "the indicator comes first";
    EXPECT_TRUE(app.SettleHttp());
    return Shown(app);
  }

  LoopbackServer server;
  ExamplesApp app;
};

TEST_F(ExamplesListTest, ShowsWhatTheIndexSaysOrThePlaceholderOrTheFailureEntry) {
  const std::string a = server.Url("/ex/adder.tronivexprj"), b = "https://example.org/latch.tronivexprj",
                    c = server.Url("/ex/counter.tronivexprj");
  // Line breaks surround the values inside their tags, while the expected names and addresses have
  // none, so the reading has to trim them.
  const std::string three = "<EXAMPLECOUNT>\n3\n</EXAMPLECOUNT>\n"
                            "<EXAMPLE0>\n" + a + "\n</EXAMPLE0>\n<EXAMPLENAME0>\nAdder\n</EXAMPLENAME0>\n"
                            "<EXAMPLE1>\n" + b + "\n</EXAMPLE1>\n<EXAMPLENAME1>\nLatch\n</EXAMPLENAME1>\n"
                            "<EXAMPLE2>\n" + c + "\n</EXAMPLE2>\n<EXAMPLENAME2>\nCounter\n</EXAMPLENAME2>\n";
  // The same three examples with names and addresses out of order and the count in the middle; the
  // numbers in the tags alone decide the order shown.
  const std::string shuffled = "<EXAMPLENAME2> Counter </EXAMPLENAME2><EXAMPLE1>" + b +
                               "</EXAMPLE1>\t<EXAMPLENAME0>Adder</EXAMPLENAME0><EXAMPLECOUNT>3</EXAMPLECOUNT>"
                               "<EXAMPLE2>  " + c + "</EXAMPLE2><EXAMPLENAME1>Latch</EXAMPLENAME1><EXAMPLE0>" + a +
                               "</EXAMPLE0>";
  const Names listed{"Gap", "ExampleEntry", "ExampleEntry", "ExampleEntry"};
  const Names failed{"LoadFailedEntry"}, placeholder{"NoExampleEntry"};

  struct Case {
    const char* name;
    std::string body;  // served at the index address; none: the server answers 404
    bool served;
    Names entries;
    Names names;
    Names addresses;
    bool error;    // "Error" logged
    bool noneLog;  // "There is no Example" logged
    // Set only for the relative addresses, whose result depends on the folder the index is served
    // from.
    std::string path = {};  // where the index is served; by default a path of its own
  };
  // Adding 15, the length of the closing count tag, cuts the count off the three-example index so
  // that another can go in front. A count of 2 then ignores the third example, while a count of 4
  // fails for want of number 3. In the last case "../shared" climbs out of the config folder, so
  // the second address loses that part.
  const Case cases[] = {
      {"no examples", "<EXAMPLECOUNT>0</EXAMPLECOUNT>", true, placeholder, {}, {}, false, true},
      {"a negative count", "<EXAMPLECOUNT>-2</EXAMPLECOUNT>", true, placeholder, {}, {}, false, true},
      {"three, in index order", three, true, listed, {"Adder", "Latch", "Counter"}, {a, b, c}, false, false},
      {"any order, no line breaks", shuffled, true, listed, {"Adder", "Latch", "Counter"}, {a, b, c}, false, false},
      {"more entries than the count",
       "<EXAMPLECOUNT>2</EXAMPLECOUNT>" + three.substr(three.find("</EXAMPLECOUNT>") + 15), true,
       {"Gap", "ExampleEntry", "ExampleEntry"}, {"Adder", "Latch"}, {a, b}, false, false},
      {"fewer entries than the count", "<EXAMPLECOUNT>4</EXAMPLECOUNT>" + three.substr(three.find("</EXAMPLECOUNT>") + 15),
       true, failed, {}, {}, true, false},
      {"a name missing", "<EXAMPLECOUNT>1</EXAMPLECOUNT><EXAMPLE0>" + a + "</EXAMPLE0>", true, failed, {}, {}, true,
       false},
      {"a count that is no number", "<EXAMPLECOUNT>three</EXAMPLECOUNT>", true, failed, {}, {}, true, false},
      {"no count", "<EXAMPLE0>" + a + "</EXAMPLE0><EXAMPLENAME0>Adder</EXAMPLENAME0>", true, failed, {}, {}, true,
       false},
      {"an HTTP 404 page", "", false, failed, {}, {}, true, false},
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
    // The distance from the start of the array is the case's number, so the first is served at
    // /index/0. With a path for each case, the 404 case cannot be answered with the body of an
    // earlier one.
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
    // The list keeps the body as received, even when it could not be read as an index or came with
    // a 404.
    EXPECT_EQ(app.Find("ExamplesList")->Get<OnlineExamples>()->index, c.served ? c.body : std::string(
        "<html><body>404 Not Found</body></html>"));
  }
}

TEST_F(ExamplesListTest, WithoutAnyServerThePlaceholderReplacesTheIndicator) {
  app.examplesUrl = "http://127.0.0.1:" + std::to_string(testing::UnusedPort()) + kIndexPath;
  // With no answer there is no body to judge, so the list falls back to the placeholder instead of
  // the failure entry that a 404 page gives.
  EXPECT_EQ(OpenMenu().entries, Names{"NoExampleEntry"});
  EXPECT_EQ(app.LogCount("Error"), 0);
  // This line is logged for an index that says it has no examples, which is not known here.
  EXPECT_EQ(app.LogCount("There is no Example"), 0);
  EXPECT_EQ(app.Find("ExamplesList")->Get<OnlineExamples>()->index, "");
}

TEST_F(ExamplesListTest, EachEntryHandsItsOwnAddressToTheExampleWorkspace) {
  // Nothing is served at these paths, and that does not matter: the checks look at the address
  // handed over, not at the download.
  const Names addresses{server.Url("/a"), server.Url("/b"), server.Url("/c")};
  std::string index = "<EXAMPLECOUNT>3</EXAMPLECOUNT>";
  for (size_t i = 0; i < addresses.size(); ++i) {
    const std::string n = std::to_string(i);
    index += "<EXAMPLE" + n + ">" + addresses[i] + "</EXAMPLE" + n + "><EXAMPLENAME" + n + ">E" + n + "</EXAMPLENAME" + n + ">";
  }
  server.Serve(kIndexPath, index);
  for (size_t i = 0; i < addresses.size(); ++i) {
    SCOPED_TRACE(i);
    // The spacer and three examples. The menu is opened anew each round because the tap has left
    // it.
    ASSERT_EQ(OpenMenu().entries.size(), 4u);
    app.Frames(1);  // the list lays its entries out after the frame's updates
    app.Tap(app.Find("ExamplesList")->Get<OnlineExamples>()->Container->child(i + 1));
    EXPECT_EQ(app.rt.sceneIndex(), ExamplesApp::kExampleWorkspace);
    // The example workspace has taken the address and is downloading it.
    EXPECT_EQ(app.prefs().GetString("ProjectUrl"), "");
    EXPECT_EQ(app.Find("OpenExample")->Get<OpenExample>()->address(), addresses[i]);
    // Lets this download end, so that the next round's menu starts with no request in flight.
    app.SettleHttp();
  }
}

TEST_F(ExamplesListTest, RetryShowsTheIndicatorAndFetchesAgainUntilTheServerIsFixed) {
  // The address is relative, so for an index at /retry/0 it becomes /retry/a.tronivexprj.
  const std::string good = "<EXAMPLECOUNT>1</EXAMPLECOUNT><EXAMPLE0>a.tronivexprj</EXAMPLE0>"
                           "<EXAMPLENAME0>Adder</EXAMPLENAME0>";
  struct Case {
    const char* name;
    std::string body;
    int status;
    Names shown;  // before the retry
    int errors;   // "Error" lines before the retry
  };
  const Case cases[] = {
      {"a server error page", "<html><body>500 Internal Server Error</body></html>", 500, {"LoadFailedEntry"}, 1},
      {"an HTML page", "<!DOCTYPE html><html><head><title>Parked</title></head></html>", 200, {"LoadFailedEntry"}, 1},
      {"an index not yet filled", "<EXAMPLECOUNT>0</EXAMPLECOUNT>", 200, {"NoExampleEntry"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = "/retry/" + std::to_string(&c - cases);
    server.Serve(path, c.body, c.status);
    app.examplesUrl = server.Url(path);
    app.services->log->ClearCaptured();
    ListShown shown = OpenMenu();
    // ASSERT, because the steps below tap a button inside the entry expected here.
    ASSERT_EQ(shown.entries, c.shown);
    EXPECT_EQ(app.LogCount("Error"), c.errors);
    EXPECT_EQ(app.LogCount(c.body), 1) << "the body is logged as before";

    // The same failure again: the list keeps offering the retry.
    app.Frames(1);
    // In all three cases the failure or placeholder entry stands alone, without a spacer, so it is
    // child 0. The frame before gives it the screen rectangle that the tap needs.
    Object* entry = app.Find("ExamplesList")->Get<OnlineExamples>()->Container->child(0);
    app.Tap(entry->FindChild("RetryButton"));
    ASSERT_TRUE(app.SettleHttp());
    EXPECT_EQ(Shown(app).entries, c.shown);

    // Replaces the page at the same path, so the retry succeeds without any change to the app's
    // address.
    server.Serve(path, good);
    app.Frames(1);
    // Looked up again because the first retry replaced the entry; the old pointer belongs to one
    // that is gone.
    entry = app.Find("ExamplesList")->Get<OnlineExamples>()->Container->child(0);
    app.Tap(entry->FindChild("RetryButton"));
    EXPECT_EQ(Shown(app).entries, Names{"LoadingEntry"}) << "the indicator is back while the index is fetched";
    ASSERT_TRUE(app.SettleHttp());
    shown = Shown(app);
    EXPECT_EQ(shown.entries, (Names{"Gap", "ExampleEntry"}));
    EXPECT_EQ(shown.names, Names{"Adder"});
    EXPECT_EQ(shown.addresses, Names{server.Url("/retry/a.tronivexprj")});
  }
  // Three fetches for each of three cases: the first load, the retry that fails again and the
  // retry that succeeds. Listing an example therefore does not download it.
  EXPECT_EQ(server.requests().size(), 9u);
}

// The old reading, one search of the whole text per value, as the reference.
struct ReferenceReading {
  bool failed = false;
  int32_t count = 0;
  std::vector<std::string> addresses, names;
};
// Gives up at the first value that is missing, so after a failure the vectors may hold the
// examples read before it; use them only when failed is false.
ReferenceReading ReadByLookups(const std::string& index) {
  ReferenceReading r;
  const std::optional<std::string> k = GetIndex(index, "<EXAMPLECOUNT>", "</EXAMPLECOUNT>");
  const std::optional<int32_t> count = k ? ParseInt(*k) : std::nullopt;
  // A missing count and one that is no number both fail, whereas zero or a negative number is a
  // valid reading that just skips the loop.
  r.failed = !count;
  r.count = count.value_or(0);
  for (int32_t i = 0; !r.failed && i < r.count; ++i) {
    const std::string n = std::to_string(i);
    const auto address = GetIndex(index, "<EXAMPLE" + n + ">", "</EXAMPLE" + n + ">");
    const auto name = GetIndex(index, "<EXAMPLENAME" + n + ">", "</EXAMPLENAME" + n + ">");
    r.failed = !address || !name;
    if (!r.failed) {
      r.addresses.push_back(*address);
      r.names.push_back(*name);
    }
  }
  return r;
}

TEST(ExamplesIndexReading, OnePassGivesWhatALookupPerValueGivesOnWellFormedAndMalformedIndexes) {
  // Indexes made of their elements in any order, with elements doubled, left out
  // or standing inside values, look-alike tags, and now and then a cut or a stray
  // piece of tag anywhere.
  const std::vector<std::string> elements = {
      "<EXAMPLE0>a</EXAMPLE0>", "<EXAMPLENAME0>A</EXAMPLENAME0>", "<EXAMPLE1> b c </EXAMPLE1>",
      "<EXAMPLENAME1>\nB\n</EXAMPLENAME1>", "<EXAMPLE2>x.tronivexprj</EXAMPLE2>", "<EXAMPLENAME2>X</EXAMPLENAME2>"};
  const std::vector<std::string> decoys = {
      "<EXAMPLE0>second</EXAMPLE0>", "<EXAMPLE10>ten</EXAMPLE10>", "<EXAMPLE01>zero one</EXAMPLE01>",
      "<EXAMPLENAME1>has <EXAMPLE0> inside</EXAMPLENAME1>", "</EXAMPLE1>", "<EXAMPLENAME0>",
      "<EXAMPLECOUNT>5</EXAMPLECOUNT>", "<EXAMPLE", "<EXAMPLENAME2>", "<>"};
  // The pieces hold examples 0 to 2 only, so a count of 3 needs all of them and a count of 4 asks
  // for one that is in none.
  const std::vector<std::string> counts = {"2", "1", "0", "3", " 2 ", "-1", "02", "two", "4"};
  const std::vector<std::string> between = {"", " ", "\n", "\r\n\t", "junk"};
  // The fixed seed gives the same random numbers on every run, so a failing round comes back. How
  // shuffle uses them is up to the standard library, so the indexes may differ between platforms.
  std::mt19937 random(20240611);
  // Gives 0 to n - 1. n must not be zero, which is why the cut below first checks that the index
  // is not empty.
  const auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  testing::TempDir dir;
  ExamplesApp app;
  app.examplesUrl = "file://" + dir / "index";
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> parts;
    // About one round in eight has no count element of its own.
    if (pick(8) != 0) parts.push_back("<EXAMPLECOUNT>" + counts[pick(counts.size())] + "</EXAMPLECOUNT>");
    // Each element is left out one time in ten, so all six are there in roughly half of the rounds
    // and both outcomes get tested often.
    for (const std::string& e : elements)
      if (pick(10) != 0) parts.push_back(e);
    for (size_t n = pick(3); n > 0; --n) parts.push_back(decoys[pick(decoys.size())]);
    std::shuffle(parts.begin(), parts.end(), random);
    std::string index;
    for (const std::string& p : parts) index += p + between[pick(between.size())];
    if (pick(4) == 0 && !index.empty()) {
      const size_t at = pick(index.size());
      // Removes one to six characters, fewer if the end comes first, which can break a tag or
      // change a number in it.
      index.erase(at, 1 + pick(6));
    }
    // Prints the index with any failure, so the round can be repeated by hand.
    SCOPED_TRACE(index);
    // The temporary stream closes at the end of this statement, so the whole text is in the file
    // before the menu reads it. Binary mode keeps the carriage returns as generated.
    std::ofstream(dir / "index", std::ios::binary | std::ios::trunc) << index;
    app.services->log->ClearCaptured();
    app.rt.LoadSceneNow(ExamplesApp::kMenu);
    ASSERT_TRUE(app.SettleHttp());

    const ReferenceReading expected = ReadByLookups(index);
    const ListShown shown = Shown(app);
    // The three branches match the three things the menu can show: the failure entry, the
    // placeholder or the examples. The count is looked at only after a successful reading, since
    // it is also 0 after a failed one.
    if (expected.failed) {
      EXPECT_EQ(shown.entries, Names{"LoadFailedEntry"});
      EXPECT_EQ(app.LogCount("Error"), 1);
    } else if (expected.count <= 0) {
      EXPECT_EQ(shown.entries, Names{"NoExampleEntry"});
      EXPECT_EQ(app.LogCount("There is no Example"), 1);
    } else {
      EXPECT_EQ(shown.names, expected.names);
      Names resolved;
      // The reference gives addresses as written, while entries hold them resolved against the
      // index address, so they are resolved here before comparing.
      for (const std::string& a : expected.addresses) resolved.push_back(ResolveExampleAddress(app.examplesUrl, a));
      EXPECT_EQ(shown.addresses, resolved);
      EXPECT_EQ(app.LogCount("Error"), 0);
    }
  }
}

TEST_F(ExamplesListTest, StandsInTheRightThirdOfTheMainMenuBesideTheProjectLists) {
  // An index without examples is enough, as only the rectangles of the columns are measured.
  server.Serve(kIndexPath, "<EXAMPLECOUNT>0</EXAMPLECOUNT>");
  OpenMenu();
  const Rect screen{0, 0, static_cast<float>(app.rt.screenWidth()), static_cast<float>(app.rt.screenHeight())};
  const Rect examples = ScreenRectOf(app.Find("ExamplesColumn"), app.rt);
  const Rect list = ScreenRectOf(app.Find("ExamplesList"), app.rt);
  // Edges may coincide: a list exactly as wide as its column still counts as inside.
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
    // Two rectangles are apart if one ends before the other begins on either axis. Touching is
    // allowed: a column ending at 600 beside one starting at 600 passes.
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
    // ASSERT, because i is used as an index into both vectors right below.
    ASSERT_EQ(shown.names.size(), bundled.size());
    EXPECT_EQ(shown.names[i], bundled[i].projectName);
    EXPECT_EQ(shown.addresses[i], "file://" + dir + "/" + bundled[i].fileName);

    // Scrolled into view first, as a user scrolls to an entry below the fold.
    Object* list = app.Find("ExamplesList");
    Object* entry = list->Get<OnlineExamples>()->Container->child(i + 1);
    auto* scroll = list->Get<UiScrollList>();
    // Moves in steps of 20, at most 100 times, until the entry's top and bottom both lie within
    // the list. Should that never happen, the tap is still tried and the scene check after it
    // reports the miss.
    for (int k = 0; k < 100; ++k) {
      const Rect view = ScreenRectOf(list, app.rt), at = ScreenRectOf(entry, app.rt);
      if (at.y >= view.y && at.y + at.h <= view.y + view.h) break;
      scroll->scroll -= 20;
      // Applies the new scroll position at once; without it the next measurement would see the old
      // rectangles.
      scroll->Layout();
    }
    app.Tap(entry);
    ASSERT_EQ(app.rt.sceneIndex(), ExamplesApp::kExampleWorkspace);
    const OpenExample* open = app.Find("OpenExample")->Get<OpenExample>();
    // Waits for the build itself rather than for idle HTTP, and gives up after ten seconds. The
    // captured pointer stays good because no scene is loaded meanwhile.
    ASSERT_TRUE(app.StepUntil([open] { return open->built(); }));
    // The name shows in the workspace's own label; no second label is made.
    EXPECT_EQ(app.Find("ProjectName")->Get<UiText>()->text, bundled[i].projectName);
    EXPECT_EQ(app.Find("ProjectNameObj"), nullptr);
    // One child per part of the bundled example, so a project that was built only in part would
    // fail here.
    EXPECT_EQ(app.scene().FindWithTag("Project")->childCount(), bundled[i].parts.size());
  }
  // The log is not cleared between rounds, so this covers every menu load and every opening above.
  EXPECT_EQ(app.LogCount("Error"), 0);
}

}  // namespace
}  // namespace tvx
