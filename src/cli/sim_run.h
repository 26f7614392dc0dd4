#pragma once
// One run of tronivex-sim: load the project as the app does, run the frames with
// the actions at their frames, report probes, traces and the VCD file, save.
#include <iosfwd>

#include "cli/sim_options.h"

namespace tvx::cli {

// Exit status: 0 ok, 1 the project could not be loaded or saved (or an output file
// not written), 2 an action or probe that names nothing. Probes and traces go to
// `out`, the one-line reasons to `err`.
int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tvx::cli
