// tronivex-sim run as a user runs it: arguments in, stdout, stderr and exit status out.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/temp_dir.h"
#include "storage/project_format.h"

namespace tvx::testing {
namespace {

// Runs the simulator binary through a shell and compares its exit status, its two output streams
// and the files it leaves with what each case expects. A test writes a project, usually the text
// from Circuit, into a temporary directory, hands the arguments to Sim and examines the Result;
// saved projects and VCD files are read back from disk. Every Sim call on a directory overwrites
// the same stderr.txt there, so the Result keeps its own copy of the text. Circuit's component
// order fixes the numbers used in the arguments.
struct Result {
  int status = -1;
  std::string out, err;
};

// A file that cannot be opened gives an empty string, not an error, so a missing output shows up
// as a failed comparison in the caller.
std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Wraps an argument for the shell, which takes everything between single quotes literally. A quote
// inside closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'. Paths
// with spaces, such as "Demo copy.tronivexprj", depend on this.
std::string Quote(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// `stdoutTo`, when given, takes the standard output instead of the pipe.
Result Sim(const TempDir& dir, const std::vector<std::string>& args, const std::string& stdoutTo = "") {
  std::string command = Quote(TRONIVEX_SIM_BINARY);
  for (const std::string& a : args) command += " " + Quote(a);
  // The pipe carries standard output alone, so standard error goes through a file; that keeps the
  // two apart for separate checks.
  const std::string errFile = dir / "stderr.txt";
  command += " 2>" + Quote(errFile);
  // With this redirection the pipe delivers nothing but its end, and `out` stays empty.
  if (!stdoutTo.empty()) command += " >" + Quote(stdoutTo);
  Result r;
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
  // pclose waits for the command to end, so it comes after the pipe is drained and before the
  // error file is read; otherwise that text could be incomplete. A command that did not exit
  // normally gives -1, a status no test expects.
  const int raw = ::pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.err = Slurp(errFile);
  return r;
}

// The temporary stream closes at the end of its statement, so the text is on disk before the
// simulator starts. Folders within `name` must already exist, as the stream creates none.
std::string WriteFile(const TempDir& dir, const std::string& name, const std::string& text) {
  const std::string path = dir / name;
  std::ofstream(path) << text;
  return path;
}

// ToggleButton 0 → NOT 1 → OneBitMonitor 2; HighConstant 3 and NOT 4 left unwired.
std::string Circuit(const std::string& name = "Demo") {
  ProjectDocument d;
  d.name = name;
  // The position in this list is the component's number, in the wires below as well as in
  // arguments like 0/Out or 4/A. Reordering the parts changes what the tests press, tap and probe.
  d.components = {{"ToggleButton", -6, 0, 0}, {"NOT", 0, 0, 0}, {"OneBitMonitor", 6, 0, 0},
                  {"HighConstant", -6, -6, 0}, {"NOT", 0, -6, 0}};
  d.wires = {{"0", "Out", "1", "A"}, {"1", "Y", "2", "In"}};
  return ProjectText(d);
}

// Counts newline characters, so a last line without one is not counted; a result of 1 means one
// terminated line.
size_t Lines(const std::string& s) { return static_cast<size_t>(std::count(s.begin(), s.end(), '\n')); }

TEST(Sim, PressProbesAndTrace) {
  TempDir dir;
  const std::string file = WriteFile(dir, "demo.tronivexprj", Circuit());
  const Result r = Sim(dir, {"--frames", "5", "--press", "0@3", "--probe", "0/Out", "--probe", "2/In", "--trace", file});
  ASSERT_EQ(r.status, 0) << r.err;
  // Traced rows begin with the frame number; the last two lines are the final values, one probe to
  // a line. The press shows in 0/Out in row 3 and reaches 2/In through the NOT in row 4.
  EXPECT_EQ(r.out,
            "1 0/Out=0 2/In=0\n"
            "2 0/Out=0 2/In=1\n"   // NOT of low reaches the monitor one frame later
            "3 0/Out=1 2/In=1\n"   // pressed before frame 3
            "4 0/Out=1 2/In=0\n"
            "5 0/Out=1 2/In=0\n"
            "0/Out=1\n2/In=0\n");
  EXPECT_EQ(r.err, "");
}

TEST(Sim, TapsWireInTheGivenModeAndSaveKeepsTheWire) {
  TempDir dir;
  const std::string file = WriteFile(dir, "demo.tronivexprj", Circuit());
  const std::string data = dir / "data";
  // The first three actions share frame 2, where the tap on 3/Out precedes the mode on the command
  // line, and they must still make a wire. The second tap on 4/A comes with the mode back at none
  // and must add nothing.
  const Result r = Sim(dir, {"--frames", "4", "--data-dir", data, "--tap", "3/Out@2", "--mode", "GenerateLine@2",
                             "--tap", "4/A@2", "--mode", "none@3", "--tap", "4/A@3", "--probe", "4/Y", "--save", file});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "4/Y=0\n");  // High → NOT: low once wired
  const std::string saved = Slurp(data + "/Projects/Demo.tronivexprj");
  const ProjectReadResult read = ReadProjectText(saved);
  ASSERT_TRUE(read.ok()) << read.failure;
  // Circuit's own two wires come first, so the tapped one is at index 2.
  ASSERT_EQ(read.document.wires.size(), 3u);
  EXPECT_EQ(read.document.wires[2].from + "/" + read.document.wires[2].fromChild, "3/Out");
  EXPECT_EQ(read.document.wires[2].target + "/" + read.document.wires[2].targetChild, "4/A");
  // Without the mode the taps select nothing.
  const Result none = Sim(dir, {"--frames", "3", "--tap", "3/Out@1", "--tap", "4/A@1", "--probe", "4/Y", file});
  // The unwired NOT settles at 1, which shows that the 0 in the first run came from the new wire.
  EXPECT_EQ(none.out, "4/Y=1\n");
}

// Where --save writes: into the opened file when it lies in DIR/Projects (whatever
// name it holds), else a new project DIR/Projects/NAME, never over one that is there;
// and never over a file the run could not load fully.
TEST(Sim, SaveGoesToTheOpenedFileOrANewProjectAndNeverDropsAnything) {
  TempDir dir;
  const std::string data = dir / "data";
  // WriteFile needs this folder for the two projects placed inside the data directory.
  std::filesystem::create_directories(data + "/Projects");
  std::string future = Circuit("Future");
  // 12 is the length of "HighConstant". If Circuit lost that part, find would return npos and
  // replace would throw.
  future.replace(future.find("HighConstant"), 12, "QuantumSource");  // a kind from a newer version
  const std::string inside = WriteFile(dir, "data/Projects/Demo copy.tronivexprj", Circuit("Demo"));
  const std::string futureInside = WriteFile(dir, "data/Projects/Future.tronivexprj", future);
  std::string later = future;
  later.replace(later.find("Future"), 6, "Later");
  // The order matters: the first case creates Demo.tronivexprj in the data directory, and the
  // second expects to be refused because of it. All input files are written while this array is
  // built, before the first run.
  const struct {
    const char* name;
    std::string file;
    int status;
    const char* written;  // the file under DIR/Projects that must hold the saved circuit, or ""
  } cases[] = {
      {"outside: a new project", WriteFile(dir, "demo.tronivexprj", Circuit("Demo")), 0, "Demo"},
      {"outside again: that project is there now", dir / "demo.tronivexprj", 1, ""},
      {"inside: the opened file", inside, 0, "Demo copy"},
      {"inside, not fully loaded: refused", futureInside, 1, ""},
      {"outside, not fully loaded: a new project", WriteFile(dir, "later.tronivexprj", later), 0, "Later"},
  };
  for (const auto& c : cases) {
    const std::string before = Slurp(c.file);
    const Result r = Sim(dir, {"--frames", "2", "--data-dir", data, "--probe", "1/Y", "--save", c.file});
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    if (c.status != 0) {
      EXPECT_EQ(Lines(r.err), 1u) << c.name << ": " << r.err;
      // A refused save must leave the opened file byte for byte as it was.
      EXPECT_EQ(Slurp(c.file), before) << c.name;
      continue;
    }
    EXPECT_EQ(r.out, "1/Y=1\n") << c.name;
    const ProjectReadResult read = ReadProjectText(Slurp(data + "/Projects/" + c.written + ".tronivexprj"));
    EXPECT_TRUE(read.ok()) << c.name << ": " << read.failure;
  }
  EXPECT_EQ(Slurp(futureInside), future);
  // The copy holds the name it held, in the file it came from; nothing else appeared.
  EXPECT_EQ(ReadProjectText(Slurp(inside)).document.name, "Demo");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(data + "/Projects")) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  // Two files were there at the start; the first case added Demo and the last added Later. The
  // names are sorted because directory iteration has no fixed order.
  EXPECT_EQ(names, (std::vector<std::string>{"Demo copy.tronivexprj", "Demo.tronivexprj", "Future.tronivexprj",
                                             "Later.tronivexprj"}));
}

TEST(Sim, PauseFreezesClocksUntilResumed) {
  TempDir dir;
  ProjectDocument d;
  d.name = "Clock";
  d.components = {{"PulseGen10Hz", 0, 0, 0}};
  const std::string file = WriteFile(dir, "clock.tronivexprj", ProjectText(d));
  // The level of each traced frame, as a string of 0s and 1s.
  const auto levels = [](const std::string& trace) {
    std::string l;
    // "0/Out=" is six characters long, so the level is at offset 6. The untimed final line matches
    // too, so a 40-frame trace gives 41 digits.
    for (size_t at = trace.find("0/Out="); at != std::string::npos; at = trace.find("0/Out=", at + 1))
      l += trace[at + 6];
    return l;
  };
  const Result running = Sim(dir, {"--frames", "40", "--probe", "0/Out", "--trace", file});
  ASSERT_EQ(running.status, 0) << running.err;
  EXPECT_NE(levels(running.out).find_first_of('0'), std::string::npos) << running.out;
  const Result paused = Sim(dir, {"--frames", "40", "--pause", "1", "--probe", "0/Out", "--trace", file});
  const std::string frozen = levels(paused.out);
  EXPECT_EQ(frozen, std::string(frozen.size(), frozen[0])) << paused.out;
  const Result resumed =
      Sim(dir, {"--frames", "40", "--pause", "1", "--resume", "20", "--probe", "0/Out", "--trace", file});
  const std::string l = levels(resumed.out);
  // Paused from frame 1 and resumed at frame 20, the clock must hold for frames 1 to 19, which are
  // indices 0 to 18. The opposite level is then looked for from index 19 on.
  EXPECT_EQ(l.substr(0, 19), std::string(19, l[0]));
  EXPECT_NE(l.substr(19).find(l[0] == '1' ? '0' : '1'), std::string::npos) << resumed.out;
}

TEST(Sim, VcdHeaderAndChanges) {
  TempDir dir;
  const std::string file = WriteFile(dir, "demo.tronivexprj", Circuit());
  const std::string vcd = dir / "out.vcd";
  ASSERT_EQ(Sim(dir, {"--frames", "4", "--press", "0@2", "--probe", "0/Out", "--probe", "1/Y", "--vcd", vcd, file}).status,
            0);
  const std::string text = Slurp(vcd);
  EXPECT_NE(text.find("$timescale 1us $end\n"), std::string::npos) << text;
  // Signals get consecutive printable characters as identifiers, ! and then ", and the slash in a
  // probe's name becomes an underscore.
  EXPECT_NE(text.find("$var wire 1 ! 0_Out $end\n$var wire 1 \" 1_Y $end\n"), std::string::npos) << text;
  // The dump at time 0 has both signals low, even the NOT's output, as it shows the state before
  // the first frame.
  EXPECT_NE(text.find("$enddefinitions $end\n#0\n$dumpvars\n0!\n0\"\n$end\n"), std::string::npos) << text;
  EXPECT_NE(text.find("#33333\n1!\n"), std::string::npos) << text;  // pressed in frame 2, at 2 × 1/60 s
  // Without probes: every pin of the project.
  ASSERT_EQ(Sim(dir, {"--frames", "1", "--vcd", vcd, file}).status, 0);
  // The second run wrote to the same path, so it must replace the earlier dump; appended text
  // would raise the count.
  const std::string all = Slurp(vcd);
  size_t vars = 0;
  for (size_t at = all.find("$var wire 1 "); at != std::string::npos; at = all.find("$var wire 1 ", at + 1)) ++vars;
  EXPECT_EQ(vars, 1u + 2 + 1 + 1 + 2);  // Out; A, Y; In; Out; A, Y
}

TEST(Sim, CannotLoadOrSaveExitsOneWithOneLine) {
  TempDir dir;
  // Cutting the text just before its first node leaves a file that starts like a project but has
  // no contents.
  const std::string damaged = Circuit().substr(0, Circuit().find("<NODE>"));
  const std::string refused = Circuit("a/b");
  // Paths that are no project file: each is refused at once, without reading it
  // (a FIFO nobody writes to would block a reader, /dev/zero would never end).
  const std::string fifo = dir / "fifo.tronivexprj";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir / "folder.tronivexprj";
  std::filesystem::create_directory(folder);
  const std::string huge = dir / "huge.tronivexprj";  // sparse: no disk used
  std::ofstream(huge) << Circuit();
  // One byte over 1 GiB, with a valid project at the start, so the size is what gets it refused.
  std::filesystem::resize_file(huge, (std::uintmax_t{1} << 30) + 1);
  const std::string zeroLink = dir / "zero.tronivexprj";
  std::filesystem::create_symlink("/dev/zero", zeroLink);
  const struct {
    const char* name;
    std::string file;
    std::vector<std::string> extra;
  } cases[] = {
      {"missing file", dir / "missing.tronivexprj", {}},
      {"damaged file", WriteFile(dir, "damaged.tronivexprj", damaged), {}},
      {"refused name on save", WriteFile(dir, "refused.tronivexprj", refused), {"--save"}},
      {"a FIFO", fifo, {}},
      {"a directory", folder, {}},
      {"a file over 1 GiB", huge, {}},
      {"/dev/zero behind a link", zeroLink, {}},
      {"/dev/zero", "/dev/zero", {}},
  };
  for (const auto& c : cases) {
    // Each case has its own data directory, which the simulator must create. Case names containing
    // slashes give nested paths such as data-/dev/zero, so parent folders are needed as well.
    const std::string data = dir / (std::string("data-") + c.name);
    std::vector<std::string> args = c.extra;
    args.insert(args.end(), {"--data-dir", data, c.file});
    const Result r = Sim(dir, args);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(Lines(r.err), 1u) << c.name << ": " << r.err;
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(r.err.rfind("tronivex-sim: ", 0), 0u) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.name;
    // Nothing was written but the debug log and the preferences (the hand-over of
    // the file's path); the log holds no more than a few lines.
    std::vector<std::string> written;
    for (const auto& e : std::filesystem::recursive_directory_iterator(data))
      written.push_back(e.path().lexically_relative(data).string());
    std::sort(written.begin(), written.end());
    // The recursive listing would include folders too, so an empty Projects folder left by the
    // refused save would also fail here.
    EXPECT_EQ(written, (std::vector<std::string>{"debug.log", "preferences.json"})) << c.name;
    EXPECT_LT(std::filesystem::file_size(data + "/debug.log"), 16384u) << c.name;
  }
}

TEST(Sim, BadUsageExitsTwo) {
  TempDir dir;
  const std::string file = WriteFile(dir, "demo.tronivexprj", Circuit());
  // Status 2 is for bad arguments, against 1 for files that fail to load or save. In {"--frames",
  // file} the path is taken as the option's value, "0@0" fails because frames count from 1, and
  // the 23-digit count is beyond 64 bits.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {file, file},
      {"--frobnicate", file},
      {"--frames", "-1", file},
      {"--frames", file},
      {"--dt", "0", file},
      {"--press", "0", file},
      {"--press", "0@0", file},
      {"--tap", "0@1", file},
      {"--pause", "x", file},
      {"--probe", "0", file},
      {"--probe", "9/Out", file},  // names no pin of the loaded project
      {"--press", "9@1", file},
      {"--dt", "nan", file},
      {"--dt", "inf", file},
      {"--dt", "-0.1", file},
      {"--fixed-dt", "nan", file},
      {"--fixed-dt", "-inf", file},
      {"--fixed-dt", "0", file},
      {"--frames", "nan", file},
      {"--frames", "1e3", file},
      {"--frames", "99999999999999999999999", file},
  };
  for (const auto& args : cases) {
    const Result r = Sim(dir, args);
    // The first case has no arguments, so args[0] must not be read for it.
    EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]);
    EXPECT_NE(r.err.find("tronivex-sim: "), std::string::npos);
  }
}

