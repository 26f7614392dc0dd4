#pragma once
// The command line of tronivex-sim.
#include <optional>
#include <string>
#include <vector>

namespace tvx::cli {

struct FrameAction {
  enum class Kind { Mode, Pause, Resume, Press, Tap };
  Kind kind;
  long frame = 0;       // 1 = the first frame after loading
  std::string target;   // Press: component; Tap: component/pin; Mode: the mode text
  bool noneMode = false;  // Mode: "none", no mode at all
};

struct SimOptions {
  std::string projectFile;
  long frames = 60;
  double dt = 0.016666667;
  double fixedDt = 0.02;
  std::string dataDir;  // empty: a fresh temporary directory
  std::vector<FrameAction> actions;  // in command-line order
  std::vector<std::string> probes;   // "component/pin", in the order given
  bool trace = false;
  std::string vcdFile;
  bool save = false;
  bool log = false;
  bool help = false;  // --help or -h: print kSimUsage to stdout, run nothing
  // Not an option: the program's main sets it, as its process ends with the run.
  // The loaded scene is then left to the process's end (Runtime::AbandonSceneAtExit)
  // instead of freed, which changes nothing the run writes.
  bool abandonSceneAtExit = false;
};

// Parses argv; on bad usage returns none and sets `error` to one line saying why.
std::optional<SimOptions> ParseSimOptions(int argc, const char* const* argv, std::string& error);

extern const char* const kSimUsage;

}  // namespace tvx::cli
