// The autosave: a change reaches the project file once the user has stopped for
// the quiet time, as the same bytes the leave-save writes; a failure at any step
// keeps the stored file; a file that did not load fully is never written; the
// leave-save's own log lines stay as they are.
#include <gtest/gtest.h>

#include <algorithm>

#include "storage/autosave.h"
#include "storage/project_notice.h"
#include "storage/workspace_fixture.h"

namespace tvx::testing {
namespace {

constexpr double kFrame = 1.0 / 60;

// A workspace with the app's notice card and autosave.
struct AutosaveWorkspace : StorageWorkspace {
  explicit AutosaveWorkspace(const std::string& dataDir = std::string()) : StorageWorkspace(dataDir) {
    alsoBuild = [](Scene& s) {
      AddProjectNotice(s);
      AddAutosave(s);
    };
  }
  void Seconds(double s) {
    for (double t = 0; t < s; t += kFrame) runtime().Step(kFrame);
  }
  ProjectNotice& notice() const { return *scene().Find("ProjectNotice")->Get<ProjectNotice>(); }
  ProjectAutosave& autosave() const { return *scene().Find("Autosave")->Get<ProjectAutosave>(); }
  size_t LogCount(const std::string& line) const { return std::count(log().begin(), log().end(), line); }
  size_t LogCountStarting(const std::string& start) const {
    return std::count_if(log().begin(), log().end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  }
};

// A small circuit: a switch wired to a lamp, one frame to settle.
void BuildSwitchAndLamp(StorageWorkspace& w) {
  Object* sw = w.Place("ToggleButton", -3, 0);
  Object* lamp = w.Place("OneBitMonitor", 3, 0);
  w.Connect(sw, "Out", lamp, "In");
  w.SetMode("null");
}

TEST(Autosave, SavesTheLeaveSaveBytesOnceTheQuietTimeHasPassed) {
  AutosaveWorkspace w;
  w.OpenNew("Quiet");
  w.Seconds(0.5);
  const std::string empty = *w.ReadProject("Quiet");
  // Paused: the autosave runs on real time.
  w.runtime().SetTimeScale(0);
  BuildSwitchAndLamp(w);
  w.Seconds(kAutosaveQuietSeconds - 0.2);
  EXPECT_EQ(*w.ReadProject("Quiet"), empty) << "saved before the quiet time";
  EXPECT_TRUE(w.autosave().pending());
  w.ClearLog();
  w.Seconds(0.4);
  const std::string autosaved = *w.ReadProject("Quiet");
  EXPECT_NE(autosaved, empty);
  EXPECT_EQ(w.log(), (std::vector<std::string>{"Autosaved"}));
  EXPECT_EQ(w.notice().shownTitle(), "");
  const SavedCircuit saved = SavedCircuit::Of(autosaved);
  EXPECT_EQ(saved.document.components.size(), 2u);
  EXPECT_EQ(saved.wires, (std::vector<std::string>{"0/Out->1/In"}));

  // The leave-save writes exactly what the autosave wrote.
  ASSERT_TRUE(w.saver().Save());
  EXPECT_EQ(*w.ReadProject("Quiet"), autosaved);

  // A move is saved too; a quiet workspace, and a running one, writes nothing more.
  w.runtime().SetTimeScale(1);
  w.project()->child(1)->SetWorldPosition({5, 2, 1});
  w.Seconds(kAutosaveQuietSeconds + 0.1);
  EXPECT_EQ(SavedCircuit::Of(*w.ReadProject("Quiet")).document.components[1].x, 5);
  const int commits = w.faults().Commits();
  w.Seconds(5);
  EXPECT_EQ(w.faults().Commits(), commits);
}

TEST(Autosave, AMoveWaitsForTheFingerToLift) {
  AutosaveWorkspace w;
  w.WriteProject("Drag", Project("Drag", {{"AND", 0, 0, 1}}));
  w.OpenProjectNamed("Drag");
  w.Seconds(0.2);
  const std::string before = *w.ReadProject("Drag");
  w.runtime().PushTouchDown(0, {5, 5});
  w.Seconds(0.1);
  w.project()->child(0)->SetWorldPosition({4, 4, 1});  // where the drag has got to
  w.Seconds(kAutosaveQuietSeconds + 1);
  EXPECT_EQ(*w.ReadProject("Drag"), before) << "saved in the middle of a drag";
  w.runtime().PushTouchUp(0, {5, 5});
  w.Seconds(0.1);
  EXPECT_EQ(SavedCircuit::Of(*w.ReadProject("Drag")).document.components[0].x, 4);
}

// A fault at every step of the write: the stored file stays byte for byte, the
// card says so once however often the autosave fails the same way, and the next
// change after the fault is gone is saved.
TEST(Autosave, AFailureAtAnyStepKeepsTheStoredFile) {
  // Two components and one wire: 30 + 14 * 2 + 12 lines, one write each.
  const int lines = 30 + 14 * 2 + 12;
  struct Case {
    const char* what;
    std::function<void(FaultyFileSystem&)> fault;
  };
  const std::vector<Case> cases = {
      {"the temp file cannot be made", [](FaultyFileSystem& f) { f.FailBeginWrite(); }},
      {"the first line", [](FaultyFileSystem& f) { f.FailNthWrite(1); }},
      {"a line in the middle", [=](FaultyFileSystem& f) { f.FailNthWrite(lines / 2); }},
      {"the last line", [=](FaultyFileSystem& f) { f.FailNthWrite(lines); }},
      {"the rename", [](FaultyFileSystem& f) { f.FailCommits(); }},
  };
  for (const Case& c : cases) {
    AutosaveWorkspace w;
    w.WriteProject("Faulty", Project("Faulty", {{"NOT", 0, 0, 1}}));
    w.OpenProjectNamed("Faulty");
    w.Seconds(0.2);
    const std::string before = *w.ReadProject("Faulty");
    c.fault(w.faults());
    Object* lamp = w.Place("OneBitMonitor", 3, 0);
    w.Connect(w.project()->child(0), "Y", lamp, "In");
    w.SetMode("null");
    w.ClearLog();
    w.Seconds(kAutosaveQuietSeconds + 0.2);
    EXPECT_EQ(*w.ReadProject("Faulty"), before) << c.what;
    EXPECT_EQ(w.LogCountStarting("Not autosaved: "), 1u) << c.what;
    EXPECT_EQ(w.log().size(), 1u) << c.what;
    EXPECT_EQ(w.notice().shownTitle(), "The project was not saved") << c.what;
    w.notice().Close();

    // Failing again for the same reason does not bring the card back.
    if (std::string(c.what) != "the temp file cannot be made" && std::string(c.what) != "the rename")
      c.fault(w.faults());  // a write fault lasts one file
    w.project()->child(1)->SetWorldPosition({4, 1, 1});
    w.Seconds(kAutosaveQuietSeconds + 0.2);
    EXPECT_EQ(*w.ReadProject("Faulty"), before) << c.what;
    EXPECT_EQ(w.notice().shownTitle(), "") << c.what;

    w.faults().ClearFaults();
    w.project()->child(1)->SetWorldPosition({5, 1, 1});
    w.Seconds(kAutosaveQuietSeconds + 0.2);
    const SavedCircuit saved = SavedCircuit::Of(*w.ReadProject("Faulty"));
    EXPECT_EQ(saved.document.components.size(), 2u) << c.what;
    EXPECT_EQ(saved.wires, (std::vector<std::string>{"0/Y->1/In"})) << c.what;
  }
}

// A file that did not load fully is never written, and nothing is said beyond
// the card the load put up.
TEST(Autosave, NeverAfterAFailedOrIncompleteLoad) {
  struct Case {
    const char* what;
    std::string text;
    const char* title;
  };
  const std::vector<Case> cases = {
      {"failed", "<TRONIVEX>\n<PROJECTNAME>\nBroken\n</PROJECTNAME>\n<COMPONENTCOUNT>\nmany\n",
       "This project could not be opened fully"},
      {"incomplete", Project("Broken", {{"Gizmo", 0, 0, 1}, {"NOT", 2, 0, 1}}),
       "Not everything in this project could be opened"},
  };
  for (const Case& c : cases) {
    AutosaveWorkspace w;
    w.WriteProject("Broken", c.text);
    w.OpenProjectNamed("Broken");
    w.Seconds(0.2);
    EXPECT_EQ(w.notice().shownTitle(), c.title) << c.what;
    w.notice().Close();
    w.ClearLog();
    const uint64_t attempts = w.saver().saveAttempts;
    const int commits = w.faults().Commits();  // the preference file's, so far
    for (int i = 0; i < 3; ++i) {
      w.Place("AND", static_cast<float>(i), 0);
      w.Seconds(kAutosaveQuietSeconds + 0.2);
    }
    EXPECT_EQ(*w.ReadProject("Broken"), c.text) << c.what;
    EXPECT_EQ(w.faults().Commits(), commits) << c.what;
    EXPECT_EQ(w.saver().saveAttempts, attempts) << c.what;
    EXPECT_TRUE(w.log().empty()) << c.what << ": " << (w.log().empty() ? "" : w.log().front());
    EXPECT_EQ(w.notice().shownTitle(), "") << c.what;
  }
}

// The same edits with and without autosaves in between: the leave-save logs the
// same lines and writes the same bytes.
TEST(Autosave, TheLeaveSaveIsTheSameAfterAutosaves) {
  const auto edit = [](AutosaveWorkspace& w, bool wait) {
    const auto pause = [&] { w.Seconds(wait ? kAutosaveQuietSeconds + 0.2 : 0.1); };
    w.Seconds(0.2);
    BuildSwitchAndLamp(w);
    pause();
    w.Place("AND", 6, 0);
    pause();
    // Deleting the first part shifts the numbers of those after it.
    w.project()->child(0)->Destroy();
    pause();
    w.Place("NOT", 8, 0);
    pause();
  };
  AutosaveWorkspace with;
  AutosaveWorkspace without;
  with.OpenNew("Same");
  without.OpenNew("Same");
  edit(with, true);
  edit(without, false);
  EXPECT_GE(with.LogCount("Autosaved"), 3u);
  EXPECT_EQ(without.LogCount("Autosaved"), 0u);
  with.ClearLog();
  without.ClearLog();
  ASSERT_TRUE(with.saver().SaveBeforeLeaving());
  ASSERT_TRUE(without.saver().SaveBeforeLeaving());
  EXPECT_EQ(with.log(), without.log());
  EXPECT_EQ(with.log().back(), "OK");
  EXPECT_EQ(*with.ReadProject("Same"), *without.ReadProject("Same"));
}

// Another instance saved the file meanwhile: the autosave keeps both versions, as
// the leave-save does, and goes on saving into its copy.
TEST(Autosave, AFileChangedElsewhereIsSavedBeside) {
  AutosaveWorkspace first;
  first.WriteProject("Shared", Project("Shared", {{"XOR", 0, 0, 1}}));
  first.OpenProjectNamed("Shared");
  first.Seconds(0.2);
  StorageWorkspace second(first.dataDir());
  second.OpenProjectNamed("Shared");
  second.Place("OR");
  ASSERT_TRUE(second.saver().Save());
  const std::string theirs = *first.ReadProject("Shared");

  first.Place("AND");
  first.Seconds(kAutosaveQuietSeconds + 0.2);
  EXPECT_EQ(*first.ReadProject("Shared"), theirs);
  EXPECT_EQ(first.notice().shownTitle(), "Saved as a copy");
  first.Place("NOT");
  first.Seconds(kAutosaveQuietSeconds + 0.2);
  EXPECT_EQ(SavedCircuit::Of(*first.ReadProject("Shared (2)")).document.components.size(), 3u);
  EXPECT_FALSE(first.files().FileExists(first.ProjectPath("Shared (3)")));
}

// Opening a project and letting its clock run is no change; Flush saves a
// pending change at once.
TEST(Autosave, ARunningCircuitIsNoChangeAndFlushSavesAtOnce) {
  AutosaveWorkspace w;
  w.WriteProject("Hidden", Project("Hidden", {{"PulseGen10Hz", 0, 0, 1}, {"Tff", 4, 0, 1}, {"OneBitMonitor", 8, 0, 1}},
                                   {{"0", "Out", "1", "Clock"}, {"1", "Q", "2", "In"}}));
  w.OpenProjectNamed("Hidden");
  const int commits = w.faults().Commits();
  w.Seconds(kAutosaveQuietSeconds * 3);
  EXPECT_FALSE(w.autosave().pending());
  EXPECT_TRUE(w.autosave().Flush());
  EXPECT_EQ(w.faults().Commits(), commits) << "nothing had changed";
  EXPECT_EQ(w.LogCount("Autosaved"), 0u);
  w.Place("AND");
  EXPECT_TRUE(w.autosave().Flush());
  EXPECT_EQ(SavedCircuit::Of(*w.ReadProject("Hidden")).document.components.size(), 4u);
  EXPECT_FALSE(w.autosave().pending());
}

}  // namespace
}  // namespace tvx::testing
