#include "frontend/FrontendProcess.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/Paths.h"

namespace frontendtest {
namespace {

namespace fs = std::filesystem;

// Single quotes keep every byte as it is in the shell; a quote itself is closed, escaped and reopened.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

std::string ReadFileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string FakeAgentExe() {
    return (fs::path(testpaths::FrontendExe()).parent_path() / "fake_agent").string();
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
    command += Quoted(testpaths::FrontendExe());
    for (const auto& argument : arguments) command += " " + Quoted(argument);
    command += " 2>" + Quoted(err.string()) + " </dev/null";
    if (!reader.empty()) command += " | " + reader;
    command += " >" + Quoted(out.string()) + "; echo $? >" + Quoted(code.string());
    if (std::system(command.c_str()) != 0) throw std::runtime_error("the shell could not run: " + command);
    return {std::stoi(ReadFileBytes(code)), ReadFileBytes(out), ReadFileBytes(err)};
}

// An empty drive C: makes the folder a machine.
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