TEST(Sim, HelpPrintsTheUsageToStdout) {
  TempDir dir;
  // Help wins over the other arguments: the last case names a project file that was never created
  // and must still exit with 0.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"--frames", "3", "-h", "x.tronivexprj"}}) {
    const Result r = Sim(dir, args);
    EXPECT_EQ(r.status, 0) << args[0];
    EXPECT_EQ(r.out.rfind("usage: tronivex-sim [options] PROJECT_FILE\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("  --log             copy the debug log to stderr\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "") << args[0];
  }
}

TEST(Sim, OutputThatCannotBeWrittenExitsOneWithOneLine) {
  TempDir dir;
  const std::string file = WriteFile(dir, "demo.tronivexprj", Circuit());
  std::filesystem::create_directory(dir / "a directory");
  // /dev/full opens normally but fails on writing, so short output may fail only when its buffer
  // is flushed. The 500-frame trace is about 5.9 kB, enough to overflow a 4096-byte buffer during
  // the run, and still only one error line may appear.
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string stdoutTo;
  } cases[] = {
      {"probes to a full disk", {"--frames", "2", "--probe", "0/Out", file}, "/dev/full"},
      {"trace to a full disk", {"--frames", "500", "--probe", "0/Out", "--trace", file}, "/dev/full"},
      {"usage to a full disk", {"--help"}, "/dev/full"},
      {"vcd in a missing directory", {"--frames", "2", "--vcd", dir / "missing/out.vcd", file}, ""},
      {"vcd naming a directory", {"--frames", "2", "--vcd", dir / "a directory", file}, ""},
      {"vcd to a full disk", {"--frames", "2", "--vcd", "/dev/full", file}, ""},
  };
  for (const auto& c : cases) {
    const Result r = Sim(dir, c.args, c.stdoutTo);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(Lines(r.err), 1u) << c.name << ": " << r.err;
    EXPECT_EQ(r.err.rfind("tronivex-sim: cannot write ", 0), 0u) << c.name << ": " << r.err;
  }
}

