// The FrontEnd's side of a run on Windows: create the first instance of the named pipe, open to this user,
// SYSTEM and the Administrators only, start the agent for this machine in a job that ends with the
// FrontEnd (elevated through the consent prompt when the launch asks), accept the agent's connection (and
// no other client's) within the connection wait, read the stream while the agent runs, and collect its
// exit code.
#include "platform/frontend/AgentLauncher.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/CommandLineText.h"
#include "platform/Utf.h"
#include "platform/frontend/AgentChoice.h"
#include "platform/frontend/Elevation.h"
#include "platform/frontend/windows/PipeSecurity.h"
#include "platform/windows/SystemHeaders.h"

// After windows.h, whose declarations it needs.
#include <shellapi.h>

namespace win::launcher {
namespace {

constexpr DWORD PollMs = 20;
constexpr DWORD EndGraceMs = 2000;
// Exit codes from this value up are exception statuses: the process crashed or was ended that way.
constexpr DWORD FirstErrorStatus = 0xC0000000;

struct OwnedHandle {
    HANDLE handle = nullptr;
    OwnedHandle() = default;
    explicit OwnedHandle(HANDLE h) : handle(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    OwnedHandle(OwnedHandle&& other) noexcept : handle(other.Release()) {}
    OwnedHandle& operator=(OwnedHandle&&) = delete;
    OwnedHandle(const OwnedHandle&) = delete;
    ~OwnedHandle() { Close(); }
    HANDLE Release() {
        HANDLE out = handle;
        handle = nullptr;
        return out;
    }
    void Close() {
        if (handle != nullptr) ::CloseHandle(handle);
        handle = nullptr;
    }
};

std::wstring ToWide(const std::string& text) {
    const std::u16string wide = Utf8ToUtf16(text);
    return std::wstring(wide.begin(), wide.end());
}

std::wstring PipePath(const std::u16string& name) {
    return L"\\\\.\\pipe\\" + std::wstring(name.begin(), name.end());
}

bool StopRequested(const AgentLaunch& launch) {
    return launch.stopRequested && launch.stopRequested();
}

// The words quoted so that the agent's command line splits back into them.
std::wstring CommandLine(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::u16string> argv;
    if (!program.empty()) argv.push_back(Utf8ToUtf16(program));
    for (const std::string& argument : arguments) argv.push_back(Utf8ToUtf16(argument));
    const std::u16string line = JoinCommandLine(argv);
    return std::wstring(line.begin(), line.end());
}

// The agent as a process of ours, suspended until it is in the job.
PROCESS_INFORMATION StartSuspended(const std::string& agent, const AgentLaunch& launch) {
    std::wstring commandLine = CommandLine(agent, launch.arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW | CREATE_SUSPENDED,
                          nullptr, nullptr, &startup, &process))
        throw std::runtime_error("cannot start the agent " + agent + " (error " + std::to_string(::GetLastError()) +
                                 ")");
    return process;
}

// The agent started through the shell's "runas" verb: the consent prompt (an administrator's), or the
// prompt for an administrator's credentials (a standard user's), then the agent elevated, hidden.
HANDLE StartElevated(const std::string& agent, const AgentLaunch& launch) {
    const std::wstring file = ToWide(agent);
    const std::wstring parameters = CommandLine("", launch.arguments);
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof execute;
    execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    // The prompt comes up in front of the window the user is looking at (the installer's dialog, which
    // belongs to another process than a custom action's); without an owner it may only flash on the
    // taskbar while the dialog waits.
    execute.hwnd = ::GetForegroundWindow();
    execute.lpVerb = L"runas";
    execute.lpFile = file.c_str();
    execute.lpParameters = parameters.c_str();
    execute.nShow = SW_HIDE;
    if (::ShellExecuteExW(&execute) && execute.hProcess != nullptr) return execute.hProcess;
    const DWORD error = ::GetLastError();
    if (error == ERROR_CANCELLED) throw ElevationDeclined();
    throw std::runtime_error("cannot start the agent " + agent + " as an administrator (error " +
                             std::to_string(error) + ")");
}

// Only the first instance of the name is ours to create: while another FrontEnd serves the pipe the
// creation fails, and this one waits its turn for as long as the launch allows. Clients on other machines
// are refused: the agent connects locally.
OwnedHandle CreatePipeServer(const AgentLaunch& launch, std::chrono::steady_clock::time_point deadline) {
    const std::wstring path = PipePath(launch.pipeName);
    windows::PipeSecurity security;
    for (;;) {
        OwnedHandle pipe(
            ::CreateNamedPipeW(path.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                               PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
                               64 * 1024, 0, security.Attributes()));
        if (pipe.handle != nullptr) return pipe;
        const DWORD error = ::GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_PIPE_BUSY)
            throw std::runtime_error("cannot create the named pipe (error " + std::to_string(error) + ")");
        if (StopRequested(launch)) throw RunStopped();
        if (std::chrono::steady_clock::now() >= deadline)
            throw MachineBusy("machine busy: another FrontEnd serves the pipe " +
                              std::string(path.begin(), path.end()) + " (waited " + WaitText(launch.busyWait) + ")");
        ::Sleep(PollMs);
    }
}

// An agent whose FrontEnd was ended (its job may outlive it where jobs do not nest) holds its instance
// event while it runs, and a new agent would exit at once: the machine is busy until the event has gone.
void WaitWhileAnEarlierAgentRuns(const AgentLaunch& launch, std::chrono::steady_clock::time_point deadline) {
    const std::wstring name(launch.busyEvent.begin(), launch.busyEvent.end());
    for (;;) {
        OwnedHandle event(::OpenEventW(SYNCHRONIZE, FALSE, name.c_str()));
        if (event.handle == nullptr) return;
        if (StopRequested(launch)) throw RunStopped();
        if (std::chrono::steady_clock::now() >= deadline)
            throw MachineBusy("machine busy: an agent started earlier still runs (its event " +
                              std::string(name.begin(), name.end()) + " exists; waited " + WaitText(launch.busyWait) +
                              ")");
        ::Sleep(PollMs);
    }
}

// The agent's process, in a job that is ended when the last handle to it closes: the agent and what it
// starts go with the FrontEnd however it ends (Ctrl+C, a crash). A FrontEnd that runs in a job of its
// own on a system without nested jobs starts the agent without one, and an elevated agent started by a
// FrontEnd that is not elevated runs without one too.
class AgentProcess {
public:
    explicit AgentProcess(const AgentLaunch& launch)
        : job_(::CreateJobObjectW(nullptr, nullptr)),
          started_(std::chrono::steady_clock::now()),
          agent_(ChooseAgent(launch.agentPath, ThirtyTwoBitOn64BitWindows())) {
        EndJobWithItsLastHandle();
        for (const auto& [name, value] : launch.environment)
            ::SetEnvironmentVariableW(ToWide(name).c_str(), ToWide(value).c_str());
        if (launch.throughShell || (launch.elevate && !ProcessIsElevated())) {
            process_.handle = StartElevated(agent_, launch);
            id_ = ::GetProcessId(process_.handle);
            if (job_.handle != nullptr && !::AssignProcessToJobObject(job_.handle, process_.handle)) job_.Close();
            return;
        }
        const PROCESS_INFORMATION process = StartSuspended(agent_, launch);
        process_.handle = process.hProcess;
        id_ = process.dwProcessId;
        if (job_.handle != nullptr && !::AssignProcessToJobObject(job_.handle, process_.handle)) job_.Close();
        ::ResumeThread(process.hThread);
        ::CloseHandle(process.hThread);
    }
    AgentProcess(const AgentProcess&) = delete;
    AgentProcess& operator=(const AgentProcess&) = delete;
    ~AgentProcess() {
        if (!Exited()) {
            End();
            return;
        }
        // An agent that ended by itself takes nothing with it, as on POSIX, where only a run given up
        // ends the agent's process group. Under Wine the agent's first window starts the desktop
        // process that every later program of the prefix shares: ended with the job, each later
        // program would wait seconds for a new one.
        LeaveRunningWithTheLastHandle();
    }

