// The real agent on a throwaway machine, started the way the FrontEnd starts it, and its stream decoded
// as a FrontEnd decodes it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontend/decoder/DecodedRecord.h"
#include "platform/frontend/AgentLauncher.h"
#include "support/ListingMode.h"
#include "support/TempMachine.h"

namespace testsupport {

struct AgentRun {
    win::launcher::AgentOutcome outcome;  // the exit code, whether it connected, the stream's bytes
    std::optional<std::vector<browse::frontend::DecodedRecord>> records;  // none when the stream does not decode
    std::string decodeError;
};

// How the FrontEnd starts the agent on `machine` to list `mode`.
win::launcher::AgentLaunch LaunchOn(const TempMachine& machine, ListingMode mode);
// The run of an agent that was started some other way.
AgentRun Decoded(win::launcher::AgentOutcome outcome);
AgentRun RunAgent(const TempMachine& machine, ListingMode mode);

}  // namespace testsupport
