// The line that says why a listing shows nothing, when the agent ran to its end (exit code 0) and wrote
// nothing: the agent itself says nothing, so the frontend asks the diagnosis every FrontEnd shares.
#pragma once

#include <string>

#include "frontend/MachineChoice.h"
#include "frontend/Options.h"
#include "platform/frontend/AgentLauncher.h"

namespace browse::frontend {

// "frontend: nothing listed: <cause>\n", or empty when the listing is not empty, the agent did not run
// to its end, or nothing explains it.
std::string EmptyListingNote(const ChosenMachine& machine, const Options& options,
                             const win::launcher::AgentOutcome& outcome, bool wroteNothing);

}  // namespace browse::frontend
