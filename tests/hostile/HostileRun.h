// The real agent on a throwaway machine with IIS 10.0, started the way the FrontEnd starts it, and its
// stream decoded as a FrontEnd decodes it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontend/decoder/StreamDecoder.h"
#include "platform/frontend/AgentLauncher.h"
#include "support/ConfigText.h"
#include "support/ListingMode.h"
#include "support/Paths.h"
#include "support/TempMachine.h"

namespace hostile {

using browse::frontend::DecodedRecord;

using Mode = testsupport::ListingMode;

struct AgentRun {
    win::launcher::AgentOutcome outcome;
    std::optional<std::vector<DecodedRecord>> records;  // none when the stream does not decode
    std::string decodeError;
};

inline win::launcher::AgentLaunch LaunchOn(const testsupport::TempMachine& machine, Mode mode) {
    win::launcher::AgentLaunch launch;
    launch.agentPath = testpaths::AgentExe();
    launch.machineDir = machine.Dir();
    launch.arguments = testsupport::AgentArguments(mode);
    return launch;
}

inline AgentRun Decoded(win::launcher::AgentOutcome outcome) {
    AgentRun run{std::move(outcome), std::nullopt, {}};
    try {
        run.records = browse::frontend::DecodeStream(run.outcome.bytes);
    } catch (const browse::frontend::StreamDecodeError& error) {
        run.decodeError = error.what();
    }
    return run;
}

inline AgentRun RunAgent(const testsupport::TempMachine& machine, Mode mode) {
    return Decoded(win::launcher::RunAgent(LaunchOn(machine, mode)));
}

// A machine with IIS 10.0 installed and `config` as its configuration file.
inline void InstallIis(const testsupport::TempMachine& machine, std::string_view config) {
    machine.InstallIis(10, 0);
    machine.WriteConfig(config);
}

}  // namespace hostile
