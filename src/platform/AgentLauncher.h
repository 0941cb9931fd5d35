// The FrontEnd's side of a run: serve the named pipe, start the agent, read the stream to its end and
// wait for the exit code. Used by the frontend tool and by the tests; not by the agent.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win::launcher {

struct AgentLaunch {
    std::string agentPath;               // the BrowseAgent executable
    std::vector<std::string> arguments;  // e.g. {"/AppPools"}
    std::string machineDir;              // POSIX: the simulated machine folder (BROWSEAGENT_MACHINE)
    std::u16string pipeName = u"__BrowseIIsPipe__";
    bool servePipe = true;                       // false: start the agent with no pipe server present
    std::optional<std::size_t> closeAfterBytes;  // the reader goes away once it has read this many bytes
    std::vector<std::pair<std::string, std::string>> environment;  // extra variables for the agent
    // When set, the stream is handed over as it arrives instead of being kept in the outcome, so that a
    // hosting server's hundred megabytes are neither held nor passed on only once the agent has ended.
    // Not with closeAfterBytes, which counts what the outcome keeps.
    std::function<void(std::string_view)> onBytes;
};

struct AgentOutcome {
    int exitCode = -1;                  // the agent's exit code; -1 when it did not exit normally
    std::optional<int> killedBySignal;  // POSIX: the signal that ended the agent
    std::string bytes;                  // everything read from the pipe, unless the launch took it as it came
    bool connected = false;             // the agent opened the pipe
};

// Raises std::runtime_error with a one-line reason when the pipe cannot be served or the agent cannot
// be started. Never hangs: it returns once the agent has exited and the stream is drained.
AgentOutcome RunAgent(const AgentLaunch& launch);

}  // namespace win::launcher
