// A stand-in for BrowseAgent in the frontend's tests: writes whatever bytes a test prepared to the
// FrontEnd's pipe, through the same platform calls as the agent, so that the frontend can be fed
// streams the real agent never writes. It is told what to do by files in its control folder,
// $BROWSEAGENT_FAKE_AGENT_DIR or else <machine>/fake_agent/:
//   stream      the bytes to write (none: connect and write nothing)
//   exit_code   the exit code (default 0)
//   no_pipe     present: do not open the pipe, exit at once
//   abort       present: end abnormally after writing
//   signal      a signal number: end by that signal after writing
//   gate        present: before connecting, stay until a file `gate_open` appears there (exit code 3 if
//               it does not within 20 s), so that a test can act on the pipe before the agent does
//   retry_busy  present: while the pipe is busy, try again for up to 20 s
//   hold        present: after writing, stay until a file `released` appears there (exit code 3 if it
//               does not within 20 s), to show what the frontend does with a stream while the agent runs
//   pipe_from_argument  present: write to the pipe its first argument names, as the MSI picker's lister
//               does, instead of the agent's
// and it leaves there what it saw: its arguments one a line in `arguments`, its machine folder in
// `machine`, its process id in `pid`, copies of the machine's registry and configuration as
// `seen_HKLM.reg` and `seen_applicationHost.config`, and the permissions of the machine folder and of
// those two files, in octal, one a line, in `seen_modes`.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "platform/Kernel32.h"

namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadControl(const fs::path& dir, const char* name) {
    std::ifstream in(dir / name, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path ControlDir(const fs::path& machine) {
    const char* dir = std::getenv("BROWSEAGENT_FAKE_AGENT_DIR");
    return dir != nullptr && *dir != '\0' ? fs::path(dir) : machine / "fake_agent";
}

const fs::path ConfigInMachine = "drive_c/Windows/System32/inetsrv/config/applicationHost.config";

std::string Mode(const fs::path& path) {
    std::error_code error;
    const auto permissions = fs::status(path, error).permissions();
    if (error) return "none";
    char text[8];
    std::snprintf(text, sizeof text, "%03o", static_cast<unsigned>(permissions) & 0777u);
    return text;
}

void LeaveWhatItSaw(const fs::path& control, const fs::path& machine, int argc, char** argv) {
    std::ofstream arguments(control / "arguments", std::ios::binary);
    for (int i = 1; i < argc; ++i) arguments << argv[i] << '\n';
    std::ofstream(control / "machine", std::ios::binary) << machine.string();
    std::ofstream(control / "pid", std::ios::binary) << win::GetCurrentProcessId();
    std::ofstream(control / "seen_modes", std::ios::binary) << Mode(machine) << '\n'
                                                            << Mode(machine / "HKLM.reg") << '\n'
                                                            << Mode(machine / ConfigInMachine) << '\n';
    std::error_code ignored;
    fs::copy_file(machine / "HKLM.reg", control / "seen_HKLM.reg", fs::copy_options::overwrite_existing, ignored);
    fs::copy_file(machine / ConfigInMachine, control / "seen_applicationHost.config",
                  fs::copy_options::overwrite_existing, ignored);
}

bool AppearsInTime(const fs::path& file) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::error_code ignored;
    while (!fs::exists(file, ignored)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

win::HANDLE Connect(const std::u16string& pipeName, bool retryWhileBusy) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const std::u16string path = u"\\\\.\\pipe\\" + pipeName;
    for (;;) {
        win::HANDLE pipe = win::CreateFileW(path.c_str(), win::GENERIC_WRITE, win::FILE_SHARE_READ, nullptr,
                                            win::OPEN_EXISTING, win::FILE_ATTRIBUTE_NORMAL, nullptr);
        if (pipe != win::INVALID_HANDLE_VALUE || !retryWhileBusy || win::GetLastError() != win::ERROR_PIPE_BUSY ||
            std::chrono::steady_clock::now() > deadline)
            return pipe;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool WriteStream(const std::u16string& pipeName, const std::string& bytes, bool retryWhileBusy) {
    win::HANDLE pipe = Connect(pipeName, retryWhileBusy);
    if (pipe == win::INVALID_HANDLE_VALUE) return false;
    win::DWORD written = 0;
    if (!bytes.empty()) win::WriteFile(pipe, bytes.data(), static_cast<win::DWORD>(bytes.size()), &written, nullptr);
    win::CloseHandle(pipe);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const char* machine = std::getenv("BROWSEAGENT_MACHINE");
    if (machine == nullptr) return 1;
    const fs::path control = ControlDir(machine);
    LeaveWhatItSaw(control, machine, argc, argv);
    if (ReadControl(control, "no_pipe")) return std::atoi(ReadControl(control, "exit_code").value_or("1").c_str());
    if (ReadControl(control, "gate") && !AppearsInTime(control / "gate_open")) return 3;
    std::u16string pipeName = u"__BrowseIIsPipe__";
    if (ReadControl(control, "pipe_from_argument") && argc > 1)
        pipeName = std::u16string(argv[1], argv[1] + std::strlen(argv[1]));
    if (!WriteStream(pipeName, ReadControl(control, "stream").value_or(""),
                     ReadControl(control, "retry_busy").has_value()))
        return 1;
    if (ReadControl(control, "abort")) std::abort();
    if (const auto signal = ReadControl(control, "signal")) std::raise(std::atoi(signal->c_str()));
    if (ReadControl(control, "hold") && !AppearsInTime(control / "released")) return 3;
    return std::atoi(ReadControl(control, "exit_code").value_or("0").c_str());
}
