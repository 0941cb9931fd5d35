// A process that writes to pipes: the agent to the FrontEnd's, the frontend to whatever reads its output.
#pragma once

namespace win::posix {

// A write to a pipe whose reader has gone fails with an error code (EPIPE) instead of ending the
// process. Once for the process; safe to call again.
void IgnoreBrokenPipeSignal();

}  // namespace win::posix
