// The adapters: debug log, preference stores, disk file system and its fault
// injector, system services, ads and push stand-ins, and the assembled platforms.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/debug_log.h"
#include "platform/desktop_system.h"
#include "platform/faulty_filesystem.h"
#include "platform/filesystem.h"
#include "platform/platform_services.h"
#include "platform/preferences.h"
#include "platform/stand_in_clients.h"
#include "platform/test_system.h"
#include "platform/temp_dir.h"

namespace tvx {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::TempDir;

// Exercises the platform adapters on real files and processes in temporary directories and
// compares what they leave behind with exact expectations. The small helpers go to the disk
// directly, so a result is not judged by the adapter that made it. A restart is played by making a
// second object on the same path and checking what it reads. Directory listings stand beside the
// content checks because an atomic write uses a temporary file that must be gone afterwards.
// Failures are provoked with paths beneath a regular file or with the fault injector.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Replaces the file in place and closes it before returning. The parent directory must exist,
// since a failed write is not reported.
void Spit(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Every entry of a directory, files and directories alike: shows stray temp files.
std::vector<std::string> EntriesIn(const std::string& dir) {
  // The iterator gives entries in no set order, so the names are sorted before they are compared.
  // A missing directory throws and fails the test.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Waits up to 10 s for `done`; false when it never came.
bool Eventually(const std::function<bool()>& done) {
  // A thousand tries with 10 ms between them make the 10 s; the check after the loop covers a
  // result that came during the last sleep.
  for (int i = 0; i < 1000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// ---------------------------------------------------------------- debug log

TEST(DebugLogTest, FileGetsOneLinePerWriteAndIsAppendedAcrossSessions) {
  TempDir dir;
  const std::string path = dir / "debug.log";
  {
    // The first log must be destroyed before the file is opened again, so that its lines are
    // written out and the second one has something to append to.
    DebugLog log;
    ASSERT_TRUE(log.OpenFile(path));
    log.Write("first");
    log.Write("two\nlines");
    log.Write("ends with a break\r\n");
  }
  DebugLog log;
  log.SetCapture(true);
  ASSERT_TRUE(log.OpenFile(path));
  log.Write("second session");
  log.Flush();  // the runtime flushes at the end of every frame
  EXPECT_EQ(Slurp(path), "first\ntwo lines\nends with a break\nsecond session\n");
  EXPECT_THAT(log.Captured(), ElementsAre("second session"));
}

TEST(DebugLogTest, SinksAreOffUntilAsked) {
  DebugLog log;
  ::testing::internal::CaptureStderr();
  log.Write("nowhere");
  log.SetEchoToStderr(true);
  log.SetCapture(true);
  log.Write("everywhere");
  log.SetEchoToStderr(false);
  log.Write("capture only");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "everywhere\n");
  EXPECT_THAT(log.Captured(), ElementsAre("everywhere", "capture only"));
  log.ClearCaptured();
  EXPECT_TRUE(log.Captured().empty());
}

TEST(DebugLogTest, UnopenableFileIsReportedAndLoggingGoesOn) {
  TempDir dir;
  // A path beneath a regular file cannot be opened by any user, so the test also holds when run as
  // root, where permission bits would not stop it.
  Spit(dir / "plain", "x");
  DebugLog log;
  log.SetCapture(true);
  EXPECT_FALSE(log.OpenFile(dir / "plain/debug.log"));
  log.Write("still here");
  EXPECT_THAT(log.Captured(), ElementsAre("still here"));
}

// ---------------------------------------------------------------- preferences

class JsonPreferencesTest : public ::testing::Test {
 protected:
  std::unique_ptr<PreferenceStore> Open() { return MakeJsonPreferenceStore(path_); }

  TempDir dir_;
  std::string path_ = dir_ / "preferences.json";
};

TEST_F(JsonPreferencesTest, ValuesAndTheirTypesSurviveARestart) {
  {
    auto prefs = Open();
    prefs->SetString("name", "Ünïcode ✓");
    prefs->SetString("digits", "5");  // text that looks like a number stays text
    prefs->SetString("empty", "");
    prefs->SetInt("count", -42);
    prefs->SetInt("max", 2147483647);
    prefs->SetInt("gone", 1);
    prefs->DeleteKey("gone");
  }
  auto prefs = Open();
  EXPECT_EQ(prefs->GetString("name"), "Ünïcode ✓");
  EXPECT_EQ(prefs->GetString("digits"), "5");
  // The value is stored as text, so an integer read falls back to the given 7 instead of
  // converting "5".
  EXPECT_EQ(prefs->GetInt("digits", 7), 7);
  EXPECT_TRUE(prefs->HasKey("empty"));
  EXPECT_EQ(prefs->GetString("empty", "fallback"), "");
  EXPECT_EQ(prefs->GetInt("count"), -42);
  EXPECT_EQ(prefs->GetString("count", "fallback"), "fallback");
  EXPECT_EQ(prefs->GetInt("max"), 2147483647);
  EXPECT_FALSE(prefs->HasKey("gone"));
  EXPECT_EQ(prefs->GetInt("gone", 9), 9);
  EXPECT_EQ(EntriesIn(dir_.path()), std::vector<std::string>{"preferences.json"});
}

TEST_F(JsonPreferencesTest, CorruptFileReadsAsEmptyAndIsReplacedOnTheNextChange) {
  // Covers text that does not parse, such as the trailing comma, and valid JSON whose top level is
  // not an object. The explicit length 11 keeps the leading NUL, where a plain literal would end
  // at once.
  const std::string cases[] = {
      "",
      "{",
      "not json at all",
      "[1, 2, 3]",
      "\"just text\"",
      "{\"a\": \"x\",}",
      std::string("\x00\xff\xfe garbage", 11),
      "{\"key\": \"\xff\xfe\"}",  // invalid UTF-8 inside the JSON text
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(::testing::PrintToString(text));
    Spit(path_, text);
    auto prefs = Open();
    EXPECT_FALSE(prefs->HasKey("a"));
    EXPECT_FALSE(prefs->HasKey("key"));
    prefs->SetInt("fresh", 3);
    // The first store is still alive here, so the value must have been written by SetInt itself
    // and not on destruction.
    EXPECT_EQ(Open()->GetInt("fresh"), 3);
  }
}

TEST_F(JsonPreferencesTest, ValuesOfOtherTypesOrOutOfRangeAreIgnored) {
  // The two big numbers lie outside the 32-bit range, which ends at 2147483647; they are dropped,
  // not clamped, and 1.5 is not rounded.
  Spit(path_, R"({"text": "ok", "neg": -5, "big": 99999999999, "small": -99999999999,
                  "real": 1.5, "list": [1], "object": {"a": 1}, "flag": true, "none": null})");
  auto prefs = Open();
  EXPECT_EQ(prefs->GetString("text"), "ok");
  EXPECT_EQ(prefs->GetInt("neg"), -5);
  for (const char* key : {"big", "small", "real", "list", "object", "flag", "none"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(prefs->HasKey(key));
    EXPECT_EQ(prefs->GetInt(key, 11), 11);
    EXPECT_EQ(prefs->GetString(key, "fb"), "fb");
  }
}

TEST_F(JsonPreferencesTest, TextThatIsNotUtf8IsStillSaved) {
  {
    auto prefs = Open();
    prefs->SetInt("before", 1);
    // The literal is split because a hex escape takes all the hex digits that follow it and would
    // swallow the b.
    prefs->SetString("raw", "a\xff\xfe" "b");
    prefs->SetInt("after", 2);
  }
  auto prefs = Open();
  EXPECT_EQ(prefs->GetInt("before"), 1);
  EXPECT_TRUE(prefs->HasKey("raw"));
  EXPECT_EQ(prefs->GetInt("after"), 2);
}

TEST_F(JsonPreferencesTest, FailedWriteLeavesTheOldFileAndTheNextChangeCatchesUp) {
  struct Fault {
    const char* name;
    std::function<void(FaultyFileSystem&)> arm;
  };
  const Fault faults[] = {
      {"full disk", [](FaultyFileSystem& f) { f.FailNthWrite(1); }},
      {"refused rename", [](FaultyFileSystem& f) { f.FailCommits(); }},
      {"no temp file", [](FaultyFileSystem& f) { f.FailBeginWrite(); }},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    std::filesystem::remove(path_);
    auto disk = MakeDiskFileSystem(dir_.path());
    // The injector borrows the disk file system and the store borrows the injector, so they must
    // be declared in this order to be destroyed in reverse.
    FaultyFileSystem faulty(*disk);
    auto prefs = MakeJsonPreferenceStore(faulty, path_);
    prefs->SetString("kept", "old");
    const std::string before = Slurp(path_);
    // Stops here if the first write did not land, since the unchanged check below would then
    // compare two empty strings.
    ASSERT_THAT(before, HasSubstr("old"));

    fault.arm(faulty);
    prefs->SetString("kept", "new");
    EXPECT_EQ(Slurp(path_), before);
    EXPECT_EQ(prefs->GetString("kept"), "new");  // this session still sees it
    EXPECT_EQ(EntriesIn(dir_.path()), std::vector<std::string>{"preferences.json"});

    faulty.ClearFaults();
    prefs->SetInt("later", 1);
    // Reads past the injector. The one later write must carry the whole set, including the "new"
    // that failed to reach the disk.
    auto reopened = MakeJsonPreferenceStore(path_);
    EXPECT_EQ(reopened->GetString("kept"), "new");
    EXPECT_EQ(reopened->GetInt("later"), 1);
  }
}

// Anything but a small regular file is not read (a FIFO would block, /dev/zero never
// ends): one line on stderr, an empty store, and the next change writes a good file.
TEST_F(JsonPreferencesTest, FileThatIsNotASmallRegularFileIsIgnoredWithOneLine) {
  // This text is 15 bytes long, so the limit case adds 1048576 - 15 = 1048561 spaces, which JSON
  // allows after the value. One more space makes 1048577 and the file is refused.
  const std::string good = R"({"kept": "yes"})";
  const struct {
    const char* name;
    std::function<void()> make;
    const char* why;  // empty: read, no line
  } cases[] = {
      {"missing", [] {}, ""},
      {"at the limit", [&] { Spit(path_, good + std::string(kMaxSettingsFileBytes - good.size(), ' ')); }, ""},
      {"one byte over", [&] { Spit(path_, good + std::string(kMaxSettingsFileBytes - good.size() + 1, ' ')); },
       "it is larger than 1048576 bytes"},
      {"a directory", [&] { std::filesystem::create_directory(path_); }, "it is not a regular file"},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0); }, "it is not a regular file"},
      {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", path_); },
       "it is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears whatever the case before left, a directory, FIFO or link included. For the link it
    // removes the link and not its target.
    std::filesystem::remove_all(path_);
    c.make();
    ::testing::internal::CaptureStderr();
    auto prefs = Open();
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (*c.why == '\0') {
      EXPECT_EQ(err, "");
      EXPECT_EQ(prefs->GetString("kept"), std::string(c.name) == "missing" ? "" : "yes");
      continue;
    }
    EXPECT_EQ(err, "tronivex: ignoring " + path_ + ": " + c.why + "\n");
    EXPECT_FALSE(prefs->HasKey("kept"));
    if (std::filesystem::is_directory(path_)) continue;  // nothing can replace it
    prefs->SetInt("fresh", 3);
    EXPECT_EQ(Open()->GetInt("fresh"), 3);
  }
}

TEST_F(JsonPreferencesTest, UnwritablePlaceKeepsValuesInMemory) {
  Spit(dir_ / "plain", "x");
  // The path lies beneath a regular file, so no write can succeed; the value lives as long as this
  // store.
  auto prefs = MakeJsonPreferenceStore(dir_ / "plain/preferences.json");
  prefs->SetString("a", "b");
  EXPECT_EQ(prefs->GetString("a"), "b");
  EXPECT_EQ(Slurp(dir_ / "plain"), "x");
}

TEST(MemoryPreferencesTest, KeepsTypesApartLikeTheFileStore) {
  auto prefs = MakeMemoryPreferenceStore();
  prefs->SetInt("k", 5);
  EXPECT_EQ(prefs->GetString("k", "fb"), "fb");
  // A key holds one type at a time: storing text replaces the number, and an integer read then
  // falls back.
  prefs->SetString("k", "x");
  EXPECT_EQ(prefs->GetInt("k", 7), 7);
  EXPECT_EQ(prefs->GetString("k"), "x");
  prefs->DeleteKey("k");
  EXPECT_FALSE(prefs->HasKey("k"));
  prefs->DeleteKey("never there");
}

// ---------------------------------------------------------------- file system

class DiskFileSystemTest : public ::testing::Test {
 protected:
  // The file system and the target path are built from this directory, so it has to come first; it
  // is also removed last, after the file system is gone.
  TempDir dir_;
  std::unique_ptr<FileSystem> files_ = MakeDiskFileSystem(dir_.path());
  std::string target_ = dir_ / "project.txt";
};

TEST_F(DiskFileSystemTest, TargetChangesOnlyOnCommit) {
  ASSERT_TRUE(files_->WriteText(target_, "old\n"));
  {
    auto file = files_->BeginWrite(target_);
    ASSERT_TRUE(file->Write("new "));
    ASSERT_TRUE(file->Write("content\n"));
    // Two writes are done, yet a reader still sees the old text, so the new content must be
    // gathered elsewhere until Commit.
    EXPECT_EQ(*files_->ReadText(target_), "old\n");
    ASSERT_TRUE(file->Commit());
    EXPECT_FALSE(file->Write("after commit"));
    EXPECT_FALSE(file->Commit());
  }
  EXPECT_EQ(*files_->ReadText(target_), "new content\n");
  {
    // Dropping the writer without a commit discards the text and, as the listing below shows, its
    // temporary file.
    auto file = files_->BeginWrite(target_);
    ASSERT_TRUE(file->Write("abandoned"));
  }
  EXPECT_EQ(*files_->ReadText(target_), "new content\n");
  EXPECT_EQ(EntriesIn(dir_.path()), std::vector<std::string>{"project.txt"});
}

TEST_F(DiskFileSystemTest, LargeFileWrittenInPiecesReadsBackExactly) {
  std::string expected;
  auto file = files_->BeginWrite(target_);
  for (int i = 0; i < 50000; ++i) {
    std::string line = "line " + std::to_string(i) + std::string(static_cast<size_t>(i % 37), '.') + "\n";
    expected += line;
    ASSERT_TRUE(file->Write(line));
  }
  ASSERT_TRUE(file->Commit());
  EXPECT_EQ(files_->ReadText(target_), expected);
  // The other ends of the size a read is planned by: empty, and not a regular file.
  Spit(dir_ / "empty", "");
  EXPECT_EQ(files_->ReadText(dir_ / "empty"), "");
  // Files under /proc report size 0 yet have content, so a read that trusts the size would come
  // back empty. rfind with position 0 is a starts-with test.
  EXPECT_EQ(files_->ReadText("/proc/self/status")->rfind("Name:", 0), 0u);
}

TEST_F(DiskFileSystemTest, ReplacedFileKeepsItsPermissions) {
  ASSERT_TRUE(files_->WriteText(target_, "one"));
  // A commit renames a new file over the old one, so the mode has to be carried over. 0640 is
  // neither the usual 0644 nor the 0600 of a private temporary file.
  ASSERT_EQ(::chmod(target_.c_str(), 0640), 0);
  ASSERT_TRUE(files_->WriteText(target_, "two"));
  struct stat st {};
  ASSERT_EQ(::stat(target_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(DiskFileSystemTest, ListFilesGivesRegularFilesByNameWithTheirTimes) {
  struct Made {
    const char* name;
    time_t sec;
    long nsec;
  };
  // The names are made out of order. The listing compares bytes, so the capital C sorts before the
  // lower-case names, and "a.txt" before "a.txt.bak", which continues it.
  const Made made[] = {{"b.txt", 1700000000, 5}, {"a.txt", 1600000000, 999999999},
                       {"C.txt", 1500000000, 0}, {"a.txt.bak", 1700000001, 123456789}};
  for (const Made& m : made) {
    Spit(dir_ / m.name, m.name);
    const timespec times[2] = {{m.sec, m.nsec}, {m.sec, m.nsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir_ / m.name).c_str(), times, 0), 0);
  }
  ASSERT_TRUE(files_->CreateDirectory(dir_ / "sub/deeper"));

  const auto list = files_->ListFiles(dir_.path());
  std::vector<std::string> names;
  for (const auto& e : list) names.push_back(e.name);
  EXPECT_THAT(names, ElementsAre("C.txt", "a.txt", "a.txt.bak", "b.txt"));
  for (const auto& e : list) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.path, dir_ / e.name);
    const Made& m = *std::find_if(std::begin(made), std::end(made),
                                  [&](const Made& x) { return e.name == x.name; });
    // The widening comes first because the product needs 64 bits: 1600000000 s and 999999999 ns
    // give 1600000000999999999.
    EXPECT_EQ(e.lastWriteNs, int64_t{m.sec} * 1000000000 + m.nsec);
  }
}

TEST_F(DiskFileSystemTest, FailuresAreFalseOrEmptyNeverThrown) {
  Spit(dir_ / "plain", "x");
  const std::string underFile = dir_ / "plain/inside.txt";
  EXPECT_FALSE(files_->WriteText(underFile, "text"));
  // BeginWrite hands out a writer even when the file cannot be opened; the failure shows in Write
  // and Commit, so callers need no null check.
  auto refused = files_->BeginWrite(underFile);
  ASSERT_NE(refused, nullptr);
  EXPECT_FALSE(refused->Write("text"));
  EXPECT_FALSE(refused->Commit());
  EXPECT_FALSE(files_->CreateDirectory(dir_ / "plain/sub"));
  EXPECT_EQ(files_->ReadText(underFile), std::nullopt);
  EXPECT_EQ(files_->ReadText(dir_ / "missing.txt"), std::nullopt);
  EXPECT_EQ(files_->ReadText(dir_.path()), std::nullopt);  // a directory
  EXPECT_TRUE(files_->ListFiles(dir_ / "missing").empty());
  EXPECT_TRUE(files_->ListFiles(dir_ / "plain").empty());
  EXPECT_FALSE(files_->FileExists(dir_.path()));
  EXPECT_FALSE(files_->DirectoryExists(dir_ / "plain"));
  // Removing a file that is not there counts as success: the wanted state already holds.
  EXPECT_TRUE(files_->RemoveFile(dir_ / "missing.txt"));
  EXPECT_TRUE(files_->RemoveFile(dir_ / "plain"));
  EXPECT_FALSE(files_->FileExists(dir_ / "plain"));
}

TEST_F(DiskFileSystemTest, DataDirIsCreatedAndRelativePathsLiveInIt) {
  // Neither a nor b exists yet, so the missing parents have to be created as well.
  auto nested = MakeDiskFileSystem(dir_ / "a/b");
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "a/b"));
  ASSERT_TRUE(nested->CreateDirectory("Projects"));
  ASSERT_TRUE(nested->WriteText("Projects/p.txt", "hello"));
  EXPECT_EQ(Slurp(dir_ / "a/b/Projects/p.txt"), "hello");
  EXPECT_TRUE(nested->FileExists("Projects/p.txt"));
  // The listing is asked for by a relative path but gives back the full one, joined to the data
  // directory.
  EXPECT_EQ(nested->ListFiles("Projects").at(0).path, dir_ / "a/b/Projects/p.txt");
}

