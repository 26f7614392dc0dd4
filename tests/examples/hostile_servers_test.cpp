// The examples list and the example workspace against servers and indexes that try
// to make the app read local files, fill its memory or wait for ever.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "examples/examples_app.h"
#include "examples/load_example.h"
#include "examples/online_examples.h"
#include "storage/project_format.h"

namespace tvx {
namespace {

namespace fs = std::filesystem;
using testing::ExamplesApp;
using testing::LoopbackServer;
using Names = std::vector<std::string>;

// Checks that the menu's list and the example workspace refuse or cut short what goes past their
// limits, and still leave the user an entry or a notice to look at. Each test fills a loopback
// server or a temp folder, points examplesUrl at an index, loads a scene and steps frames until no
// request is in flight. The helpers then read the entries, the notice and the captured log, whose
// exact lines tell one kind of refusal from another. The log grows over scene loads until
// ClearCaptured, so what a line count covers depends on where it was last cleared.
const std::string kIndexPath = "/app/tronivexlogiccircuitsimulator/config/examples";
// What the files outside every examples folder hold: it must never reach the log.
const std::string kSecret = "top-secret-4242";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string rather than an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// An index of (address, name) pairs.
std::string IndexOf(const std::vector<std::pair<std::string, std::string>>& examples) {
  // The count is taken from the vector, so the index is well formed whatever the addresses say;
  // one pair gives a count of 1 and the elements EXAMPLE0 and EXAMPLENAME0.
  std::string index = "<EXAMPLECOUNT>" + std::to_string(examples.size()) + "</EXAMPLECOUNT>\n";
  for (size_t i = 0; i < examples.size(); ++i) {
    const std::string n = std::to_string(i);
    index += "<EXAMPLE" + n + ">" + examples[i].first + "</EXAMPLE" + n + ">\n<EXAMPLENAME" + n + ">" +
             examples[i].second + "</EXAMPLENAME" + n + ">\n";
  }
  return index;
}

// Neither lookup is checked for null, so this may be called only while the menu scene is loaded.
OnlineExamples& List(ExamplesApp& app) { return *app.Find("ExamplesList")->Get<OnlineExamples>(); }

// The list's entries once the frame has ended, and the names of its examples.
Names Entries(ExamplesApp& app) {
  Names names;
  for (Object* e : List(app).Container->children())
    if (!e->destroyPending()) names.push_back(e->name());
  return names;
}
Names ExampleNames(ExamplesApp& app) {
  Names names;
  // The LoadExample component is what marks a real example, so the spacer, the placeholder and the
  // failure entry drop out here. The label is the entry's first child.
  for (Object* e : List(app).Container->children())
    if (!e->destroyPending() && e->Get<LoadExample>()) names.push_back(e->child(0)->Get<UiText>()->text);
  return names;
}

// Matches a part of a line, where LogCount needs the whole line. A line that holds the part twice
// still counts once.
int LinesContaining(const ExamplesApp& app, const std::string& part) {
  int n = 0;
  for (const std::string& line : app.Log()) n += line.find(part) != std::string::npos ? 1 : 0;
  return n;
}

// The example workspace's notice: its text while shown, else empty.
std::string Notice(ExamplesApp& app) {
  Object* notice = app.Find("ExampleNotice");
  // A notice that is missing and one that is hidden both give the empty string, so comparing with
  // "" means that the user sees none.
  return notice != nullptr && notice->activeInHierarchy() ? notice->Get<UiText>()->text : "";
}

void LoadMenu(ExamplesApp& app) {
  app.rt.LoadSceneNow(ExamplesApp::kMenu);
  // A failed ASSERT leaves only this helper, not the test that called it. SettleHttp returns false
  // when requests are still open after ten seconds.
  ASSERT_TRUE(app.SettleHttp());
}

// Taps example entry `i` (0-based, after the spacer) and waits until the example
// workspace has dealt with it.
void OpenEntry(ExamplesApp& app, size_t i) {
  app.Frames(1);  // the list lays its entries out after the frame's updates
  // Child 0 is the spacer, so example 0 is child 1. Counting is over the entries shown, not over
  // the numbers in the index.
  app.Tap(List(app).Container->child(i + 1));
  ASSERT_EQ(app.rt.sceneIndex(), ExamplesApp::kExampleWorkspace);
  ASSERT_TRUE(app.SettleHttp());
}

TEST(HostileIndex, AWebIndexNeverLeadsToALocalFileNorToAnotherScheme) {
  LoopbackServer server;
  ASSERT_TRUE(server.running());
  testing::TempDir outside;
  const std::string secret = outside / "secret.txt";
  std::ofstream(secret) << kSecret;
  ExamplesApp app;
  app.examplesUrl = server.Url(kIndexPath);
  // Good and bad addresses alternate, so leaving one out must not stop the reading: numbers 0 and
  // 3 stay, 1, 2 and 4 go. The relative one takes its scheme and host from the index address.
  server.Serve(kIndexPath, IndexOf({{server.Url("/ex/a.tronivexprj"), "A"},
                                    {"file://" + secret, "Secret"},
                                    {"file:///dev/zero", "Zero"},
                                    {"b.tronivexprj", "B"},
                                    {"ftp://127.0.0.1/c.tronivexprj", "Ftp"}}));
  LoadMenu(app);
  EXPECT_EQ(Entries(app), (Names{"Gap", "ExampleEntry", "ExampleEntry"}));
  EXPECT_EQ(ExampleNames(app), (Names{"A", "B"}));
  EXPECT_EQ(app.LogCount("Example 1 left out (file://" + secret +
                         "): a file address is followed only from an index that is a file"),
            1);
  EXPECT_EQ(LinesContaining(app, "Example 2 left out (file:///dev/zero): "), 1);
  EXPECT_EQ(LinesContaining(app, "Example 4 left out (ftp://"), 1);
  // Leaving out single entries is not a malformed index, which would log "Error" and show the
  // failure entry instead.
  EXPECT_EQ(app.LogCount("Error"), 0);

  // The same addresses handed to the example workspace directly, as a tampered
  // preference would: refused there too, before anything is read.
  for (const std::string& address : {"file://" + secret, std::string("file:///dev/zero")}) {
    SCOPED_TRACE(address);
    app.services->log->ClearCaptured();
    const OpenExample* open = app.OpenExampleAt(address);
    ASSERT_TRUE(app.SettleHttp());
    EXPECT_FALSE(open->built());
    EXPECT_EQ(app.LogCount("The example at " + address +
                           " is not opened: a file address is followed only from an index that is a file"),
              1);
    EXPECT_EQ(app.LogCount("Error"), 0);
    EXPECT_EQ(Notice(app), "This example could not be opened");
    // Besides the flag and the notice, the project object itself must have received no parts.
    EXPECT_EQ(app.scene().FindWithTag("Project")->childCount(), 0u);
  }
  EXPECT_EQ(LinesContaining(app, kSecret), 0);
}

TEST(HostileIndex, AFileIndexLeadsOnlyIntoItsOwnFolderAlsoThroughLinks) {
  testing::TempDir root;
  fs::create_directories(root / "ex");
  // A real example in the permitted folder serves as the counter-check: the rule must still let it
  // open at the end.
  fs::copy_file(std::string(TRONIVEX_EXAMPLES_DIR) + "/half-adder.tronivexprj", root / "ex/half.tronivexprj");
  // A loadable project, so that reading it would show in the log.
  ProjectDocument secret;
  secret.name = kSecret;
  std::ofstream(root / "secret.tronivexprj") << ProjectText(secret);
  // The link's target is relative to the folder holding the link, so ex/link.tronivexprj leads to
  // the project one level up, in root.
  fs::create_symlink("../secret.tronivexprj", root / "ex/link.tronivexprj");
  // The third address is ".." in percent escapes, so it is caught only if the folder is compared
  // after decoding. In the last one "/" binds before "+", which joins the path first and puts the
  // scheme in front.
  std::ofstream(root / "ex/index") << IndexOf({{"half.tronivexprj", "Half"},
                                               {"../secret.tronivexprj", "Up"},
                                               {"%2e%2e/secret.tronivexprj", "Escaped"},
                                               {"link.tronivexprj", "Link"},
                                               {"file://" + root / "secret.tronivexprj", "Absolute"}});
  ExamplesApp app;
  app.examplesUrl = "file://" + root / "ex/index";
  LoadMenu(app);
  // The link lies in the folder by its address; where it leads is seen on opening.
  EXPECT_EQ(ExampleNames(app), (Names{"Half", "Link"}));
  // The log names the resolved address: "../secret.tronivexprj" seen from the ex folder has become
  // a path directly under root.
  EXPECT_EQ(app.LogCount("Example 1 left out (file://" + root.path() +
                         "/secret.tronivexprj): it lies outside the folder of the index"),
            1);
  EXPECT_EQ(LinesContaining(app, "Example 2 left out"), 1);
  EXPECT_EQ(LinesContaining(app, "Example 4 left out"), 1);

  // Entry 1 is the link: it is number 3 in the index but second in the list, since numbers 1 and 2
  // were left out.
  OpenEntry(app, 1);
  const OpenExample* open = app.Find("OpenExample")->Get<OpenExample>();
  EXPECT_FALSE(open->built());
  EXPECT_EQ(app.LogCount("The example at file://" + root / "ex/link.tronivexprj" +
                         " is not opened: it leads outside the folder of the index"),
            1);
  EXPECT_EQ(Notice(app), "This example could not be opened");
  EXPECT_EQ(LinesContaining(app, kSecret), 0);

  // Opening an entry has left the menu, so it must be loaded again before the next tap.
  LoadMenu(app);
  OpenEntry(app, 0);
  EXPECT_TRUE(app.Find("OpenExample")->Get<OpenExample>()->built());
  EXPECT_EQ(Notice(app), "");
  // Nothing clears the log in this test, so this covers both menu loads and both openings.
  EXPECT_EQ(LinesContaining(app, kSecret), 0);
}

TEST(HostileIndex, AnIndexTooLongToReadShowsTheFailureEntryAndIsNeitherKeptNorLogged) {
  LoopbackServer server;
  ASSERT_TRUE(server.running());
  // Endless for a client whose limit is 256 KiB: cut off by the client.
  server.ServeStream("/endless", size_t{32} << 20, 16 * 1024, std::chrono::milliseconds(0), 'x');
  // Past the index limit but within the client's: refused once it is there.
  std::string padded = IndexOf({{"a.tronivexprj", "A"}});
  // Pads to exactly one byte over the limit, 4194305 in all. The text starts with a valid index,
  // so only its length can be the reason for refusal.
  padded += std::string(kMaxIndexBytes + 1 - padded.size(), 'y');
  server.Serve("/padded", padded, 200, "application/octet-stream");

  struct Case {
    const char* name;
    std::string path;
    size_t clientLimit;
    char fill;
    std::string logged;
  };
  const Case cases[] = {
      {"cut off by the client", "/endless", 256 * 1024, 'x',
       "The examples index is not read: the response is longer than 262144 bytes"},
      {"over the index limit", "/padded", HttpLimits{}.maxBodyBytes, 'y',
       "The examples index is not read: it is longer than 4194304 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpLimits limits;
    limits.maxBodyBytes = c.clientLimit;
    // The limits go into the HTTP client when the app is constructed, so each case needs an app of
    // its own; its log also starts empty.
    ExamplesApp app(limits);
    app.examplesUrl = server.Url(c.path);
    LoadMenu(app);
    EXPECT_EQ(Entries(app), Names{"LoadFailedEntry"});
    EXPECT_EQ(app.LogCount(c.logged), 1);
    EXPECT_EQ(app.LogCount("Error"), 0);
    // A run of 64 fill characters would show up even if only a part of the body were logged.
    EXPECT_EQ(LinesContaining(app, std::string(64, c.fill)), 0) << "the body is not logged";
    EXPECT_EQ(List(app).index, "");
  }
  // Counts what the server handed to the connection, which can be more than the client took in, so
  // the bound is a generous half of the 32 MiB.
  EXPECT_LT(server.streamed(), size_t{16} << 20) << "the endless answer was cut off, not read to its end";
}

TEST(HostileIndex, ADrippingIndexServerEndsInThePlaceholderNotAnEndlessIndicator) {
  LoopbackServer server;
  ASSERT_TRUE(server.running());
  server.ServeStream("/drip", 300, 1, std::chrono::milliseconds(100));  // 30 s of it
  HttpLimits limits;
  // Bytes keep coming every 100 ms, so a limit on silence would not end this; the limit on the
  // whole request does, after about five of the 300 bytes.
  limits.totalTimeout = std::chrono::milliseconds(500);
  ExamplesApp app(limits);
  app.examplesUrl = server.Url("/drip");
  LoadMenu(app);
  // A request that times out gives the same entry as no connection at all, not the failure entry
  // of an index that arrived but was refused.
  EXPECT_EQ(Entries(app), Names{"NoExampleEntry"});
  EXPECT_EQ(app.LogCount("Error"), 0);
  EXPECT_EQ(List(app).index, "");
}

TEST(HostileIndex, FortyThousandEntriesListTheFirstThousandAndEveryEntryIsStillChecked) {
  LoopbackServer server;
  ASSERT_TRUE(server.running());
  constexpr int kCount = 40000;
  std::vector<std::pair<std::string, std::string>> examples;
  // Short relative addresses keep an entry to at most 88 bytes, so 40000 of them take about 3.5
  // million bytes and stay below the index limit.
  for (int i = 0; i < kCount; ++i) examples.emplace_back("e/" + std::to_string(i), "Example " + std::to_string(i));
  const std::string whole = IndexOf(examples);
  ASSERT_LT(whole.size(), kMaxIndexBytes);
  // The same with the very last name gone: malformed, however far down.
  std::string lastNameMissing = whole;
  // Erasing from the last name's opening tag to the end leaves the count and address 39999 in
  // place, so just that one name is missing.
  lastNameMissing.erase(lastNameMissing.find("<EXAMPLENAME" + std::to_string(kCount - 1) + ">"));
  server.Serve("/whole", whole, 200, "application/octet-stream");
  server.Serve("/broken", lastNameMissing, 200, "application/octet-stream");

  ExamplesApp app;
  app.examplesUrl = server.Url("/whole");
  LoadMenu(app);
  const Names names = ExampleNames(app);
  ASSERT_EQ(names.size(), static_cast<size_t>(kMaxExamplesShown));
  EXPECT_EQ(names.front(), "Example 0");
  EXPECT_EQ(names.back(), "Example 999");
  EXPECT_EQ(Entries(app).front(), "Gap");
  // With the spacer as child 0, child 1000 is example 999, the last one shown.
  EXPECT_EQ(List(app).Container->child(1000)->Get<LoadExample>()->ProjectUrl, server.Url("/e/999"));
  EXPECT_EQ(app.LogCount("The examples index lists 40000 examples; the first 1000 are shown"), 1);
  EXPECT_EQ(app.LogCount("Error"), 0);

  // The scene builder reads examplesUrl at each load, so changing it here is enough for the next
  // menu.
  app.examplesUrl = server.Url("/broken");
  app.services->log->ClearCaptured();
  LoadMenu(app);
  EXPECT_EQ(Entries(app), Names{"LoadFailedEntry"});
  // The fault lies far beyond the first thousand, yet the whole index is refused and no partial
  // list appears.
  EXPECT_EQ(app.LogCount("Error"), 1);
  EXPECT_EQ(LinesContaining(app, "are shown"), 0);
}

TEST(HostileExample, AHugeSlowOrWrongAnswerShowsTheExampleCouldNotBeOpened) {
  LoopbackServer server;
  ASSERT_TRUE(server.running());
  server.ServeStream("/huge", size_t{32} << 20, 16 * 1024, std::chrono::milliseconds(0), 'h');
  server.ServeStream("/drip", 300, 1, std::chrono::milliseconds(100));
  server.Serve("/html", "<html><body>Welcome</body></html>");
  server.Serve("/half", ReadFile(std::string(TRONIVEX_EXAMPLES_DIR) + "/half-adder.tronivexprj"));
  HttpLimits limits;
  limits.maxBodyBytes = 256 * 1024;
  limits.totalTimeout = std::chrono::milliseconds(500);
  ExamplesApp app(limits);
  app.examplesUrl = server.Url(kIndexPath);

  struct Case {
    const char* name;
    std::string path;
    std::string logged;  // a line that starts so; empty: none but the usual
    bool error;          // "Error" logged
    bool builds;
  };
  const Case cases[] = {
      {"a body past the limit", "/huge",
       "The example at " + server.Url("/huge") + " is not opened: the response is longer than 262144 bytes", false,
       false},
      {"a server that drips", "/drip", "The example at " + server.Url("/drip") + " is not opened: ", false, false},
      {"an error page", "/absent.tronivexprj", "", true, false},
      {"a web page", "/html", "", true, false},
      {"a real example", "/half", "", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.services->log->ClearCaptured();
    const OpenExample* open = app.OpenExampleAt(server.Url(c.path));
    ASSERT_TRUE(app.SettleHttp());
    EXPECT_EQ(open->built(), c.builds);
    EXPECT_EQ(app.LogCount("Error"), c.error ? 1 : 0);
    // An empty string is found in every line, so without this guard the cases that expect no
    // special line would count the whole log.
    if (!c.logged.empty()) {
      // Only the start of the line is compared, because the reason given for the dripping server
      // is left open in its case.
      EXPECT_EQ(LinesContaining(app, c.logged), 1);
    }
    EXPECT_EQ(Notice(app), c.builds ? "" : "This example could not be opened");
    EXPECT_EQ(LinesContaining(app, std::string(64, 'h')), 0);
  }
  EXPECT_LT(server.streamed(), size_t{16} << 20);
}

}  // namespace
}  // namespace tvx