    HANDLE Handle() const { return process_.handle; }
    const std::string& Program() const { return agent_; }
    // Until then the agent may connect; an agent that has not by then is given up on.
    std::chrono::steady_clock::time_point ConnectDeadline(const AgentLaunch& launch) const {
        return started_ + launch.connectWait;
    }
    bool Exited() const { return ::WaitForSingleObject(process_.handle, 0) == WAIT_OBJECT_0; }

    // The agent itself, or a process it started.
    bool Owns(DWORD clientId) const {
        if (clientId == id_) return true;
        if (job_.handle == nullptr) return false;
        OwnedHandle client(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, clientId));
        BOOL inJob = FALSE;
        return client.handle != nullptr && ::IsProcessInJob(client.handle, job_.handle, &inJob) && inJob;
    }

    // Waits for the agent to exit, asking the launch between short waits whether to stop.
    void WaitForExit(const AgentLaunch& launch) {
        while (::WaitForSingleObject(process_.handle, PollMs) == WAIT_TIMEOUT)
            if (StopRequested(launch)) throw RunStopped();
    }

    void End() {
        if (job_.handle != nullptr) ::TerminateJobObject(job_.handle, 1);
        ::TerminateProcess(process_.handle, 1);
        ::WaitForSingleObject(process_.handle, EndGraceMs);
    }