TEST(RelativeDataDirTest, ResolvesAgainstTheWorkingDirectoryWhenMade) {
  TempDir dir;
  TempDir elsewhere;
  char* cwd = ::getcwd(nullptr, 0);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  auto services = MakeTestPlatform("data");
  auto prefs = MakeJsonPreferenceStore("other/prefs.json");
  ASSERT_EQ(::chdir(elsewhere.path().c_str()), 0);  // later moves change nothing
  services->prefs->SetInt("n", 1);
  ASSERT_TRUE(services->files->WriteText("note.txt", "x"));
  prefs->SetInt("m", 2);
  // The working directory belongs to the whole process, so it is put back before the checks and
  // before the temporary directories are removed.
  ASSERT_EQ(::chdir(cwd), 0);
  std::free(cwd);
  EXPECT_EQ(services->files->DataDir(), dir / "data");
  EXPECT_EQ(EntriesIn(dir / "data"), (std::vector<std::string>{"note.txt", "preferences.json"}));
  EXPECT_EQ(EntriesIn(dir / "other"), std::vector<std::string>{"prefs.json"});
  EXPECT_TRUE(EntriesIn(elsewhere.path()).empty());
}

// Sets environment variables for one scope and puts the old values back.
class EnvGuard {
 public:
  // A null value unsets the variable. The old value is copied to a string because the pointer from
  // getenv may not survive the next setenv.
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old != nullptr, old != nullptr ? old : ""});
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvGuard() {
    // Undone in reverse, so a name set twice ends with the value it had before the first Set.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->had) {
        ::setenv(it->name.c_str(), it->value.c_str(), 1);
      } else {
        ::unsetenv(it->name.c_str());
      }
    }
  }

 private:
  struct Saved {
    std::string name;
    bool had;
    std::string value;
  };
  std::vector<Saved> saved_;
};

