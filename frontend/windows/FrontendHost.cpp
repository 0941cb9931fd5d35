#include "frontend/FrontendHost.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/windows/SystemHeaders.h"

namespace win::launcher {

bool ListsMachineFolders() {
    return false;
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

// Through the C runtime's descriptor, which keeps text mode ("\n" as "\r\n") unless the output was made
// binary for raw bytes.
OutputResult WriteStandardOutput(std::string_view bytes, std::string& reason) {
    while (!bytes.empty()) {
        const unsigned chunk = bytes.size() > INT_MAX / 2 ? INT_MAX / 2 : static_cast<unsigned>(bytes.size());
        const int written = ::_write(1, bytes.data(), chunk);
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EPIPE) return OutputResult::ReaderGone;
        reason = written < 0 ? std::strerror(errno) : "nothing was written";
        return OutputResult::Failed;
    }
    return OutputResult::Written;
}

// Ctrl+C and closing the console end the frontend as they always do; the agent goes with it, as it runs
// in a job that ends with the frontend (AgentLauncher.cpp), and there is nothing else to clean up.
void CatchInterrupts() {}

int InterruptSignal() {
    return 0;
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
