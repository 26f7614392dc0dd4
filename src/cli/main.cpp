// tronivex-sim: runs a project file headless, as the workspace would, and reports
// pin levels. See kSimUsage for the options.
#include <iostream>
#include <string>

#include "cli/sim_options.h"
#include "cli/sim_run.h"

int main(int argc, char** argv) {
  std::string error;
  const std::optional<tvx::cli::SimOptions> options = tvx::cli::ParseSimOptions(argc, argv, error);
  if (!options) {
    std::cerr << "tronivex-sim: " << error << '\n' << tvx::cli::kSimUsage;
    return 2;
  }
  return tvx::cli::RunSim(*options, std::cout, std::cerr);
}