    void Fill(AgentOutcome& outcome) const {
        DWORD code = 0;
        if (!::GetExitCodeProcess(process_.handle, &code)) return;
        outcome.exitCode = static_cast<int>(code);
        outcome.endedAbnormally = code >= FirstErrorStatus;
    }

private:
    void EndJobWithItsLastHandle() {
        if (job_.handle == nullptr) return;
        if (!SetJobLimits(JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE)) job_.Close();
    }

    void LeaveRunningWithTheLastHandle() {
        if (job_.handle != nullptr) SetJobLimits(0);
    }

    bool SetJobLimits(DWORD flags) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = flags;
        return ::SetInformationJobObject(job_.handle, JobObjectExtendedLimitInformation, &limits, sizeof(limits)) !=
               FALSE;
    }

    OwnedHandle job_;
    OwnedHandle process_;
    std::chrono::steady_clock::time_point started_;
    std::string agent_;
    DWORD id_ = 0;
};

[[noreturn]] void GiveUp(AgentProcess& agent, const AgentLaunch& launch) {
    agent.End();
    throw AgentSilent(agent.Program(), launch.connectWait);
}

// An overlapped operation on the pipe is never left running when its wait is given up: cancelled and
// waited for, since the system writes into the OVERLAPPED and the buffer until it is done.
void Abandon(HANDLE pipe, OVERLAPPED& overlapped) {
    ::CancelIo(pipe);
    DWORD ignored = 0;
    ::GetOverlappedResult(pipe, &overlapped, &ignored, TRUE);
}

