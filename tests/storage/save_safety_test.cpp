// What keeps a stored project safe beyond a failed write: a file changed by a
// second instance is never overwritten, a file that did not load fully is never
// saved over, and temp files of dead saves are cleaned up and never listed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "storage/project_paths.h"
#include "storage/workspace_fixture.h"

namespace tvx::testing {
namespace {

std::vector<std::string> ProjectFileNames(const StorageWorkspace& w) {
  std::vector<std::string> names;
  for (const FileEntry& f : w.files().ListFiles(ProjectsDirectory(w.dataDir()))) names.push_back(f.name);
  return names;
}

// Two instances of the app on one data directory open the same project; the
// second to save must not silently replace what the first saved.
TEST(ModificationCheck, SecondInstanceKeepsBothVersions) {
  StorageWorkspace first;
  first.WriteProject("Adder", Project("Adder", {{"XOR", 0, 0, 0}}));
  first.OpenProjectNamed("Adder");
  StorageWorkspace second(first.dataDir());
  second.OpenProjectNamed("Adder");

  first.Place("AND");
  ASSERT_TRUE(first.saver().Save());
  EXPECT_TRUE(first.saver().saveNotice.empty());
  const std::string firstVersion = *first.ReadProject("Adder");

  second.Place("OR");
  second.Place("NOT");
  ASSERT_TRUE(second.saver().Save()) << second.saver().saveFailure;
  EXPECT_EQ(*first.ReadProject("Adder"), firstVersion);
  EXPECT_EQ(second.project()->name(), "Adder (2)");
  EXPECT_EQ(second.saver().saveNotice,
            "\"Adder\" was changed elsewhere since it was opened, so this version was saved as \"Adder (2)\".");
  const SavedCircuit copy = SavedCircuit::Of(*second.ReadProject("Adder (2)"));
  EXPECT_EQ(copy.document.name, "Adder (2)");
  EXPECT_EQ(copy.document.components.size(), 3u);

  // Each instance now saves into its own file without further copies.
  second.Place("Buffer");
  ASSERT_TRUE(second.saver().Save());
  EXPECT_TRUE(second.saver().saveNotice.empty());
  first.Place("Buffer");
  ASSERT_TRUE(first.saver().Save());
  EXPECT_TRUE(first.saver().saveNotice.empty());
  EXPECT_EQ(ProjectFileNames(first), (std::vector<std::string>{"Adder (2).tronivexprj", "Adder.tronivexprj"}));
  EXPECT_EQ(SavedCircuit::Of(*first.ReadProject("Adder")).document.components.size(), 3u);
  EXPECT_EQ(SavedCircuit::Of(*first.ReadProject("Adder (2)")).document.components.size(), 4u);
}

TEST(ModificationCheck, ChangesMadeElsewhereInAnyWayAreSeen) {
  const struct {
    const char* what;
    void (*change)(StorageWorkspace&);
  } cases[] = {
      {"rewritten with the same size", [](StorageWorkspace& w) {
         const std::string text = *w.ReadProject("Lamp");
         std::string other = text;
         other[other.find("Lamp")] = 'C';  // "Camp": same length
         ::usleep(20000);                  // past the file system's clock step
         w.files().WriteText(w.ProjectPath("Lamp"), other);
       }},
      {"replaced by another file", [](StorageWorkspace& w) {
         const std::string other = w.dataDir() + "/other";
         w.files().WriteText(other, Project("Lamp", {}));
         ASSERT_EQ(::rename(other.c_str(), w.ProjectPath("Lamp").c_str()), 0);
       }},
      {"appended to", [](StorageWorkspace& w) {
         w.files().WriteText(w.ProjectPath("Lamp"), *w.ReadProject("Lamp") + "\n");
       }},
  };
  for (const auto& c : cases) {
    StorageWorkspace w;
    w.WriteProject("Lamp", Project("Lamp", {{"OneBitMonitor", 0, 0, 0}}));
    w.OpenProjectNamed("Lamp");
    c.change(w);
    const std::string theirs = *w.ReadProject("Lamp");
    ASSERT_TRUE(w.saver().Save()) << c.what;
    EXPECT_EQ(*w.ReadProject("Lamp"), theirs) << c.what;
    EXPECT_TRUE(w.ReadProject("Lamp (2)").has_value()) << c.what;
  }
  // Unchanged, it saves in place: no copy.
  StorageWorkspace w;
  w.WriteProject("Lamp", Project("Lamp", {{"OneBitMonitor", 0, 0, 0}}));
  w.OpenProjectNamed("Lamp");
  w.Place("NOT");
  ASSERT_TRUE(w.saver().Save());
  ASSERT_TRUE(w.saver().Save());
  EXPECT_EQ(ProjectFileNames(w), std::vector<std::string>{"Lamp.tronivexprj"});
}

// Whatever the file holds that the workspace cannot: the circuit still loads and
// runs, the file is never saved over, leaving does not try, and a copy keeps
// what did load.
TEST(IncompleteLoad, TheFileIsNeverSavedOver) {
  const struct {
    const char* what;
    std::string text;
    std::string why;  // empty: the load is complete
  } cases[] = {
      {"complete", Project("P", {{"HighConstant", 0, 0, 0}, {"NOT", 4, 0, 0}}, {{"0", "Out", "1", "A"}}), ""},
      {"two unknown kinds", Project("P", {{"Gizmo", 0, 0, 0}, {"NOT", 1, 0, 0}, {"Gizmo", 2, 0, 0}, {"Flux", 3, 0, 0}}),
       "3 parts of an unknown kind (\"Gizmo\", \"Flux\")"},
      {"a wire between two outputs",
       Project("P", {{"HighConstant", 0, 0, 0}, {"LowConstant", 4, 0, 0}}, {{"0", "Out", "1", "Out"}}),
       "1 wire the connection rules refuse (entry 0)"},
      {"component sections past the count",
       [] {
         std::string t = Project("P", {{"NOT", 0, 0, 0}, {"OR", 4, 0, 0}, {"AND", 8, 0, 0}});
         t.replace(t.find("<COMPONENTCOUNT>\n3"), 18, "<COMPONENTCOUNT>\n1");
         return t;
       }(),
       "2 component sections past the component count of 1"},
      {"wire entries past the count",
       [] {
         std::string t = Project("P", {{"HighConstant", 0, 0, 0}, {"NOT", 4, 0, 0}, {"NOT", 8, 0, 0}},
                                 {{"0", "Out", "1", "A"}, {"0", "Out", "2", "A"}});
         t.replace(t.find("<NODECOUNT>\n2"), 13, "<NODECOUNT>\n1");
         return t;
       }(),
       "1 wire entry past the wire count of 1"},
      {"a negative count with sections, in a file laid out otherwise",
       [] {
         std::string t = Project("P", {{"NOT", 0, 0, 0}});
         t.replace(t.find("<COMPONENTCOUNT>\n1"), 18, "<COMPONENTCOUNT>\n-1");
         t.insert(t.find("<PROJECTNAME>"), "<NOTE>\n");
         return t;
       }(),
       "1 component section past the component count of -1"},
  };
  for (const auto& c : cases) {
    StorageWorkspace w;
    w.WriteProject("P", c.text);
    w.OpenProjectNamed("P");
    EXPECT_FALSE(w.loader().loadFailed) << c.what << ": " << w.loader().loadFailure;
    EXPECT_EQ(w.saver().loadIncomplete, !c.why.empty()) << c.what;
    EXPECT_EQ(w.saver().loadIncompleteWhy, c.why) << c.what;
    EXPECT_TRUE(w.Mode().Is("null")) << c.what;
    w.Place("Buffer");
    if (c.why.empty()) {
      EXPECT_TRUE(w.saver().SaveBeforeLeaving()) << c.what;
      EXPECT_NE(*w.ReadProject("P"), c.text) << c.what;
      continue;
    }
    EXPECT_EQ(w.log().back(), "The project was not fully loaded: " + c.why) << c.what;
    EXPECT_FALSE(w.saver().Save()) << c.what;
    EXPECT_TRUE(w.saver().SaveBeforeLeaving()) << c.what;
    EXPECT_NE(w.log().back().find("Leaving without saving"), std::string::npos) << c.what;
    EXPECT_EQ(*w.ReadProject("P"), c.text) << c.what;
    ASSERT_TRUE(w.saver().SaveAsCopy()) << c.what << ": " << w.saver().saveFailure;
    EXPECT_EQ(*w.ReadProject("P"), c.text) << c.what;
    ASSERT_TRUE(w.ReadProject("P (2)").has_value()) << c.what;
    EXPECT_EQ(SavedCircuit::Of(*w.ReadProject("P (2)")).document.components.size(), w.project()->childCount());
  }
}

// A failed load: nothing is saved over the file, but what loaded can be kept.
TEST(IncompleteLoad, AFailedLoadCanStillBeKeptAsACopy) {
  StorageWorkspace w;
  std::string text = Project("Half", {{"HighConstant", 0, 0, 0}, {"NOT", 4, 0, 0}},
                             {{"0", "Out", "1", "A"}, {"0", "Out", "1", "Nope"}});
  w.WriteProject("Half", text);
  w.OpenProjectNamed("Half");
  ASSERT_TRUE(w.loader().loadFailed);
  EXPECT_FALSE(w.saver().Save());
  ASSERT_TRUE(w.saver().SaveAsCopy()) << w.saver().saveFailure;
  EXPECT_EQ(*w.ReadProject("Half"), text);
  const SavedCircuit copy = SavedCircuit::Of(*w.ReadProject("Half (2)"));
  EXPECT_EQ(copy.wires, std::vector<std::string>{"0/Out->1/A"});
  EXPECT_EQ(w.saver().saveNotice, "Saved as \"Half (2)\".");
  EXPECT_TRUE(w.saver().Save());  // the copy is the workspace's file now
}

// A save killed before its commit leaves "<file>.tmp-<pid>-<n>" behind: such a
// file is never listed, and it is removed once its writer is gone.
TEST(TempFiles, LeftByDeadSavesAreRemovedAndNeverListed) {
  StorageWorkspace w;
  const std::string target = w.WriteProject("Kept", Project("Kept", {}));
  const std::string dir = ProjectsDirectory(w.dataDir());
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto file = w.files().BeginWrite(target);
    file->Write(std::string(100000, 'x'));  // past the write buffer: the temp file has content
    ::_exit(0);                             // no commit, no destructor: as after kill -9
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  auto live = w.files().BeginWrite(target);  // a save of a live process, still going on
  ASSERT_TRUE(live->Write("<TRONIVEX>\n"));
  const auto onDisk = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  ASSERT_EQ(onDisk().size(), 3u);
  EXPECT_EQ(ProjectFileNames(w), std::vector<std::string>{"Kept.tronivexprj"});

  EXPECT_EQ(w.files().RemoveStaleTempFiles(dir), 1u);
  const std::vector<std::string> left = onDisk();
  ASSERT_EQ(left.size(), 2u);
  long pid = 0;
  EXPECT_TRUE(IsAtomicTempName(left[1], &pid)) << left[1];
  EXPECT_EQ(pid, static_cast<long>(::getpid()));
  EXPECT_TRUE(live->Commit());
  EXPECT_EQ(*w.ReadProject("Kept"), "<TRONIVEX>\n");

  // One of a live process left for more than a day is abandoned all the same.
  auto old = w.files().BeginWrite(target);
  ASSERT_TRUE(old->Write(std::string(100000, 'y')));
  for (const std::string& name : onDisk()) {
    if (!IsAtomicTempName(name)) continue;
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 2 * 24 * 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir + "/" + name).c_str(), times, 0), 0);
  }
  EXPECT_EQ(w.files().RemoveStaleTempFiles(dir), 1u);
  EXPECT_EQ(onDisk(), std::vector<std::string>{"Kept.tronivexprj"});
}

TEST(TempFiles, NamesAreToldApartFromProjects) {
  const struct {
    const char* name;
    bool temp;
  } cases[] = {
      {"Adder.tronivexprj.tmp-123-0", true},  {"a.tmp-1-22", true},
      {"Adder.tronivexprj", false},           {".tmp-1-2", false},
      {"x.tmp-12", false},                    {"x.tmp--1", false},
      {"x.tmp-1a-2", false},                  {"Notes.tmp-1-2 backup.tronivexprj", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsAtomicTempName(c.name), c.temp) << c.name;
}

}  // namespace
}  // namespace tvx::testing
