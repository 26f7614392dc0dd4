// tronivex-sim: runs a project file headless, as the workspace would, and reports
// pin levels. See kSimUsage for the options.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "cli/sim_options.h"
#include "cli/sim_run.h"

int main(int argc, char** argv) {
  std::string error;
  std::optional<tvx::cli::SimOptions> options = tvx::cli::ParseSimOptions(argc, argv, error);
  if (!options) {
    std::cerr << "tronivex-sim: " << error << '\n' << tvx::cli::kSimUsage;
    return 2;
  }
  options->abandonSceneAtExit = true;  // this process ends with the run
  int status = 0;
  if (options->help) std::cout << tvx::cli::kSimUsage;
  else status = tvx::cli::RunSim(*options, std::cout, std::cerr);
  // Output that never reached its file (a full disk) is a failure, not a success.
  errno = 0;
  const bool written = std::cout.flush() && std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (status == 0 && !written) {
    std::cerr << "tronivex-sim: cannot write the output" << (errno != 0 ? std::string(": ") + std::strerror(errno) : "")
              << '\n';
    return 1;
  }
  return status;
}