// Waits until a client connects (true) or the agent exits first (false). Gives the agent up once its
// connection wait is over.
bool WaitForClient(HANDLE pipe, AgentProcess& agent, const AgentLaunch& launch) {
    OwnedHandle connected(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    OVERLAPPED overlapped{};
    overlapped.hEvent = connected.handle;
    if (::ConnectNamedPipe(pipe, &overlapped)) return true;
    const DWORD error = ::GetLastError();
    // A client that came before the call is connected, one that has already closed its end as well: what
    // it wrote can still be read.
    if (error == ERROR_PIPE_CONNECTED || error == ERROR_NO_DATA) return true;
    if (error != ERROR_IO_PENDING) return false;
    HANDLE waits[] = {connected.handle, agent.Handle()};
    for (;;) {
        const DWORD woken = ::WaitForMultipleObjects(2, waits, FALSE, PollMs);
        DWORD ignored = 0;
        if (woken == WAIT_OBJECT_0) return ::GetOverlappedResult(pipe, &overlapped, &ignored, FALSE) != FALSE;
        if (woken == WAIT_TIMEOUT) {
            const bool stop = StopRequested(launch);
            const bool silent = std::chrono::steady_clock::now() >= agent.ConnectDeadline(launch);
            if (!stop && !silent) continue;
            Abandon(pipe, overlapped);
            if (stop) throw RunStopped();
            GiveUp(agent, launch);
        }
        Abandon(pipe, overlapped);
        return ::GetOverlappedResult(pipe, &overlapped, &ignored, FALSE) != FALSE;
    }
}

// One read of what has arrived; false at the end of the agent's stream: its end of the pipe has closed,
// or the agent has exited and nothing more has come (something it started may still hold the pipe).
bool ReadSome(HANDLE pipe, HANDLE done, const AgentProcess& agent, const AgentLaunch& launch, char* buffer, DWORD size,
              DWORD& read) {
    OVERLAPPED overlapped{};
    overlapped.hEvent = done;
    read = 0;
    if (::ReadFile(pipe, buffer, size, &read, &overlapped)) return true;
    if (::GetLastError() != ERROR_IO_PENDING) return false;
    HANDLE waits[] = {done, agent.Handle()};
    for (;;) {
        const DWORD woken = ::WaitForMultipleObjects(2, waits, FALSE, PollMs);
        if (woken == WAIT_OBJECT_0) return ::GetOverlappedResult(pipe, &overlapped, &read, FALSE) != FALSE;
        if (woken == WAIT_TIMEOUT && !StopRequested(launch)) continue;
        // The agent's writes were all done when it exited: a read that has not completed by now waits for
        // nothing of the agent's.
        if (woken != WAIT_TIMEOUT && ::WaitForSingleObject(done, 0) == WAIT_OBJECT_0)
            return ::GetOverlappedResult(pipe, &overlapped, &read, FALSE) != FALSE;
        Abandon(pipe, overlapped);
        if (woken == WAIT_TIMEOUT) throw RunStopped();
        return false;
    }
}

void ReadAgentStream(HANDLE pipe, const AgentProcess& agent, const AgentLaunch& launch, AgentOutcome& outcome) {
    OwnedHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        DWORD wanted = static_cast<DWORD>(buffer.size());
        if (launch.closeAfterBytes) {
            if (outcome.bytes.size() >= *launch.closeAfterBytes) return;
            wanted = static_cast<DWORD>(std::min<std::size_t>(wanted, *launch.closeAfterBytes - outcome.bytes.size()));
        }
        DWORD read = 0;
        if (!ReadSome(pipe, done.handle, agent, launch, buffer.data(), wanted, read)) return;
        if (launch.onBytes)
            launch.onBytes(std::string_view(buffer.data(), read));
        else
            outcome.bytes.append(buffer.data(), read);
    }
}

// Clients come one at a time to the one instance. Another process that connects before the agent is
// disconnected at once, and what it wrote goes with it; the agent may connect after it.
void ServeAgent(HANDLE pipe, AgentProcess& agent, const AgentLaunch& launch, AgentOutcome& outcome) {
    while (WaitForClient(pipe, agent, launch)) {
        DWORD client = 0;
        // Where the system cannot name the client, it is taken for the agent, as it always was.
        if (!::GetNamedPipeClientProcessId(pipe, &client) || agent.Owns(client)) {
            outcome.connected = true;
            ReadAgentStream(pipe, agent, launch, outcome);
            return;
        }
        ::DisconnectNamedPipe(pipe);
    }
}

}  // namespace

AgentOutcome RunAgent(const AgentLaunch& launch) {
    if (launch.onBytes && launch.closeAfterBytes)
        throw std::invalid_argument("a launch that hands the stream over keeps no count");
    AgentOutcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + launch.busyWait;
    OwnedHandle pipe(launch.servePipe ? CreatePipeServer(launch, deadline).Release() : nullptr);
    if (pipe.handle != nullptr && !launch.busyEvent.empty()) WaitWhileAnEarlierAgentRuns(launch, deadline);
    AgentProcess agent(launch);
    if (pipe.handle != nullptr) {
        ServeAgent(pipe.handle, agent, launch, outcome);
        pipe.Close();
    }
    agent.WaitForExit(launch);
    agent.Fill(outcome);
    return outcome;
}

}  // namespace win::launcher
