// Probes record what the runner sees: the same levels per frame as
// tronivex-sim --trace, and the same VCD file byte for byte.
#include <sstream>

#include "platform/ui_notice.h"
#include "probing/timing_panel.h"
#include "probing_app.h"

namespace tvx::testing {
namespace {

const std::string kJkCounter = std::string(TRONIVEX_EXAMPLES_DIR) + "/jk-counter.tronivexprj";
const std::vector<std::string> kPins = {"0/Out", "2/Q", "5/Q", "8/Q", "5/Clock"};
constexpr int kFrames = 400, kPauseAt = 150, kResumeAt = 210;

// The recorded level of `s` at the end of frame `frame`.
char LevelAtFrame(const ProbedSignal& s, uint64_t frame) {
  char level = 'x';
  for (const LevelChange& c : s.changes)
    if (c.frame <= frame) level = c.level;
  return level;
}

std::vector<std::string> RunnerArgs() {
  std::vector<std::string> args = {"--frames", std::to_string(kFrames), "--pause", std::to_string(kPauseAt),
                                   "--resume", std::to_string(kResumeAt)};
  for (const std::string& p : kPins) args.insert(args.end(), {"--probe", p});
  return args;
}

// The same run in the app: probed right after loading, paused and resumed at
// the same frames (before that frame's step, as the runner applies actions).
void RunInApp(ProbingApp& app) {
  for (const std::string& p : kPins) app.Probe(p);
  const uint64_t first = app.runtime().frameCount();
  for (int frame = 1; frame <= kFrames; ++frame) {
    if (frame == kPauseAt) app.runtime().SetTimeScale(0);
    if (frame == kResumeAt) app.runtime().SetTimeScale(1);
    app.Frames(1);
  }
  ASSERT_EQ(app.runtime().frameCount(), first + kFrames);
}

TEST(ProbeSampling, LevelsPerFrameAreTheRunnersTrace) {
  TempDir dir;
  std::vector<std::string> args = RunnerArgs();
  args.insert(args.end(), {"--trace", kJkCounter});
  const std::string runner = RunSim(dir, args);

  ProbingApp app(kJkCounter);
  RunInApp(app);
  const Probes& probes = app.probes();
  ASSERT_EQ(probes.signals().size(), kPins.size());
  const uint64_t base = probes.frames().front().frame - 1;
  std::ostringstream trace;
  for (int frame = 1; frame <= kFrames; ++frame) {
    trace << frame;
    for (const ProbedSignal& s : probes.signals()) trace << ' ' << s.name << '=' << LevelAtFrame(s, base + frame);
    trace << '\n';
  }
  for (const ProbedSignal& s : probes.signals()) trace << s.name << '=' << s.Level() << '\n';
  EXPECT_EQ(trace.str(), runner);
  // The run is worth comparing: the counter's bits toggled.
  for (const ProbedSignal& s : probes.signals()) EXPECT_GE(s.changes.size(), 2u) << s.name;
}

TEST(ProbeSampling, VcdExportIsTheRunnersFileByteForByte) {
  TempDir dir;
  std::vector<std::string> args = RunnerArgs();
  args.insert(args.end(), {"--vcd", dir / "runner.vcd", kJkCounter});
  RunSim(dir, args);

  ProbingApp app(kJkCounter);
  RunInApp(app);
  std::ostringstream vcd;
  ASSERT_TRUE(app.probes().WriteVcd(vcd));
  const std::string runner = Slurp(dir / "runner.vcd");
  EXPECT_EQ(vcd.str(), runner);

  // The panel's Export writes the same bytes into the data directory and says where.
  TimingPanel* panel = TimingPanelOf(app.scene());
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->shown());
  const std::string path = panel->Export();
  ASSERT_NE(path, "");
  EXPECT_EQ(std::filesystem::path(path).filename(), "JK binary counter.vcd");
  EXPECT_EQ(std::filesystem::path(path).parent_path().filename(), "Exports");
  EXPECT_EQ(Slurp(path), runner);
  EXPECT_EQ(ShownNotice(app.scene()), "Waveforms saved to " + path);
}

TEST(ProbeSampling, ProbeMenuTogglesAPartsOutputsAndLaterProbesStartUnknown) {
  ProbingApp app(kJkCounter);
  Probes& probes = app.probes();
  Object* jk = app.Component("2");
  ASSERT_NE(jk, nullptr);
  probes.TogglePart(*jk);
  ASSERT_EQ(probes.signals().size(), 2u);
  EXPECT_EQ(probes.signals()[0].name, "2/Q");
  EXPECT_EQ(probes.signals()[1].name, "2/NotQ");
  // The panel lists them by the part's label, naming the pin when the part has two.
  EXPECT_EQ(probes.signals()[0].shown, "Bit 0 \xC2\xB7 Q");
  EXPECT_EQ(probes.signals()[1].shown, "Bit 0 \xC2\xB7 NotQ");
  probes.TogglePart(*jk);
  EXPECT_TRUE(probes.signals().empty());
  probes.TogglePart(*app.Component("3"));  // a lamp: its input
  ASSERT_EQ(probes.signals().size(), 1u);
  EXPECT_EQ(probes.signals()[0].name, "3/In");
  EXPECT_EQ(probes.signals()[0].shown, "Q0 (1)");
  probes.TogglePart(*app.Component("3"));
  EXPECT_TRUE(probes.signals().empty());

  app.Probe("0/Out");
  app.Frames(100);
  app.Probe("8/Q");
  app.Frames(60);
  std::ostringstream vcd;
  ASSERT_TRUE(probes.WriteVcd(vcd));
  const std::string text = vcd.str();
  // 8/Q joined 100 frames in: unknown at time 0, its level from when it joined.
  EXPECT_NE(text.find("$dumpvars\n0!\nx\"\n$end\n"), std::string::npos) << text;
  EXPECT_NE(text.find("#1666667\n0\"\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace tvx::testing
