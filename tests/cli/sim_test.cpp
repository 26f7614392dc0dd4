// tronivex-sim run as a user runs it: arguments in, stdout, stderr and exit status out.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/temp_dir.h"
#include "storage/project_format.h"

namespace tvx::testing {
namespace {

struct Result {
  int status = -1;
  std::string out, err;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Quote(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

Result Sim(const TempDir& dir, const std::vector<std::string>& args) {
  std::string command = Quote(TRONIVEX_SIM_BINARY);
  for (const std::string& a : args) command += " " + Quote(a);
  const std::string errFile = dir / "stderr.txt";
  command += " 2>" + Quote(errFile);
  Result r;
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
  const int raw = ::pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.err = Slurp(errFile);
  return r;
}

std::string WriteFile(const TempDir& dir, const std::string& name, const std::string& text) {
  const std::string path = dir / name;
  std::ofstream(path) << text;
  return path;
}

// ToggleButton 0 → NOT 1 → OneBitMonitor 2; HighConstant 3 and NOT 4 left unwired.
std::string Circuit(const std::string& name = "Demo") {
  ProjectDocument d;
  d.name = name;
  d.components = {{"ToggleButton", -6, 0, 0}, {"NOT", 0, 0, 0}, {"OneBitMonitor", 6, 0, 0},
                  {"HighConstant", -6, -6, 0}, {"NOT", 0, -6, 0}};
  d.wires = {{"0", "Out", "1", "A"}, {"1", "Y", "2", "In"}};
  return ProjectText(d);
}

size_t Lines(const std::string& s) { return static_cast<size_t>(std::count(s.begin(), s.end(), '\n')); }

TEST(Sim, PressProbesAndTrace) {
  TempDir dir;
  const std::string file = WriteFile(dir, "demo.tronivexprj", Circuit());
  const Result r = Sim(dir, {"--frames", "5", "--press", "0@3", "--probe", "0/Out", "--probe", "2/In", "--trace", file});
  ASSERT_EQ(r.status, 0) << r.err;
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
  const Result r = Sim(dir, {"--frames", "4", "--data-dir", data, "--tap", "3/Out@2", "--mode", "GenerateLine@2",
                             "--tap", "4/A@2", "--mode", "none@3", "--tap", "4/A@3", "--probe", "4/Y", "--save", file});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "4/Y=0\n");  // High → NOT: low once wired
  const std::string saved = Slurp(data + "/Projects/Demo.tronivexprj");
  const ProjectReadResult read = ReadProjectText(saved);
  ASSERT_TRUE(read.ok()) << read.failure;
  ASSERT_EQ(read.document.wires.size(), 3u);
  EXPECT_EQ(read.document.wires[2].from + "/" + read.document.wires[2].fromChild, "3/Out");
  EXPECT_EQ(read.document.wires[2].target + "/" + read.document.wires[2].targetChild, "4/A");
  // Without the mode the taps select nothing.
  const Result none = Sim(dir, {"--frames", "3", "--tap", "3/Out@1", "--tap", "4/A@1", "--probe", "4/Y", file});
  EXPECT_EQ(none.out, "4/Y=1\n");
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
  EXPECT_NE(text.find("$var wire 1 ! 0_Out $end\n$var wire 1 \" 1_Y $end\n"), std::string::npos) << text;
  EXPECT_NE(text.find("$enddefinitions $end\n#0\n$dumpvars\n0!\n0\"\n$end\n"), std::string::npos) << text;
  EXPECT_NE(text.find("#33333\n1!\n"), std::string::npos) << text;  // pressed in frame 2, at 2 × 1/60 s
  // Without probes: every pin of the project.
  ASSERT_EQ(Sim(dir, {"--frames", "1", "--vcd", vcd, file}).status, 0);
  const std::string all = Slurp(vcd);
  size_t vars = 0;
  for (size_t at = all.find("$var wire 1 "); at != std::string::npos; at = all.find("$var wire 1 ", at + 1)) ++vars;
  EXPECT_EQ(vars, 1u + 2 + 1 + 1 + 2);  // Out; A, Y; In; Out; A, Y
}

TEST(Sim, CannotLoadOrSaveExitsOneWithOneLine) {
  TempDir dir;
  const std::string damaged = Circuit().substr(0, Circuit().find("<NODE>"));
  const std::string refused = Circuit("a/b");
  const struct {
    const char* name;
    std::string file;
    std::vector<std::string> extra;
  } cases[] = {
      {"missing file", dir / "missing.tronivexprj", {}},
      {"damaged file", WriteFile(dir, "damaged.tronivexprj", damaged), {}},
      {"refused name on save", WriteFile(dir, "refused.tronivexprj", refused), {"--save"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.extra;
    args.push_back(c.file);
    const Result r = Sim(dir, args);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(Lines(r.err), 1u) << c.name << ": " << r.err;
    EXPECT_EQ(r.err.rfind("tronivex-sim: ", 0), 0u) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.name;
  }
}

TEST(Sim, BadUsageExitsTwo) {
  TempDir dir;
  const std::string file = WriteFile(dir, "demo.tronivexprj", Circuit());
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
  };
  for (const auto& args : cases) {
    const Result r = Sim(dir, args);
    EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]);
    EXPECT_NE(r.err.find("tronivex-sim: "), std::string::npos);
  }
}

TEST(Sim, LogGoesToStderr) {
  TempDir dir;
  const std::string file = WriteFile(dir, "demo.tronivexprj", Circuit());
  const Result r = Sim(dir, {"--frames", "1", "--log", file});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.err.rfind(file + "\n", 0), 0u) << r.err;  // the loader logs the path first
  EXPECT_NE(r.err.find("\nDemo\n"), std::string::npos);
}

}  // namespace
}  // namespace tvx::testing
