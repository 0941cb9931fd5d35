// The FrontEnd's side of a run: serve the named pipe, start the agent, read the stream to its end and
// wait for the exit code. Used by the frontend tool and by the tests; not by the agent.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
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
    // How long to wait while another FrontEnd serves the pipe (on the simulated machine: lists the same
    // machine) before giving up with MachineBusy.
    std::chrono::milliseconds busyWait{0};
    // The agent's single-instance event. While it exists (an agent started earlier, whose FrontEnd was
    // killed, still runs) a new agent would exit at once: the machine is busy, and the launch waits for it
    // as for another FrontEnd, within the same busyWait. Empty: not waited for.
    std::u16string busyEvent;
    // Asked between short waits; once it answers true the agent is ended and RunAgent raises RunStopped.
    std::function<bool()> stopRequested;
};

struct AgentOutcome {
    int exitCode = -1;                  // the agent's exit code; -1 when it did not exit normally
    std::optional<int> killedBySignal;  // POSIX: the signal that ended the agent
    bool endedAbnormally = false;       // by a signal (POSIX) or a fatal exception status (Windows)
    std::string bytes;                  // the agent's stream, unless the launch took it as it came
    bool connected = false;             // the agent opened the pipe
};

// Another FrontEnd kept the pipe for longer than the launch would wait. what() starts "machine busy".
class MachineBusy : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The launch's stopRequested answered true: the agent has been ended and the pipe released.
class RunStopped : public std::runtime_error {
public:
    RunStopped() : std::runtime_error("the run was stopped") {}
};

// The stream is the agent's own connection to the pipe and nothing else: a client that connects before
// it is disconnected and what it wrote is dropped. Reading goes on until the agent has exited and the
// pipe is drained. Raises std::runtime_error with a one-line reason when the pipe cannot be served or the
// agent cannot be started. Never hangs: it returns once the agent has exited and the stream is drained.
AgentOutcome RunAgent(const AgentLaunch& launch);

}  // namespace win::launcher