TEST(DefaultDataDirTest, FollowsTheEnvironment) {
  struct Case {
    const char* dataDir;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // The first usable value wins: the data directory as given, then XDG_DATA_HOME with "/tronivex",
  // then HOME with "/.local/share/tronivex". Empty counts as unset, and a relative XDG path is
  // passed over, as the XDG rules ask.
  const Case cases[] = {
      {"/srv/tvx", "/xdg", "/home/u", "/srv/tvx"},
      {nullptr, "/xdg", "/home/u", "/xdg/tronivex"},
      {"", "/xdg", "/home/u", "/xdg/tronivex"},
      {nullptr, nullptr, "/home/u", "/home/u/.local/share/tronivex"},
      {nullptr, "", "/home/u", "/home/u/.local/share/tronivex"},
      {nullptr, "relative/xdg", "/home/u", "/home/u/.local/share/tronivex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dataDir ? c.dataDir : "-") + " " + (c.xdg ? c.xdg : "-"));
    EnvGuard env;
    env.Set("TRONIVEX_DATA_DIR", c.dataDir);
    env.Set("XDG_DATA_HOME", c.xdg);
    env.Set("HOME", c.home);
    EXPECT_EQ(DefaultDataDir(), c.expected);
  }
}

// ---------------------------------------------------------------- fault injection

TEST(FaultyFileSystemTest, InjectedFailuresNeverTouchTheTarget) {
  struct Case {
    const char* name;
    std::function<void(FaultyFileSystem&)> arm;
    // After a failed write the same writer refuses the rest: with the second of three failing, the
    // third is false too, and so is the commit.
    std::vector<bool> writes;  // expected result of each of three writes
    bool commit;
  };
  const Case cases[] = {
      {"no fault", [](FaultyFileSystem&) {}, {true, true, true}, true},
      {"second write fails", [](FaultyFileSystem& f) { f.FailNthWrite(2); }, {true, false, false}, false},
      {"commit refused", [](FaultyFileSystem& f) { f.FailCommits(); }, {true, true, true}, false},
      {"open refused", [](FaultyFileSystem& f) { f.FailBeginWrite(); }, {false, false, false}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    FaultyFileSystem faulty(MakeDiskFileSystem(dir.path()));
    const std::string target = dir / "f.txt";
    ASSERT_TRUE(faulty.WriteText(target, "old"));
    // Faults are counted from here: the write of "old" is already done, so FailNthWrite(2) hits
    // "part1".
    c.arm(faulty);
    {
      auto file = faulty.BeginWrite(target);
      for (size_t i = 0; i < c.writes.size(); ++i) {
        EXPECT_EQ(file->Write("part" + std::to_string(i)), c.writes[i]) << "write " << i;
      }
      EXPECT_EQ(file->Commit(), c.commit);
    }
    EXPECT_EQ(Slurp(target), c.commit ? "part0part1part2" : "old");
    EXPECT_EQ(EntriesIn(dir.path()), std::vector<std::string>{"f.txt"});
    // The "old" write made the first commit, so success gives 2 and a failure leaves 1.
    EXPECT_EQ(faulty.Commits(), c.commit ? 2 : 1);
  }
}

TEST(FaultyFileSystemTest, NthWriteCountsAcrossFilesAndFiresOnce) {
  TempDir dir;
  auto disk = MakeDiskFileSystem(dir.path());
  FaultyFileSystem faulty(*disk);
  // The count runs over the file system and not per file: one and two pass, three fails, and four
  // passes since the fault is used up.
  faulty.FailNthWrite(3);
  EXPECT_TRUE(faulty.WriteText(dir / "one", "1"));
  EXPECT_TRUE(faulty.WriteText(dir / "two", "2"));
  EXPECT_FALSE(faulty.WriteText(dir / "three", "3"));
  EXPECT_TRUE(faulty.WriteText(dir / "four", "4"));
  EXPECT_EQ(faulty.WriteCalls(), 4);
  EXPECT_FALSE(disk->FileExists(dir / "three"));
  EXPECT_TRUE(disk->FileExists(dir / "four"));
}

// ---------------------------------------------------------------- system services

TEST(DesktopSystemServicesTest, AddressReachesTheOpenerAsOneUntouchedArgumentAndIsReaped) {
  TempDir dir;
  const std::string opener = dir / "opener.sh";
  // Writes its argument count and first argument, then renames the result into place.
  Spit(opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n");
  ASSERT_EQ(::chmod(opener.c_str(), 0755), 0);
  DesktopSystemServices system(nullptr, opener);

  // Spaces, quotes, backquotes, a dollar bracket and a pipe would split the address or run
  // commands if a shell saw it. The script must get it as one argument, so its count line reads 1.
  const std::string url = "https://example.org/a b?x=1&y=$(touch pwned);echo `id` 'q' \"d\" | cat";
  system.OpenUrl(url);
  ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(opener + ".out"); }));
  EXPECT_EQ(Slurp(opener + ".out"), "1\n" + url + "\n");

  // No child is left behind as a zombie.
  const auto zombieChildren = [] {
    int count = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
      std::ifstream stat(e.path() / "stat");
      std::string line;
      if (!std::getline(stat, line)) continue;
      // The process name stands in parentheses and may hold spaces or brackets itself, so parsing
      // starts two characters past the last closing one: "12 (a b) Z 7" leaves "Z 7".
      std::istringstream fields(line.substr(line.rfind(')') + 2));
      char state = 0;
      int ppid = 0;
      fields >> state >> ppid;
      if (ppid == ::getpid() && state == 'Z') ++count;
    }
    return count;
  };
  // Polled, because the child may still be exiting when its output file appears.
  EXPECT_TRUE(Eventually([&] { return zombieChildren() == 0; }));
}

