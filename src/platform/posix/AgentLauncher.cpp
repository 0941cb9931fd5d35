// The FrontEnd's side of a run on the simulated machine: serve the pipe, start the agent on the
// machine, read the stream while the agent runs, and collect its exit status.
#include "platform/AgentLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/posix/PipeServer.h"

extern char** environ;

namespace win::launcher {
namespace {

constexpr char MachineVariable[] = "BROWSEAGENT_MACHINE";
constexpr int PollMs = 20;
constexpr std::size_t WideBufferBytes = 1 << 20;
constexpr std::chrono::milliseconds GatherPause{1};

bool NameIs(const std::string& entry, const std::string& name) {
    return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=';
}

// The agent's environment: ours, with the machine variable naming the launch's machine (or removed when
// it names none) and the launch's extra variables in place of ours of the same name.
std::vector<std::string> AgentEnvironment(const AgentLaunch& launch) {
    std::vector<std::pair<std::string, std::string>> set = launch.environment;
    if (!launch.machineDir.empty()) set.insert(set.begin(), {MachineVariable, launch.machineDir});
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string text(*entry);
        bool replaced = NameIs(text, MachineVariable);
        for (const auto& [name, value] : set) replaced = replaced || NameIs(text, name);
        if (!replaced) entries.push_back(text);
    }
    for (const auto& [name, value] : set) entries.push_back(name + "=" + value);
    return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The agent starts with the signal handling a new program has, whatever the frontend chose for itself
// (it lets a write to a reader that has gone fail instead of ending it).
class DefaultSignals {
public:
    DefaultSignals() {
        ::posix_spawnattr_init(&attributes_);
        sigset_t signals;
        ::sigemptyset(&signals);
        ::sigaddset(&signals, SIGPIPE);
        ::posix_spawnattr_setsigdefault(&attributes_, &signals);
        ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF);
    }
    ~DefaultSignals() { ::posix_spawnattr_destroy(&attributes_); }
    DefaultSignals(const DefaultSignals&) = delete;
    DefaultSignals& operator=(const DefaultSignals&) = delete;
    const posix_spawnattr_t* Get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

pid_t StartAgent(const AgentLaunch& launch) {
    std::vector<std::string> argv{launch.agentPath};
    argv.insert(argv.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<std::string> environment = AgentEnvironment(launch);
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> environmentPointers = Pointers(environment);
    const DefaultSignals signals;
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, launch.agentPath.c_str(), nullptr, signals.Get(), argvPointers.data(),
                                    environmentPointers.data());
    if (error != 0) throw std::runtime_error("cannot start " + launch.agentPath + ": " + std::strerror(error));
    return pid;
}

// Whether the agent has exited; when it has, its status is filled in.
bool Reap(pid_t pid, bool wait, AgentOutcome& outcome) {
    int status = 0;
    pid_t result;
    do {
        result = ::waitpid(pid, &status, wait ? 0 : WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result != pid) return false;
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.killedBySignal = WTERMSIG(status);
    return true;
}

size_t Remaining(const AgentLaunch& launch, const AgentOutcome& outcome) {
    if (!launch.closeAfterBytes) return static_cast<size_t>(-1);
    return *launch.closeAfterBytes > outcome.bytes.size() ? *launch.closeAfterBytes - outcome.bytes.size() : 0;
}

// One round of reading; the reader goes away once it has what the launch asked for.
void ReadOnce(posix::PipeServer& server, const AgentLaunch& launch, AgentOutcome& outcome, int timeoutMs) {
    const auto event = server.Read(outcome.bytes, Remaining(launch, outcome), timeoutMs);
    if (event == posix::PipeServer::Event::Data && launch.closeAfterBytes && Remaining(launch, outcome) == 0)
        server.Close();
}

// A reader that wants the whole stream takes what has arrived, then lets more gather before it looks
// again. The agent writes every record and separator on its own, hundreds of thousands of small writes
// for a large server; a reader woken by each of them would make each cost a switch between the two
// processes. The wide pipe buffer lets the agent go on writing meanwhile; once the reader finds the
// buffer half full it stops pausing, so it never holds the agent up.
void ReadGathered(posix::PipeServer& server, AgentOutcome& outcome, std::size_t bufferBytes, int timeoutMs) {
    const size_t before = outcome.bytes.size();
    if (server.Drain(outcome.bytes, timeoutMs) != posix::PipeServer::Event::Data) return;
    if (outcome.bytes.size() - before < bufferBytes / 2) std::this_thread::sleep_for(GatherPause);
}

// Passes on what has arrived to a launch that takes the stream as it comes.
void HandOver(const AgentLaunch& launch, AgentOutcome& outcome) {
    if (!launch.onBytes || outcome.bytes.empty()) return;
    launch.onBytes(outcome.bytes);
    outcome.bytes.clear();
}

}  // namespace

AgentOutcome RunAgent(const AgentLaunch& launch) {
    if (launch.onBytes && launch.closeAfterBytes)
        throw std::invalid_argument("a launch that hands the stream over keeps no count");
    std::unique_ptr<posix::PipeServer> server;
    if (launch.servePipe) {
        if (launch.machineDir.empty()) throw std::runtime_error("no machine folder to serve the pipe in");
        server = std::make_unique<posix::PipeServer>(launch.machineDir, launch.pipeName);
    }
    AgentOutcome outcome;
    // A launch that closes the pipe at some byte reads as the bytes come, so that the agent meets the
    // closed pipe where the launch says.
    const bool gather = server && !launch.closeAfterBytes;
    const std::size_t bufferBytes = gather ? server->Widen(WideBufferBytes) : 0;
    const pid_t pid = StartAgent(launch);
    bool exited = false;
    while (!exited) {
        const bool reading = server && server->IsOpen() && !server->Ended();
        if (reading && gather) ReadGathered(*server, outcome, bufferBytes, PollMs);
        if (reading && !gather) ReadOnce(*server, launch, outcome, PollMs);
        HandOver(launch, outcome);
        exited = Reap(pid, !reading, outcome);
    }
    // What the agent wrote before it exited is still in the pipe. Once it is gone nothing can keep the
    // stream open, unless something it started holds it: then what has arrived is all we wait for.
    while (server && server->IsOpen() && !server->Ended()) {
        const size_t before = outcome.bytes.size();
        ReadOnce(*server, launch, outcome, 0);
        if (outcome.bytes.size() == before && !server->Ended()) break;
        HandOver(launch, outcome);
    }
    HandOver(launch, outcome);
    outcome.connected = server && server->Connected();
    return outcome;
}

}  // namespace win::launcher