// However long a frame is said to take, it catches up at most a third of a second:
// a 10 Hz clock toggles a few times a frame instead of the run never ending.
TEST(Sim, HugeFrameTimeStillReturns) {
  TempDir dir;
  ProjectDocument d;
  d.name = "Clock";
  d.components = {{"PulseGen10Hz", 0, 0, 0}};
  const std::string file = WriteFile(dir, "clock.tronivexprj", ProjectText(d));
  const std::string vcd = dir / "out.vcd";
  // All three values are finite, so they pass the argument check that rejects inf, and all exceed
  // the limit of a third of a second. The fixed step of 1e-300 would take practically endless
  // steps to cover even one frame.
  for (const char* dt : {"1e20", "1e308", "0.5"}) {
    const Result r = Sim(dir, {"--frames", "3", "--dt", dt, "--fixed-dt", "1e-300", "--probe", "0/Out", "--trace",
                               "--vcd", vcd, file});
    ASSERT_EQ(r.status, 0) << dt << ": " << r.err;
    // Three traced frames and the final value make four lines.
    EXPECT_EQ(Lines(r.out), 4u) << dt << ": " << r.out;
    // Time stamps ("#<microseconds>" lines) stay within one second: three frames of 1/3 s.
    std::istringstream text(Slurp(vcd));
    long long last = -1;
    for (std::string line; std::getline(text, line);)
      if (!line.empty() && line[0] == '#') last = std::max(last, std::stoll(line.substr(1)));
    EXPECT_GT(last, 0) << dt;
    EXPECT_LE(last, 1000000) << dt;
  }
}

