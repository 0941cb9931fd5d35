// One listing: choose the machine, start the agent on it through the pipe, show what it wrote.
#pragma once

#include "frontend/Options.h"
#include "frontend/Output.h"

namespace browse::frontend {

// The exit code: the agent's, 128 plus the signal that ended it, or 2 for a stream that does not decode.
// Raises FrontendError (a failure of the frontend's own, output that cannot be written included),
// Interrupted, or the launcher's std::runtime_error (MachineBusy among them). Whatever it made is gone
// once it has returned or raised.
int Run(const Options& options, StandardOutput& out);

}  // namespace browse::frontend
