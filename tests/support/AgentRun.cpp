#include "support/AgentRun.h"

#include <utility>

#include "frontend/decoder/StreamDecoder.h"
#include "support/Paths.h"

namespace testsupport {

win::launcher::AgentLaunch LaunchOn(const TempMachine& machine, ListingMode mode) {
    win::launcher::AgentLaunch launch;
    launch.agentPath = testpaths::AgentExe();
    launch.machineDir = machine.Dir();
    launch.arguments = AgentArguments(mode);
    return launch;
}

AgentRun Decoded(win::launcher::AgentOutcome outcome) {
    AgentRun run{std::move(outcome), std::nullopt, {}};
    try {
        run.records = browse::frontend::DecodeStream(run.outcome.bytes);
    } catch (const browse::frontend::StreamDecodeError& error) {
        run.decodeError = error.what();
    }
    return run;
}

AgentRun RunAgent(const TempMachine& machine, ListingMode mode) {
    return Decoded(win::launcher::RunAgent(LaunchOn(machine, mode)));
}

}  // namespace testsupport