TEST(DesktopSystemServicesTest, RefusedAddressesAndMissingOpenerAreLogged) {
  DebugLog log;
  log.SetCapture(true);
  DesktopSystemServices system(&log, "/nonexistent/opener");
  // An address starting with a dash could be taken as an option by the opener. This and the empty
  // one are refused before a start is tried; the third fails at the start itself.
  system.OpenUrl("--help");
  system.OpenUrl("");
  system.OpenUrl("https://example.org");
  ASSERT_EQ(log.Captured().size(), 3u);
  EXPECT_THAT(log.Captured()[0], HasSubstr("refused"));
  EXPECT_THAT(log.Captured()[1], HasSubstr("refused"));
  EXPECT_THAT(log.Captured()[2], HasSubstr("could not start /nonexistent/opener"));
  EXPECT_FALSE(system.QuitRequested());
  system.Quit();
  EXPECT_TRUE(system.QuitRequested());
}

// ---------------------------------------------------------------- ads and push

TEST(StandInClientsTest, AdsRequestsBecomeLogLines) {
  DebugLog log;
  log.SetCapture(true);
  LoggingAdsClient ads(log);
  ads.Initialize("app-1");
  ads.CreateBottomBanner("unit-7");
  ads.LoadBanner();
  EXPECT_THAT(log.Captured(),
              ElementsAre("Ads: initialise app-1", "Ads: create bottom banner unit-7", "Ads: load banner"));
}

