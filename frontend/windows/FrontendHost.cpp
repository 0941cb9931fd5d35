#include "frontend/FrontendHost.h"

#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/windows/SystemText.h"
#include "platform/Utf.h"
#include "platform/windows/SystemHeaders.h"

// After windows.h, whose declarations it needs.
#include <shellapi.h>

namespace win::launcher {
namespace {

// The numbers the frontend reports the console's requests by: those of the POSIX signals a terminal sends
// for the same (Ctrl+C SIGINT, a closed terminal SIGHUP), and for Ctrl+Break the C runtime's SIGBREAK.
constexpr int CtrlCSignal = 2;
constexpr int CtrlBreakSignal = 21;
constexpr int CloseSignal = 1;

// The system ends the process some 5 s after a closed console's request reaches it, and at once once the
// handler returns: the handler waits less than that, while the main thread ends the agent and exits.
constexpr DWORD CloseGraceMs = 4000;

// The console takes a limited buffer per call on older systems.
constexpr std::size_t ConsoleChunkUnits = 8192;

std::atomic<int> caughtSignal{0};
// The main thread, whose write the handler breaks off: a write to a pipe that nobody reads would hold it.
HANDLE mainThread = nullptr;

int SignalFor(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
            return CtrlCSignal;
        case CTRL_BREAK_EVENT:
            return CtrlBreakSignal;
        case CTRL_CLOSE_EVENT:
            return CloseSignal;
        default:
            return 0;
    }
}

// Runs on a thread of its own that the system starts for each request. The first request counts.
BOOL WINAPI NoteConsoleRequest(DWORD event) {
    const int signal = SignalFor(event);
    if (signal == 0) return FALSE;
    int none = 0;
    caughtSignal.compare_exchange_strong(none, signal);
    if (mainThread != nullptr) ::CancelSynchronousIo(mainThread);
    // The process exits from the main thread meanwhile, with the frontend's own exit code.
    if (event == CTRL_CLOSE_EVENT) ::Sleep(CloseGraceMs);
    return TRUE;
}

HANDLE StandardOutputHandle() {
    return ::GetStdHandle(STD_OUTPUT_HANDLE);
}

// A console's screen buffer: a character device whose console mode can be read. A file, a pipe and the
// NUL device are not.
bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) == FILE_TYPE_CHAR &&
           ::GetConsoleMode(handle, &mode) != FALSE;
}

// The text in pieces the console takes, never splitting a surrogate pair.
OutputResult WriteConsoleText(HANDLE console, std::string_view bytes, std::string& reason) {
    const std::u16string text = Utf8ToUtf16(bytes);
    std::u16string_view rest(text);
    while (!rest.empty()) {
        std::size_t units = rest.size() < ConsoleChunkUnits ? rest.size() : ConsoleChunkUnits;
        if (units < rest.size() && rest[units - 1] >= 0xD800 && rest[units - 1] <= 0xDBFF) --units;
        DWORD written = 0;
        if (!::WriteConsoleW(console, rest.data(), static_cast<DWORD>(units), &written, nullptr) || written == 0) {
            if (caughtSignal != 0) return OutputResult::Interrupted;
            reason = SystemText(::GetLastError());
            return OutputResult::Failed;
        }
        rest.remove_prefix(written);
    }
    return OutputResult::Written;
}

}  // namespace

bool ListsMachineFolders() {
    return false;
}

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        const std::wstring_view argument(wide[i]);
        arguments.push_back(Utf16ToUtf8(std::u16string(argument.begin(), argument.end())));
    }
    ::LocalFree(wide);
    return arguments;
}

void WriteStandardError(std::string_view text) {
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    std::string ignored;
    if (IsConsole(error)) {
        WriteConsoleText(error, text, ignored);
        return;
    }
    while (!text.empty()) {
        const unsigned chunk = text.size() > INT_MAX / 2 ? INT_MAX / 2 : static_cast<unsigned>(text.size());
        const int written = ::_write(2, text.data(), chunk);
        if (written <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::filesystem::path ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    // No path on Windows is longer than this; past it the system is not answering sensibly.
    while (path.size() <= 32768) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return std::filesystem::path(path).parent_path();
        }
        path.resize(path.size() * 2);
    }
    return {};
}

void SetBinaryStandardOutput() {
    std::fflush(stdout);
    ::_setmode(::_fileno(stdout), _O_BINARY);
}

// A write to a pipe nobody reads fails on Windows; nothing ends the process for it.
void KeepRunningWhenOutputCloses() {}

// A process started without a standard handle gets none, and its descriptor stays unusable: writes to it
// fail, and no file the frontend opens takes its place.
void GuardStandardStreams() {}

bool ConsoleTakesOnlyText() {
    return IsConsole(StandardOutputHandle());
}

// A console is given UTF-16 text. Anything else through the C runtime's descriptor, which keeps text mode
// ("\n" as "\r\n") unless the output was made binary for raw bytes, so that a file or a pipe gets UTF-8.
OutputResult WriteStandardOutput(std::string_view bytes, std::string& reason) {
    const HANDLE output = StandardOutputHandle();
    if (IsConsole(output)) return WriteConsoleText(output, bytes, reason);
    while (!bytes.empty()) {
        if (caughtSignal != 0) return OutputResult::Interrupted;
        const unsigned chunk = bytes.size() > INT_MAX / 2 ? INT_MAX / 2 : static_cast<unsigned>(bytes.size());
        const int written = ::_write(1, bytes.data(), chunk);
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (caughtSignal != 0) return OutputResult::Interrupted;
        if (written < 0 && errno == EPIPE) return OutputResult::ReaderGone;
        reason = written < 0 ? std::strerror(errno) : "nothing was written";
        return OutputResult::Failed;
    }
    return OutputResult::Written;
}

// Ctrl+C, Ctrl+Break and closing the console are noted, and the run ends as a signal ends it on POSIX: the
// launcher asks between short waits and ends the agent's job. A process started with Ctrl+C ignored (a
// new process group) keeps ignoring it, as its starter asked; Ctrl+Break still reaches it.
void CatchInterrupts() {
    ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(), &mainThread, THREAD_TERMINATE,
                      FALSE, 0);
    ::SetConsoleCtrlHandler(NoteConsoleRequest, TRUE);
}

int InterruptSignal() {
    return caughtSignal;
}

// No machine folder is listed here; a file is opened as the C runtime opens it.
std::string ReadFailure(const std::filesystem::path& file) {
    FILE* opened = ::_wfopen(file.c_str(), L"rb");
    if (opened == nullptr) return std::strerror(errno);
    std::fclose(opened);
    return "";
}

bool CanWriteInto(const std::filesystem::path&) {
    return true;
}

}  // namespace win::launcher
