#include "frontend/FrontendProcess.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/Paths.h"

namespace frontendtest {
namespace {

namespace fs = std::filesystem;

// Bounds a command: TERM after the limit, KILL a few seconds later.
std::string Bounded(const std::string& command) {
    return "timeout -k 5 " + std::to_string(ProcessLimitSeconds) + " " + command;
}

constexpr char ScriptHelpers[] = R"(
wait_for() {
    local i
    for i in $(seq 2000); do [ -e "$1" ] && return 0; sleep 0.01; done
    return 1
}
wait_gone() {
    local i
    for i in $(seq 2000); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.01; done
    return 1
}
trap 'kill $(jobs -p) 2>/dev/null' EXIT
)";

}  // namespace

bool RunsAsRoot() {
    return RunScript("id -u").out == "0\n";
}

// Single quotes keep every byte as it is in the shell; a quote itself is closed, escaped and reopened.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string ReadFileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string FakeAgentExe() {
    return testpaths::FakeAgentExe();
}

Finished RunFrontend(const std::vector<std::string>& arguments, const Environment& environment) {
    return RunFrontendInto("", arguments, environment);
}

Finished RunFrontendInto(const std::string& reader, const std::vector<std::string>& arguments,
                         const Environment& environment) {
    TempFolder capture;
    const fs::path out = capture.Path() / "out", err = capture.Path() / "err", code = capture.Path() / "code";
    std::string command;
    for (const auto& [name, value] : environment) command += name + "=" + Quoted(value) + " ";
    command += Bounded(Quoted(testpaths::FrontendExe()));
    for (const auto& argument : arguments) command += " " + Quoted(argument);
    command += " 2>" + Quoted(err.string()) + " </dev/null";
    if (!reader.empty()) command += " | " + reader;
    command += " >" + Quoted(out.string()) + "; echo $? >" + Quoted(code.string());
    if (std::system(command.c_str()) != 0) throw std::runtime_error("the shell could not run: " + command);
    return {std::stoi(ReadFileBytes(code)), ReadFileBytes(out), ReadFileBytes(err)};
}

// An empty drive C: makes the folder a machine.
Finished RunScript(const std::string& script, const Environment& environment) {
    TempFolder capture;
    const fs::path file = capture.Path() / "script", out = capture.Path() / "out", err = capture.Path() / "err",
                   code = capture.Path() / "code";
    WriteFileBytes(file, ScriptHelpers + script);
    std::string command = "FRONTEND=" + Quoted(testpaths::FrontendExe()) + " AGENT=" + Quoted(testpaths::AgentExe()) +
                          " FAKE_AGENT=" + Quoted(FakeAgentExe()) + " ";
    for (const auto& [name, value] : environment) command += name + "=" + Quoted(value) + " ";
    command += Bounded("bash " + Quoted(file.string())) + " >" + Quoted(out.string()) + " 2>" + Quoted(err.string()) +
               " </dev/null; echo $? >" + Quoted(code.string());
    if (std::system(command.c_str()) != 0) throw std::runtime_error("the shell could not run: " + command);
    return {std::stoi(ReadFileBytes(code)), ReadFileBytes(out), ReadFileBytes(err)};
}

FakeMachine::FakeMachine() {
    fs::create_directory(Dir() / "drive_c");
    fs::create_directory(Control());
}

void FakeMachine::Stream(const std::string& bytes) const {
    WriteFileBytes(Control() / "stream", bytes);
}
void FakeMachine::ExitCode(int code) const {
    WriteFileBytes(Control() / "exit_code", std::to_string(code));
}
void FakeMachine::NoPipe() const {
    WriteFileBytes(Control() / "no_pipe", "");
}
void FakeMachine::Abort() const {
    WriteFileBytes(Control() / "abort", "");
}
void FakeMachine::Signal(int signal) const {
    WriteFileBytes(Control() / "signal", std::to_string(signal));
}
void FakeMachine::Hold() const {
    WriteFileBytes(Control() / "hold", "");
}
void FakeMachine::Release() const {
    WriteFileBytes(Control() / "released", "");
}
void FakeMachine::Gate() const {
    WriteFileBytes(Control() / "gate", "");
}
void FakeMachine::OpenGate() const {
    WriteFileBytes(Control() / "gate_open", "");
}
void FakeMachine::RetryWhileBusy() const {
    WriteFileBytes(Control() / "retry_busy", "");
}
std::string FakeMachine::Arguments() const {
    return ReadFileBytes(Control() / "arguments");
}
bool FakeMachine::AgentRan() const {
    return fs::exists(Control() / "machine");
}

std::vector<std::string> FakeMachine::Listing(std::vector<std::string> more) const {
    std::vector<std::string> arguments{"--machine", Dir().string(), "--agent", FakeAgentExe()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

}  // namespace frontendtest