// A settings or preferences file that is not a small regular file is ignored with
// one line, and the run goes on with the defaults.
TEST(Sim, UnreadableSettingsAreIgnoredWithOneLine) {
  TempDir dir;
  const std::string file = WriteFile(dir, "demo.tronivexprj", Circuit());
  // The baseline without a faulty file; every run below must print the same output.
  const Result plain = Sim(dir, {"--frames", "2", "--probe", "1/Y", file});
  ASSERT_EQ(plain.status, 0) << plain.err;
  const struct {
    const char* name;
    // ASSERT_EQ returns from the function it stands in, so these callables have to return void.
    // The oversized file is spaces followed by {}, still valid JSON, which leaves its length of
    // over 1 MiB as the reason to ignore it.
    std::function<void(const std::string& path)> make;
  } kinds[] = {
      {"a directory", [](const std::string& p) { std::filesystem::create_directory(p); }},
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a link to /dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
      {"too large", [](const std::string& p) { std::ofstream(p) << std::string((1 << 20) + 1, ' ') << "{}"; }},
  };
  int n = 0;
  for (const char* name : {"settings.json", "preferences.json"}) {
    for (const auto& kind : kinds) {
      // The counter gives each pairing of file name and kind a new folder, data0 to data7, so a
      // bad file from one run cannot affect the next.
      const std::string data = dir / ("data" + std::to_string(n++));
      std::filesystem::create_directory(data);
      kind.make(data + "/" + name);
      const Result r = Sim(dir, {"--frames", "2", "--data-dir", data, "--probe", "1/Y", file});
      EXPECT_EQ(r.status, 0) << name << " " << kind.name << ": " << r.err;
      EXPECT_EQ(r.out, plain.out) << name << " " << kind.name;
      EXPECT_EQ(Lines(r.err), 1u) << name << " " << kind.name << ": " << r.err;
      EXPECT_NE(r.err.find(data + "/" + name), std::string::npos) << r.err;
    }
  }
}

TEST(Sim, LogGoesToStderr) {
  TempDir dir;
  const std::string file = WriteFile(dir, "demo.tronivexprj", Circuit());
  const Result r = Sim(dir, {"--frames", "1", "--log", file});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.err.rfind(file + "\n", 0), 0u) << r.err;  // the loader logs the path first
  // The project's name must appear on a line of its own, after the path.
  EXPECT_NE(r.err.find("\nDemo\n"), std::string::npos);
}

}  // namespace
}  // namespace tvx::testing
