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

// How long a served agent may take to connect to the pipe before it is given up on. BrowseAgent opens the
// pipe before it reads anything of IIS, so this is the time a program takes to start: well under a
// second, some seconds on a loaded machine, when a virus scanner looks at a program just written to the
// temporary folder, or under emulation (a 32-bit Wine process under qemu-user takes about 5 s). Six
// times the slowest start seen: a program that has neither connected nor exited by then is no agent that
// will (`frontend.exe --agent cmd.exe`).
inline constexpr std::chrono::seconds kAgentConnectWait{30};

struct AgentLaunch {
    std::string agentPath;               // the BrowseAgent executable
    std::vector<std::string> arguments;  // e.g. {"/AppPools"}
    std::string machineDir;              // POSIX: the simulated machine folder (BROWSEAGENT_MACHINE)
    std::u16string pipeName = u"__BrowseIIsPipe__";
    bool servePipe = true;                       // false: start the agent with no pipe server present
    std::optional<std::size_t> closeAfterBytes;  // the reader goes away once it has read this many bytes
    // Extra variables for the agent. Windows gives an agent started elevated through the consent prompt
    // the environment of its user, not this process's: they reach it only where no prompt is involved.
    std::vector<std::pair<std::string, std::string>> environment;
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
    // An agent served the pipe that has neither connected nor exited within this time is ended, with what
    // it started, and RunAgent raises AgentSilent.
    std::chrono::milliseconds connectWait = kAgentConnectWait;
    // Start the agent elevated, through the consent prompt, when this process is not elevated
    // (Elevation.h); RunAgent raises ElevationDeclined when the prompt is declined. An agent started so is
    // still the only client the pipe accepts, but it runs outside this process's job (an elevated process
    // cannot be put into the job of a process that is not, nor ended by it): it ends by itself once the
    // pipe has gone.
    bool elevate = false;
    // Start the agent through the consent prompt's way (the shell's "runas" verb) even where this process
    // is elevated: the check of that way under Wine, whose processes are all elevated.
    bool throughShell = false;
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

// A wait as the launch's messages say it: "30 s", "0.5 s" (to the tenth).
std::string WaitText(std::chrono::milliseconds wait);

// A served agent that neither connected to the pipe nor exited within the launch's connectWait; it has
// been ended. what() is one line.
class AgentSilent : public std::runtime_error {
public:
    AgentSilent(const std::string& agent, std::chrono::milliseconds connectWait);
};

// The launch's stopRequested answered true: the agent has been ended and the pipe released.
class RunStopped : public std::runtime_error {
public:
    RunStopped() : std::runtime_error("the run was stopped") {}
};

// The stream is the agent's own connection to the pipe and nothing else: a client that connects before
// it is disconnected and what it wrote is dropped. Reading goes on until the agent has exited and the
// pipe is drained. The agent started is the one for this machine (AgentChoice.h: on 64-bit Windows the
// 64-bit agent beside a 32-bit one). Raises std::runtime_error with a one-line reason when the pipe cannot
// be served or the agent cannot be started (WrongAgentForMachine, ElevationDeclined among them), and
// AgentSilent for an agent that never connected. Never hangs: it returns once the agent has exited and the stream is
// drained.
AgentOutcome RunAgent(const AgentLaunch& launch);

}  // namespace win::launcher
