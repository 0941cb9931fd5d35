#include "platform/AgentLauncher.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/CommandLineText.h"
#include "platform/Utf.h"
#include "platform/windows/SystemHeaders.h"

namespace win::launcher {
namespace {

struct OwnedHandle {
    HANDLE handle = nullptr;
    OwnedHandle() = default;
    explicit OwnedHandle(HANDLE h) : handle(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    OwnedHandle(OwnedHandle&& other) noexcept : handle(other.Release()) {}
    OwnedHandle& operator=(OwnedHandle&&) = delete;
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

// The agent's path and arguments, quoted so that the agent's command line splits back into them.
std::wstring CommandLine(const AgentLaunch& launch) {
    std::vector<std::u16string> argv{Utf8ToUtf16(launch.agentPath)};
    for (const std::string& argument : launch.arguments) argv.push_back(Utf8ToUtf16(argument));
    const std::u16string line = JoinCommandLine(argv);
    return std::wstring(line.begin(), line.end());
}

OwnedHandle CreatePipeServer(const std::u16string& name) {
    const std::wstring path = L"\\\\.\\pipe\\" + std::wstring(name.begin(), name.end());
    OwnedHandle pipe(::CreateNamedPipeW(path.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED,
                                        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 0, 64 * 1024, 0, nullptr));
    if (pipe.handle == nullptr)
        throw std::runtime_error("cannot create the named pipe (error " + std::to_string(::GetLastError()) + ")");
    return pipe;
}

OwnedHandle StartAgent(const AgentLaunch& launch) {
    for (const auto& [name, value] : launch.environment)
        ::SetEnvironmentVariableW(ToWide(name).c_str(), ToWide(value).c_str());
    std::wstring commandLine = CommandLine(launch);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                          &startup, &process))
        throw std::runtime_error("cannot start the agent " + launch.agentPath + " (error " +
                                 std::to_string(::GetLastError()) + ")");
    ::CloseHandle(process.hThread);
    return OwnedHandle(process.hProcess);
}

// Waits until the agent connects or exits, whichever comes first.
bool WaitForConnection(HANDLE pipe, HANDLE process) {
    OwnedHandle connected(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    OVERLAPPED overlapped{};
    overlapped.hEvent = connected.handle;
    if (::ConnectNamedPipe(pipe, &overlapped)) return true;
    const DWORD error = ::GetLastError();
    if (error == ERROR_PIPE_CONNECTED) return true;
    if (error != ERROR_IO_PENDING) return false;
    HANDLE waits[] = {connected.handle, process};
    if (::WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0) return true;
    ::CancelIo(pipe);
    DWORD ignored = 0;
    return ::GetOverlappedResult(pipe, &overlapped, &ignored, TRUE) != FALSE;
}

void ReadToEnd(HANDLE pipe, const AgentLaunch& launch, std::string& bytes) {
    OwnedHandle readDone(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    char buffer[64 * 1024];
    for (;;) {
        if (launch.closeAfterBytes && bytes.size() >= *launch.closeAfterBytes) return;
        OVERLAPPED overlapped{};
        overlapped.hEvent = readDone.handle;
        DWORD read = 0;
        if (!::ReadFile(pipe, buffer, sizeof(buffer), &read, &overlapped)) {
            if (::GetLastError() != ERROR_IO_PENDING) return;
            if (!::GetOverlappedResult(pipe, &overlapped, &read, TRUE)) return;
        }
        if (launch.onBytes) {
            launch.onBytes(std::string_view(buffer, read));
            continue;
        }
        bytes.append(buffer, read);
    }
}

int WaitForExit(HANDLE process) {
    ::WaitForSingleObject(process, INFINITE);
    DWORD code = 0;
    if (!::GetExitCodeProcess(process, &code)) return -1;
    return static_cast<int>(code);
}

}  // namespace

AgentOutcome RunAgent(const AgentLaunch& launch) {
    if (launch.onBytes && launch.closeAfterBytes)
        throw std::invalid_argument("a launch that hands the stream over keeps no count");
    AgentOutcome outcome;
    OwnedHandle pipe;
    if (launch.servePipe) pipe.handle = CreatePipeServer(launch.pipeName).Release();
    OwnedHandle process = StartAgent(launch);
    if (pipe.handle != nullptr) {
        outcome.connected = WaitForConnection(pipe.handle, process.handle);
        if (outcome.connected) ReadToEnd(pipe.handle, launch, outcome.bytes);
        pipe.Close();
    }
    outcome.exitCode = WaitForExit(process.handle);
    return outcome;
}

}  // namespace win::launcher
