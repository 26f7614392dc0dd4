// The debug log's bounds: long lines cut in every sink, the file rotated to
// debug.log.1, the in-memory capture keeping its newest lines.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/debug_log.h"
#include "platform/temp_dir.h"

namespace tvx {
namespace {

using ::testing::ElementsAre;
using testing::TempDir;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

uintmax_t SizeOr0(const std::string& path) {
  std::error_code ec;
  const uintmax_t n = std::filesystem::file_size(path, ec);
  return ec ? 0 : n;
}

// "line 00042 " and filler to `width` bytes.
std::string Numbered(int i, size_t width = 20) {
  std::string s = "line " + std::to_string(100000 + i).substr(1) + " ";
  s.resize(width, 'x');
  return s;
}

int NumberOf(const std::string& line) { return std::stoi(line.substr(5, 5)); }

std::string Marker(size_t length) { return " \u2026 [cut: " + std::to_string(length) + " bytes in all]"; }

// Every sink gets the same line: stderr, the file and the capture.
struct AllSinks {
  explicit AllSinks(const DebugLogLimits& limits) {
    log.SetLimits(limits);
    log.SetCapture(true);
    log.SetEchoToStderr(true);
    EXPECT_TRUE(log.OpenFile(dir / "debug.log"));
  }
  // Writes `text` and returns the one line each sink got; fails the test when they differ.
  std::string Through(std::string_view text) {
    log.ClearCaptured();
    ::testing::internal::CaptureStderr();
    log.Write(text);
    const std::string err = ::testing::internal::GetCapturedStderr();
    log.Flush();
    const std::string file = Slurp(dir / "debug.log").substr(fileSeen);
    fileSeen += file.size();
    EXPECT_EQ(log.Captured().size(), 1u);
    const std::string captured = log.Captured().empty() ? "" : log.Captured().back();
    EXPECT_EQ(err, captured + "\n");
    EXPECT_EQ(file, captured + "\n");
    return captured;
  }
  TempDir dir;
  DebugLog log;
  size_t fileSeen = 0;
};

TEST(DebugLogBoundsTest, LongLinesAreCutInEverySinkWithTheirLength) {
  DebugLogLimits small;
  small.lineBytes = 100;
  std::string accents = "a";  // then é (two bytes) a hundred times: the cut falls inside one
  for (int i = 0; i < 100; ++i) accents += "\xC3\xA9";
  const struct {
    const char* name;
    DebugLogLimits limits;
    std::string text;
    std::string expected;  // empty: the text itself
  } cases[] = {
      {"at the cap", small, std::string(100, 'a'), ""},
      {"at the cap before its line break", small, std::string(100, 'a') + "\r\n", std::string(100, 'a')},
      {"one over", small, std::string(101, 'a'), std::string(100 - Marker(101).size(), 'a') + Marker(101)},
      {"huge", small, std::string(1 << 20, 'b'), std::string(100 - Marker(1 << 20).size(), 'b') + Marker(1 << 20)},
      {"breaks in the kept part", small, "one\ntwo\r\n" + std::string(200, 'c') + "\n",
       "one two  " + std::string(100 - 9 - Marker(209).size(), 'c') + Marker(209)},
      {"never half a character", small, accents, ""},
      {"a bundled project's size, default cap", DebugLogLimits{}, std::string(6000, 'p'), ""},
      {"at the default cap", DebugLogLimits{}, std::string(kMaxLogLineBytes, 'q'), ""},
      {"over the default cap", DebugLogLimits{}, std::string(kMaxLogLineBytes + 1, 'q'),
       std::string(kMaxLogLineBytes - Marker(kMaxLogLineBytes + 1).size(), 'q') + Marker(kMaxLogLineBytes + 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AllSinks sinks(c.limits);
    const std::string line = sinks.Through(c.text);
    EXPECT_LE(line.size(), c.limits.lineBytes);
    if (c.text == accents) {
      // The kept part is whole characters: "a" and pairs, an odd number of bytes.
      const size_t marker = line.find(Marker(201));
      ASSERT_NE(marker, std::string::npos) << line;
      EXPECT_EQ(marker + Marker(201).size(), line.size());
      EXPECT_EQ(marker, 100 - Marker(201).size() - 1);
      EXPECT_EQ(line.substr(0, marker), accents.substr(0, marker));
    } else {
      EXPECT_EQ(line, c.expected.empty() ? c.text : c.expected);
    }
  }
}

TEST(DebugLogBoundsTest, FileRotatesKeepingTheNewestLinesInBoundedDisk) {
  TempDir dir;
  const std::string path = dir / "debug.log", old = path + ".1";
  DebugLogLimits limits;
  limits.fileBytes = 1000;  // 47 lines of 21 bytes
  DebugLog log;
  log.SetLimits(limits);
  ASSERT_TRUE(log.OpenFile(path));
  constexpr int kLines = 500;
  for (int i = 0; i < kLines; ++i) {
    log.Write(Numbered(i));
    log.Flush();
    ASSERT_LE(SizeOr0(path), limits.fileBytes) << i;
    ASSERT_LE(SizeOr0(old), limits.fileBytes) << i;
  }
  // The two files are one unbroken run of the newest lines, the older in debug.log.1,
  // holding at least one file's worth.
  std::vector<std::string> lines = LinesOf(Slurp(old));
  const std::vector<std::string> current = LinesOf(Slurp(path));
  lines.insert(lines.end(), current.begin(), current.end());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(NumberOf(lines.back()), kLines - 1);
  for (size_t k = 0; k < lines.size(); ++k) {
    EXPECT_EQ(lines[k], Numbered(NumberOf(lines.back()) - static_cast<int>(lines.size() - 1 - k))) << k;
  }
  EXPECT_GE(lines.size() * 21, limits.fileBytes);
}

TEST(DebugLogBoundsTest, OpeningSetsAsideAnOversizedFileAndAppendsToASmallOne) {
  TempDir dir;
  const std::string path = dir / "debug.log", old = path + ".1";
  DebugLogLimits limits;
  limits.fileBytes = 100;
  const struct {
    const char* name;
    std::string before;
    std::string expectedFile, expectedOld;
  } cases[] = {
      {"none yet", "", "new\n", "an older copy\n"},
      {"small", "earlier\n", "earlier\nnew\n", "an older copy\n"},
      {"at the limit", std::string(99, 'x') + "\n", "new\n", std::string(99, 'x') + "\n"},  // 104 would be over
      {"over the limit", std::string(150, 'y') + "\n", "new\n", std::string(150, 'y') + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path);
    std::ofstream(old) << "an older copy\n";
    if (!c.before.empty()) std::ofstream(path) << c.before;
    DebugLog log;
    log.SetLimits(limits);
    ASSERT_TRUE(log.OpenFile(path));
    log.Write("new");
    log.CloseFile();
    EXPECT_EQ(Slurp(path), c.expectedFile);
    EXPECT_EQ(Slurp(old), c.expectedOld);
  }
}

// debug.log.1 cannot be replaced (a directory holds its name): the file starts over
// instead of growing.
TEST(DebugLogBoundsTest, FileStartsOverWhenTheOldCopyCannotBeReplaced) {
  TempDir dir;
  const std::string path = dir / "debug.log";
  std::filesystem::create_directories(path + ".1/inside");
  DebugLogLimits limits;
  limits.fileBytes = 200;
  DebugLog log;
  log.SetLimits(limits);
  log.SetCapture(true);
  ASSERT_TRUE(log.OpenFile(path));
  for (int i = 0; i < 100; ++i) {
    log.Write(Numbered(i));
    log.Flush();
    ASSERT_LE(SizeOr0(path), limits.fileBytes) << i;
  }
  const std::vector<std::string> lines = LinesOf(Slurp(path));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), Numbered(99));
  EXPECT_EQ(log.Captured().size(), 100u);  // the other sinks lose nothing
}

TEST(DebugLogBoundsTest, CaptureKeepsTheNewestLinesWithinItsBudget) {
  DebugLogLimits limits;
  limits.captureBytes = 1000;
  DebugLog log;
  log.SetLimits(limits);
  log.SetCapture(true);
  for (int i = 0; i < 40; ++i) log.Write(Numbered(i));  // 840 bytes: all kept
  ASSERT_EQ(log.Captured().size(), 40u);
  EXPECT_EQ(log.Captured().front(), Numbered(0));
  for (int i = 40; i < 1000; ++i) {
    log.Write(Numbered(i));
    const std::vector<std::string>& lines = log.Captured();
    ASSERT_LE(lines.size() * 21, limits.captureBytes) << i;
    ASSERT_GE(lines.size() * 21 + 21, limits.captureBytes / 2) << i;  // half of it, within a line
    ASSERT_EQ(lines.back(), Numbered(i));
    ASSERT_EQ(lines.front(), Numbered(i + 1 - static_cast<int>(lines.size()))) << i;  // an unbroken run
  }
  // A line larger than the whole budget is still kept, alone, as the newest.
  const std::string big(3000, 'z');
  log.Write(big);
  EXPECT_THAT(log.Captured(), ElementsAre(big));
  log.Write("after");
  EXPECT_THAT(log.Captured(), ElementsAre("after"));
  log.ClearCaptured();
  for (int i = 0; i < 40; ++i) log.Write(Numbered(i));
  EXPECT_EQ(log.Captured().size(), 40u);  // clearing starts the budget afresh
}

}  // namespace
}  // namespace tvx
