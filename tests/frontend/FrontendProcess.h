// Runs the built frontend as a user would, and gives a test a simulated machine of its own on which
// the fake agent does what the test tells it.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/TempMachine.h"

namespace frontendtest {

struct Finished {
    int exitCode = -1;
    std::string out;  // everything on stdout, byte for byte
    std::string err;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// Every process a test starts is ended within this many seconds, hung or not.
inline constexpr int ProcessLimitSeconds = 120;

// Runs the frontend with these arguments (and these extra environment variables), stdin empty.
Finished RunFrontend(const std::vector<std::string>& arguments, const Environment& environment = {});

// The same with stdout piped into a shell command (which sees it instead of `out`), such as a reader
// that goes away early; the exit code is the command's.
Finished RunFrontendInto(const std::string& reader, const std::vector<std::string>& arguments,
                         const Environment& environment = {});

// Runs a bash script, for scenarios of several processes: frontends at once, a signal to one. The script
// finds in its environment FRONTEND, AGENT (the real one) and FAKE_AGENT, and `environment`; it may call
// `wait_for FILE`, which waits at most 20 s for FILE to appear (status 1 if it does not), and
// `wait_gone PID`, which waits at most 20 s for the process to end. Whatever it started ends with it.
Finished RunScript(const std::string& script, const Environment& environment = {});

// Whether the tests run as root, who reads and enters whatever the modes say and can act as another user.
bool RunsAsRoot();

// `text` quoted for the shell.
std::string Quoted(const std::string& text);

std::string FakeAgentExe();

std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);

// A fresh folder, removed with the object: a machine folder serves as any scratch folder.
using TempFolder = testsupport::TempMachine;

// A machine with no IIS of its own, where the fake agent finds its orders in fake_agent/.
class FakeMachine {
public:
    FakeMachine();
    const std::filesystem::path& Dir() const { return folder_.Path(); }
    std::filesystem::path Control() const { return Dir() / "fake_agent"; }
    // Orders: the bytes to write, the exit code, or to write nothing and never open the pipe.
    void Stream(const std::string& bytes) const;
    void ExitCode(int code) const;
    void NoPipe() const;
    void Abort() const;
    // Present orders: end by this signal after writing; stay after writing until released (Release);
    // connect only once the gate is opened (OpenGate); retry while the pipe is busy.
    void Signal(int signal) const;
    void Hold() const;
    void Release() const;
    void Gate() const;
    void OpenGate() const;
    void RetryWhileBusy() const;
    // What the fake agent saw: its arguments, one a line; empty when it never ran.
    std::string Arguments() const;
    bool AgentRan() const;
    // The frontend arguments that list this machine through the fake agent.
    std::vector<std::string> Listing(std::vector<std::string> more) const;

private:
    TempFolder folder_;
};

}  // namespace frontendtest
