// One listing: choose the machine, start the agent on it through the pipe, show what it wrote.
#pragma once

#include "frontend/Options.h"

namespace browse::frontend {

// The agent's exit code, or 128 plus the signal that ended it. Raises FrontendError, StreamDecodeError
// or the launcher's std::runtime_error for the frontend's own failures.
int Run(const Options& options);

}  // namespace browse::frontend