TEST(StandInClientsTest, PushHandlersAreKeptPerOwnerAndFiredInOrder) {
  DebugLog log;
  log.SetCapture(true);
  StandInPushClient push(log);
  std::vector<std::string> calls;
  // The addresses of these three variables serve as owner keys; their values are not used.
  int a = 0, b = 0, c = 0;
  push.AddTokenHandler(&a, [&](const std::string& t) { calls.push_back("a-old " + t); });
  push.AddTokenHandler(&b, [&](const std::string& t) {
    calls.push_back("b " + t);
    push.RemoveTokenHandler(&c);  // removed during the call: c is not called
  });
  push.AddTokenHandler(&c, [&](const std::string& t) { calls.push_back("c " + t); });
  // Replacing keeps the place in the order, so "a T1" still comes before "b T1".
  push.AddTokenHandler(&a, [&](const std::string& t) { calls.push_back("a " + t); });  // replaces
  push.AddMessageHandler(&a, [&](const PushMessage& m) { calls.push_back("msg " + m.from); });

  push.FireToken("T1");
  push.FireMessage(PushMessage{"sender"});
  push.RemoveMessageHandler(&a);
  push.FireMessage(PushMessage{"nobody hears"});
  EXPECT_THAT(calls, ElementsAre("a T1", "b T1", "msg sender"));
  EXPECT_EQ(push.TokenHandlerCount(), 2u);
  EXPECT_EQ(push.MessageHandlerCount(), 0u);

  push.Subscribe("news");
  push.Subscribe("updates");
  EXPECT_THAT(push.Topics(), ElementsAre("news", "updates"));
  EXPECT_THAT(log.Captured(), ElementsAre("Push: subscribe news", "Push: subscribe updates"));
}

