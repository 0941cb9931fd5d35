#include "frontend/Run.h"

#include <functional>
#include <iostream>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include "frontend/Formats.h"
#include "frontend/FrontendError.h"
#include "frontend/ThrowawayMachine.h"
#include "frontend/decoder/StreamDecoder.h"
#include "platform/AgentLauncher.h"
#include "platform/FrontendHost.h"

namespace browse::frontend {
namespace {

namespace fs = std::filesystem;

// The machine folder the agent runs on; a throwaway machine lives as long as `throwaway`.
fs::path ChooseMachine(const Options& options, std::unique_ptr<ThrowawayMachine>& throwaway) {
    // On Windows the agent lists the IIS of the machine it runs on; there is no other to choose.
    if (!win::launcher::ListsMachineFolders()) {
        if (options.machine || options.config)
            throw FrontendError("--machine and --config list simulated machines, which only the Linux build has");
        return {};
    }
    if (options.config) {
        CheckConfigFile(*options.config);
        throwaway = std::make_unique<ThrowawayMachine>(*options.config);
        return throwaway->Dir();
    }
    const fs::path machine = options.machine.value_or(fs::path(BROWSEAGENT_DEMO_MACHINE));
    std::error_code error;
    if (!fs::is_directory(machine, error)) throw FrontendError("no machine folder at " + machine.string());
    return machine;
}

void CheckAgent(const fs::path& agent) {
    std::error_code error;
    if (!fs::is_regular_file(agent, error)) throw FrontendError("no agent program at " + agent.string());
}

int ExitCodeOf(const win::launcher::AgentOutcome& outcome) {
    if (outcome.killedBySignal) return 128 + *outcome.killedBySignal;
    return outcome.exitCode < 0 ? 1 : outcome.exitCode;
}

// The agent says nothing itself, so a person learns here why a listing is empty.
void NoteAgentEnd(const win::launcher::AgentOutcome& outcome) {
    if (outcome.killedBySignal) {
        std::cerr << "frontend: the agent was ended by signal " << *outcome.killedBySignal << '\n';
        return;
    }
    if (outcome.exitCode == 0) return;
    std::cerr << "frontend: the agent exited with code " << outcome.exitCode
              << (outcome.connected ? "" : ": another agent is running, or it could not open the pipe") << '\n';
}

void Show(const Options& options, const std::vector<DecodedRecord>& records, int exitCode) {
    switch (options.format) {
        case Format::Table:
            WriteTable(std::cout, records, options.appPools);
            break;
        case Format::Tree:
            WriteTree(std::cout, records, options.appPools);
            break;
        case Format::Json:
            WriteJson(std::cout, records, exitCode);
            break;
        case Format::Raw:  // streamed as it came
            break;
    }
}

// A throwaway machine is gone before anything is shown: a reader that stops reading our output (a pipe
// into `head`) can end this process while it writes, with no chance to clean up after that. A launch
// given `onBytes` passes the stream on as it comes instead.
win::launcher::AgentOutcome RunAgentOnMachine(const Options& options,
                                              std::function<void(std::string_view)> onBytes = {}) {
    std::unique_ptr<ThrowawayMachine> throwaway;
    win::launcher::AgentLaunch launch;
    launch.machineDir = ChooseMachine(options, throwaway).string();
    CheckAgent(options.agent);
    launch.agentPath = options.agent.string();
    if (options.appPools) launch.arguments.push_back("/AppPools");
    launch.onBytes = std::move(onBytes);
    return win::launcher::RunAgent(launch);
}

// The bytes of the pipe need no decoding, so they go out as they come: a hosting server's stream is a
// hundred megabytes, which this process then never holds, and its reader works while the agent does. A
// reader that goes away gets nothing more; the agent is still waited for and its machine removed.
int StreamRaw(const Options& options) {
    win::launcher::SetBinaryStandardOutput();
    win::launcher::KeepRunningWhenOutputCloses();
    const win::launcher::AgentOutcome outcome = RunAgentOnMachine(options, [](std::string_view bytes) {
        if (std::cout) std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size())).flush();
    });
    std::cout.flush();
    NoteAgentEnd(outcome);
    return ExitCodeOf(outcome);
}

}  // namespace

int Run(const Options& options) {
    if (options.format == Format::Raw) return StreamRaw(options);
    const win::launcher::AgentOutcome outcome = RunAgentOnMachine(options);
    const int exitCode = ExitCodeOf(outcome);
    Show(options, DecodeStream(outcome.bytes), exitCode);
    std::cout.flush();
    NoteAgentEnd(outcome);
    return exitCode;
}

}  // namespace browse::frontend