// ---------------------------------------------------------------- assembled platforms

TEST(PlatformServicesTest, TestPlatformCapturesTheLogAndKeepsPreferencesInTheDataDir) {
  TempDir dir;
  auto services = MakeTestPlatform(dir.path());
  const Platform p = services->view();
  ASSERT_TRUE(p.log && p.prefs && p.files && p.http && p.system && p.ads && p.push);
  ASSERT_EQ(services->recordingSystem, p.system);
  ASSERT_EQ(static_cast<PushClient*>(services->pushStandIn), p.push);

  p.ads->Initialize("app");
  p.prefs->SetInt("launches", 1);
  p.system->OpenUrl("https://example.org");
  EXPECT_THAT(services->log->Captured(), ElementsAre("Ads: initialise app"));
  // A second store reads the file while the platform is still alive, so the value must already be
  // on disk.
  EXPECT_EQ(MakeJsonPreferenceStore(dir / "preferences.json")->GetInt("launches"), 1);
  EXPECT_THAT(services->recordingSystem->OpenedUrls(), ElementsAre("https://example.org"));
  EXPECT_TRUE(p.system->IsNetworkReachable());
  EXPECT_FALSE(std::filesystem::exists(dir / "debug.log"));
  EXPECT_EQ(p.files->DataDir(), dir.path());
}

TEST(PlatformServicesTest, DesktopPlatformLogsToTheDataDirAndSetsAsideAnOversizedLog) {
  TempDir dir;
  const std::string dataDir = dir / "data";
  std::filesystem::create_directories(dataDir);
  // A log of 5 MiB is moved whole to debug.log.1, and the session starts a new file instead of
  // appending.
  const std::string bigLog(5 * 1024 * 1024, 'x');
  Spit(dataDir + "/debug.log", bigLog);
  {
    auto services = MakeDesktopPlatform(dataDir);
    services->log->Write("started");
    services->prefs->SetString("k", "v");
  }
  EXPECT_EQ(Slurp(dataDir + "/debug.log"), "started\n");
  EXPECT_EQ(std::filesystem::file_size(dataDir + "/debug.log.1"), bigLog.size());
  EXPECT_EQ(MakeJsonPreferenceStore(dataDir + "/preferences.json")->GetString("k"), "v");

  {
    // The log is now a few bytes long, so this session appends and moves nothing aside.
    auto services = MakeDesktopPlatform(dataDir);
    services->log->Write("again");
  }
  EXPECT_EQ(Slurp(dataDir + "/debug.log"), "started\nagain\n");
}

}  // namespace
}  // namespace tvx
